/*
 * Tells a ram by the other object's tag, moves the weight to the contact without switching it on,
 * and turns a held hull into a sinking one. No state is kept here: StaticCollision itself bars a
 * second hit.
 */
#include "game/traffic/RammedVessel.h"

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "physics/Collision.h"
#include "physics/HingeJoint.h"
#include "physics/Rigidbody.h"

namespace dm::rammed {

bool IsRam(const Collision& collision) {
    return collision.gameObject && collision.gameObject->CompareTag(kRammingTag);
}

void PlaceWeight(GameObject* weight, const Collision& collision) {
    if (!weight || collision.contacts.empty()) return;
    weight->transform().SetPosition(collision.contacts.front().point);
}

void Release(Component& vessel) {
    // Hinge and body are looked up separately, so a vessel without a hinge still gets the drag and
    // gravity.
    if (auto* hinge = vessel.GetComponent<HingeJoint>()) vessel.world().Destroy(*hinge);
    if (auto* body = vessel.GetComponent<Rigidbody>()) {
        body->SetDrag(kSinkingDrag);
        body->SetAngularDrag(Random::Range(kSinkingAngularDragMin, kSinkingAngularDragMax));
        body->SetUseGravity(true);
    }
}

}  // namespace dm::rammed
