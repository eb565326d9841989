/*
 * Turns a marker into at most one ship: Start draws a template, creates the ship at the marker's
 * position and rotation, then either moors it or hands it to IslandsGen::SailFree. Only the moored
 * path needs ShipWidth, to work out how far to move the ship sideways.
 */
#include "game/levelgen/Mule.h"

#include <algorithm>
#include <cstddef>

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/levelgen/IslandsGen.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"

namespace dm {

namespace {
constexpr float kTurnAround = 180;  // degrees: a moored ship lies either way round
}  // namespace

void Mule::Start() {
    GameManager* gm = GameManager::instance();
    const int templates = gm ? gm->ShipCount() : 0;
    // The chance is drawn only when templates exist and isRandomOn is set, so toggling that flag
    // shifts all later draws from the same random sequence.
    if (templates > 0 && (!isRandomOn || Random::value() > kChance)) {
        const int i = Random::Range(0, templates);
        const Transform& marker = transform();
        GameObject& ship = world().Instantiate(gm->shipTemplates[static_cast<std::size_t>(i)],
                                               marker.position(), marker.rotation());
        if (ShipNew* s = ship.GetComponent<ShipNew>()) {
            s->templateInd = i;
            if (isStatic) {
                s->isStatic = true;
                // Side to the quay: the berth is the marker's width, the ship lies against
                // its right-hand edge.
                Transform& t = ship.transform();
                // With a marker 60 wide and a ship 20 wide the shift is 20, putting the ship's
                // side at 20 + 10 = 30, the berth's edge. A ship wider than its berth gets a
                // negative shift and overhangs on the left.
                const float shift = 0.5f * (marker.localScale.x - ShipWidth(ship));
                t.SetPosition(t.position() + t.right() * shift);
                // Turn only after the shift: t.right() would otherwise point to the berth's other
                // side.
                if (Random::value() > kChance) t.Rotate({0, kTurnAround, 0});
            } else {
                IslandsGen::SailFree(*s);
            }
        }
    }
    // The marker goes even when no ship was placed.
    world().Destroy(gameObject());
}

float Mule::ShipWidth(const GameObject& ship) {
    float width = 0;
    if (const BoxCollider* box = ship.GetComponentInChildren<BoxCollider>(true))
        width = box->size().x;
    for (const CapsuleCollider* capsule : ship.GetComponentsInChildren<CapsuleCollider>(true)) {
        // The radius is doubled to compare with the box's full width.
        width = std::max(width, 2 * capsule->radius());
    }
    return width;
}

}  // namespace dm
