/*
 * Sinks a hinged hull after the first ram: isCollision bars later contacts, and Fault lets the
 * weight heel the hull for 5 to 10 seconds before releasing it.
 */
#include "game/traffic/StaticCollision.h"

#include "core/GameObject.h"
#include "core/Random.h"
#include "game/traffic/RammedVessel.h"
#include "physics/Collision.h"

namespace dm {

void StaticCollision::OnCollisionEnter(const Collision& collision) {
    if (isCollision || !rammed::IsRam(collision)) return;
    isCollision = true;
    // Placed before Fault switches it on.
    rammed::PlaceWeight(faultMass.get(), collision);
    StartRoutine(Fault());
}

Routine StaticCollision::Fault() {
    if (faultMass) faultMass->SetActive(true);
    co_await seconds(Random::Range(rammed::kFirstWaitMin, rammed::kFirstWaitMax));
    rammed::Release(*this);
}

}  // namespace dm
