/*
 * Builds the engine hall for one catalogue ship, with the shaft count choosing its machinery, and
 * gives each engine the model returns a component holding the shaft, pistons, rods and crank sizes
 * it moves.
 */
#include "content/EngineRoom.h"

#include "content/models/EngineRoomModel.h"
#include "content/ships/ShipCatalog.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/bridge/EngineRoom.h"

namespace dm::content {

namespace {
// Far under the sea plane: the closed hall hides the world, and the world never sees the hall.
constexpr Vec3 kEngineRoomAt{0, -400, 0};
}  // namespace

GameObject* BuildEngineRoom(World& world, int shipIndex) {
    const auto& ships = ShipCatalog();
    // Both refusals come before any object is created, so a nullptr result leaves the world
    // unchanged.
    if (shipIndex < 0 || shipIndex >= static_cast<int>(ships.size())) return nullptr;
    const ShipParticulars& particulars = ships[static_cast<std::size_t>(shipIndex)];
    if (particulars.type != ShipNew::ShipType::Titanic) return nullptr;

    GameObject& room = world.CreateObject("EngineRoom");
    room.transform().localPosition = kEngineRoomAt;
    // One shaft gives one crank engine, two give two, and three give two with a turbine between
    // the choices of model.
    const bool turbine = particulars.shafts >= 3;
    const int engines = particulars.shafts >= 2 ? 2 : 1;
    const auto parts = models::BuildEngineRoomModel(world, room, engines, turbine);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const models::EngineParts& e = parts[i];
        EngineRoom& crank = e.engine->AddComponent<EngineRoom>();
        crank.propInd = static_cast<int>(i);  // port (or the only) wing shaft, then starboard
        crank.shaft = e.shaft;
        // Stops at the shorter of the component's slots and the model's pistons; rods are read by
        // the same index, so each piston needs its rod.
        for (std::size_t c = 0; c < CrankModel::kCylinders && c < e.pistons.size(); ++c) {
            crank.piston[c] = e.pistons[c];
            crank.rod[c] = e.rods[c];
        }
        crank.r = e.crankRadius;
        crank.l = e.rodLength;
    }
    room.SetActive(false);
    return &room;
}

}  // namespace dm::content
