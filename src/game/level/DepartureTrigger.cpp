/*
 * Counts the ship's colliders in and out of the volume and, as the last one leaves, completes the
 * level if the ship entered in front and is now behind.
 */
#include "game/level/DepartureTrigger.h"

#include "core/GameObject.h"
#include "game/level/GameDisp.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"

namespace dm {

namespace {
constexpr const char* kShipTag = "Ship";
}  // namespace

float DepartureTrigger::Side(const Collider& other) const {
    // The ship is its body, whichever of its colliders crossed.
    const Rigidbody* body = other.attachedRigidbody();
    const Vec3 shipPos = body ? body->transform().position() : other.transform().position();
    return glm::dot(shipPos - transform().position(), transform().forward());
}

void DepartureTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(kShipTag)) return;
    if (Side(other) > 0) correctEnter = true;
    ++colliderCount;
}

void DepartureTrigger::OnTriggerExit(Collider& other) {
    if (!other.CompareTag(kShipTag)) return;
    // Taken before the decrement: with two colliders inside, the first exit sees 2 and returns
    // below, the second sees 1.
    const bool lastOneOut = colliderCount == 1;
    --colliderCount;
    // A side of exactly 0 counts as neither front nor behind, here and on entry.
    if (!lastOneOut || !correctEnter || Side(other) >= 0) return;
    GameDisp* disp = GameDisp::instance();
    if (disp && !disp->offGame) disp->Complete();
}

}  // namespace dm
