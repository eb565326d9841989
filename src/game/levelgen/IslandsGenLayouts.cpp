// The sandbox chart and the terrain channels.

#include <algorithm>
#include <cstddef>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/level/Indicator.h"
#include "game/levelgen/IslandsGen.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/state/Keys.h"
#include "game/state/ObjContainer.h"
#include "game/state/Prefs.h"
#include "nav/NavMeshPath.h"
#include "physics/Rigidbody.h"
#include "nav/NavMeshSurface.h"
#include "render/LineRenderer.h"
#include "store/Json.h"
#include "terrain/Terrain.h"

namespace dm {

namespace {

constexpr std::size_t kGroup = SaveSand::kGroup;

}  // namespace

void IslandsGen::SandboxLayout() {
    const GameManager* gm = GameManager::instance();
    isPort = gm && gm->isSandPort ? -1 : 1;
    if (isPort == -1) TugFlip();
    // The chart showed open water round what the player laid out: the scene's own island of
    // the first levels would stand unseen where a block or a ship may be.
    for (const Ref<GameObject>& o : firstLevelsScenery) {
        if (GameObject* scenery = o.get()) scenery->SetActive(false);
    }

    // A missing or unreadable chart plays as a new one would: the ship at the chart's start,
    // not on top of the target.
    const auto types = gm ? static_cast<std::int32_t>(gm->shipTemplates.size()) : 0;
    saveSand = ReadSaveSand(Prefs::GetString(keys::kTmp, ""), types, "IslandsGen");

    if (targetGate) targetGate->transform().SetPosition({0, 0, 0});
    if (Transform* s = ship.get()) {
        s->SetPosition({2.f * static_cast<float>(saveSand.shipValues.x), 0,
                        2.f * static_cast<float>(saveSand.shipValues.y)});
        s->SetEulerAngles({0, -static_cast<float>(saveSand.shipValues.z), 0});
    }
    if (targetGate) targetGate->transform().SetEulerAngles({0, -static_cast<float>(saveSand.targetEuler), 0});

    const std::vector<std::int32_t>& blocks = saveSand.blocks;
    for (std::size_t i = 0; i + kGroup <= blocks.size() && boxTemplate; i += kGroup) {
        GameObject& block = world().Instantiate(boxTemplate);
        block.transform().SetPosition({2.f * static_cast<float>(blocks[i]), -41,
                                       2.f * static_cast<float>(blocks[i + 1])});
        block.transform().SetEulerAngles({0, -static_cast<float>(blocks[i + 4]), 0});
        block.transform().localScale = {20.f * static_cast<float>(blocks[i + 2]), 100,
                                        20.f * static_cast<float>(blocks[i + 3])};
    }
    // The reader has left out the ships of types the game does not have, and kept the chart
    // within what one layout may hold.
    const std::vector<std::int32_t>& ships = saveSand.ships;
    for (std::size_t i = 0; i + kGroup <= ships.size(); i += kGroup) {
        ShipNew& placed = CreateShipCopy(
            ships[i + 3],
            {2.f * static_cast<float>(ships[i]), 0, 2.f * static_cast<float>(ships[i + 1])},
            90.f - static_cast<float>(ships[i + 2]));
        if (ships[i + 4] == SaveSand::kStatic) {
            placed.isStatic = true;
        } else {
            SailFree(placed);
        }
    }
    StartRoutine(BuildStaticMesh());
}

Routine IslandsGen::BuildStaticMesh() {
    co_await next_physics_step();
    // Every ship has had its settling step (each one's own routine turns it into a body again
    // in this same step). Only moored ships lie still enough to chart as obstacles: sailing
    // ones, the player's included, must find water under their keels.
    for (ShipNew* s : world().FindObjectsOfType<ShipNew>()) {
        if (!s->isStatic && s->shipRigid) s->shipRigid->SetKinematic(false);
    }
    RebuildNavMesh();
}

void IslandsGen::TerrainLayout() {
    const GameManager* gm = GameManager::instance();
    ObjContainer* registry = world().FindObjectOfType<ObjContainer>(true);
    const std::int32_t level = gm ? gm->levelDiff : 0;
    const bool departure = gm && gm->departure;

    // 1: the landscape's detail by quality.
    if (Terrain* land = terrain.get()) {
        const float t = std::clamp(static_cast<float>(gm ? gm->quality : 0) * 0.5f, 0.f, 1.f);
        land->basemapDistance = 3000 * t;
        land->heightmapPixelError = 80 - 75 * t;
    }

    // 2: the last entry of the scene's list that names this level.
    const std::vector<std::int32_t> empty;
    const std::vector<std::int32_t>& list =
        !gm ? empty : isTerrainLevelNew ? gm->terrainLevels1 : gm->terrainLevels;
    terrainLevelInd = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == level) terrainLevelInd = static_cast<std::int32_t>(i);
    }
    const std::int32_t i = terrainLevelInd;
    std::vector<Ref<GameObject>> gates = registry ? registry->terrainGate : std::vector<Ref<GameObject>>{};
    auto gateAt = [&](std::size_t k) -> GameObject* {
        return k < gates.size() ? gates[k].get() : nullptr;
    };
    if (gates.empty()) Log::Error("IslandsGen: the terrain scene has no gates");

    // 3-4
    if (!isTerrainLevelNew && i == 5) isPort = -1;
    if (GameObject* own = gateAt(static_cast<std::size_t>(i)); own && targetGate) {
        targetGate->transform().SetPositionAndRotation(own->transform().position(),
                                                       own->transform().rotation());
    }
    // 5: where the ship starts, the far end of the channel, and the heading it starts on.
    const float fi = static_cast<float>(i);
    GameObject* endObject = nullptr;
    float baseHeading = 90, spread = 20;
    const bool northern = !isTerrainLevelNew && (i == 1 || i == 3);
    if (!northern) {
        const float x = -(Random::Range(50.f, 200.f) * fi) - 500;
        const float z = Random::Range(-250.f, 250.f) * fi;
        terrainStartPos = {x, 0, z};
        const std::size_t end =
            isTerrainLevelNew ? static_cast<std::size_t>(Random::Range(0, static_cast<std::int32_t>(list.size())))
                              : 4;
        endObject = gateAt(end);
    } else {
        const float x = 1250 + Random::Range(-250.f, 250.f) * fi;
        const float z = 1500 + Random::value() * 300 * fi;
        terrainStartPos = {x, 0, z};
        endObject = gateAt(3);
        baseHeading = 180;
        spread = 30;
    }
    terrainEndPos = endObject ? endObject->transform().position() : terrainStartPos;
    // 6
    if (Transform* s = ship.get()) {
        s->SetEulerAngles({0, baseHeading + Random::Range(-spread, spread) * fi, 0});
    }
    if (departure) {
        // 7
        if (Transform* line = departureExit.get()) {
            line->SetPosition(terrainStartPos + Vec3{0, 1.5f, 0});
            line->SetEulerAngles({0, isTerrainLevelNew ? 90.f : northern ? 180.f : 90.f, 0});
        }
        DepartureLevelSet();
    } else {
        // 8
        if (isPort == -1) TugFlip();
        if (i == 6 && targetGate) {
            Transform& gate = targetGate->transform();
            gate.Rotate({0, 90, 0});
            for (const Ref<Transform>& tug : tugs) {
                if (Transform* t = tug.get()) t->SetParent(nullptr, true);
            }
            gate.Rotate({0, -90, 0});
        }
        if (Transform* s = ship.get()) s->SetPosition(terrainStartPos);
    }
    // 9
    for (const Ref<GameObject>& g : gates) {
        if (GameObject* o = g.get()) world().Destroy(*o);
    }
    RebuildNavMesh();
    StartRoutine(TerrainPathCalc());
}

Routine IslandsGen::TerrainPathCalc() {
    co_await next_frame();
    Indicator* indicator = world().FindObjectOfType<Indicator>();
    const Vec3 gate = targetGate ? targetGate->transform().position() : Vec3{0, 0, 0};
    indicatorMeshPath = NavigationPath(gate, terrainStartPos);
    float length = 0;
    for (std::size_t k = 1; k < indicatorMeshPath.size(); ++k) {
        length += glm::distance(indicatorMeshPath[k - 1], indicatorMeshPath[k]);
    }
    if (indicator) indicator->startDistance = (indicator->startDistance + length) / Indicator::kMile;

    fullMeshPath = NavigationPath(terrainEndPos, terrainStartPos);
    if (LineRenderer* line = lineRenderer.get()) line->positions = fullMeshPath;

    const GameManager* gm = GameManager::instance();
    if (!gm || gm->activeShipNum < 1 || gm->shipTemplates.empty() || fullMeshPath.size() < 3) co_return;
    // One traffic ship on the channel, well clear of the gate.
    const auto corners = static_cast<std::int32_t>(fullMeshPath.size());
    for (int attempt = 0; attempt < 9; ++attempt) {
        const std::int32_t l = Random::Range(1, corners - 1);
        const Vec3 m = 0.5f * (fullMeshPath[static_cast<std::size_t>(l - 1)] +
                               fullMeshPath[static_cast<std::size_t>(l)]);
        if (glm::distance(m, gate) <= 300) continue;
        const std::int32_t type =
            Random::Range(0, static_cast<std::int32_t>(gm->shipTemplates.size()));
        const Vec3 toward = fullMeshPath[static_cast<std::size_t>(l)] - m;
        ShipNew& traffic = CreateShipCopy(type, {m.x, 0, m.z},
                                          glm::degrees(std::atan2(toward.x, toward.z)));
        SailFree(traffic);
        break;
    }
}

// ----- the navigation mesh

void IslandsGen::RebuildNavMesh() {
    if (NavMeshSurface* surface = NavMeshSurface::Of(world())) surface->BuildNavMesh();
}

std::vector<Vec3> IslandsGen::NavigationPath(const Vec3& from, const Vec3& to) {
    NavMeshSurface* surface = NavMeshSurface::Of(world());
    NavMeshPath path;
    if (!surface || !surface->CalculatePath(from, to, kNavAllAreas, path)) return {};
    return path.corners;
}

}  // namespace dm
