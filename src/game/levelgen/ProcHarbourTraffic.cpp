// The harbour's traffic out at sea: each arriving ship placed clear of the player's start and
// of the others, headed for the mouth, with a berth slot of its own in the basin.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/levelgen/ProcHarbour.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/traffic/ActiveShip.h"

namespace dm {

namespace {

constexpr int kArrivalMin = 100, kArrivalMax = 5000;  // metres beyond the start line at sea
// Arriving ships berth no nearer the player's berth than this: its quay and room to swing.
constexpr float kBerthClearance = 300;

Vec3 Flat(const Vec3& v) {
    return {v.x, 0, v.z};
}

}  // namespace

std::int32_t ProcHarbour::BerthSlots() {
    // Slots run east from x = -100 across the basin's end of the inbound route.
    const float reach = kBasinHalfWidth - kSlotBankClearance;
    const float first = kEnterTo.x + kBerthSlotFirst;
    return static_cast<std::int32_t>(std::floor((reach - first) / kBerthSlotStep)) + 1;
}

void ProcHarbour::ArrivingShips() {
    // Each arriving ship is given a berth slot of its own. The slots run east across the
    // basin; those that would lie in the bank or in the player's berth are passed over, so a
    // large traffic setting fills the basin and no more.
    const Transform* gate = gateBase ? &gateBase->transform() : nullptr;
    std::vector<std::int32_t> slots;
    for (std::int32_t k = 0; k < BerthSlots(); ++k) {
        const Vec3 slot{kEnterTo.x + kBerthSlotFirst + kBerthSlotStep * static_cast<float>(k), 0,
                        kEnterTo.z};
        if (gate && glm::distance(Flat(gate->position()), slot) < kBerthClearance) continue;
        slots.push_back(k);
    }
    std::size_t nextSlot = 0;
    for (std::int32_t j = 0; j < arriveNumber; ++j) {
        const auto d = static_cast<float>(Random::Range(kArrivalMin, kArrivalMax));
        const Vec3 p{Random::Range(-d / 2, d / 2), 0, kStartZ - d};
        bool clear = true;
        for (std::int32_t k = 0; k <= j; ++k) {
            if (glm::distance(p, shipsPos[static_cast<std::size_t>(k)]) < kArrivalSpacing)
                clear = false;
        }
        if (!clear || nextSlot >= slots.size()) continue;  // not placed, no retry
        ShipNew* s = TrafficShip(p);
        if (!s) continue;
        TurnToward(s->transform(), marks[3]->transform().position() - Vec3{kExitLane, 0, 0});
        if (ActiveShip* a = s->GetComponent<ActiveShip>()) {
            a->shipType = ActiveShip::ShipType::Enter;
            a->setInd = slots[nextSlot];
        }
        ++nextSlot;
        shipsPos[static_cast<std::size_t>(j) + 1] = p;
    }
}

ShipNew* ProcHarbour::TrafficShip(const Vec3& at) {
    GameManager* gm = GameManager::instance();
    if (!gm || gm->shipTemplates.empty()) return nullptr;
    const std::int32_t i = Random::Range(0, static_cast<std::int32_t>(gm->shipTemplates.size()));
    GameObject& hull =
        world().Instantiate(gm->shipTemplates[static_cast<std::size_t>(i)], at, Quat{1, 0, 0, 0});
    ShipNew* s = hull.GetComponent<ShipNew>();
    if (!s) {
        Log::Error("ProcHarbour: the ship template has no ShipNew");
        return nullptr;
    }
    s->templateInd = i;
    s->isActive = true;
    if (!hull.GetComponent<ActiveShip>()) {
        Log::Error("ProcHarbour: the ship template has no ActiveShip to sail the harbour's routes");
    }
    return s;
}

}  // namespace dm
