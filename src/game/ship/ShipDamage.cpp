// What happens to a ship that rolls over. Contacts and flooding join this file with the
// damage rules.

#include "core/GameObject.h"
#include "core/Time.h"
#include "game/ship/ShipNew.h"
#include "math/MathUtil.h"

namespace dm {

namespace {
constexpr float kFounderingFloatForce = 50;  // buoyancy cap per point once the ship is lost
constexpr float kFloatFadePerSecond = 0.5f;
}  // namespace

bool ShipNew::HasFloodingPoint() const { return collisionCount > 0; }

Routine ShipNew::Overkeel() {
    collisionCheck = false;
    overkillCheck = false;
    if (!HasFloodingPoint()) maxFloatForce = kFounderingFloatForce;
    for (;;) {
        maxFloatForce = math::MoveTowards(maxFloatForce, 0, kFloatFadePerSecond * Time::fixedDeltaTime());
        co_await next_physics_step();
    }
}

}  // namespace dm
