/*
 * Feeds up to four constant vectors to the rigid body on the same object at each fixed update.
 */
#include "physics/ConstantForce.h"

#include "core/GameObject.h"

#include "physics/Rigidbody.h"

namespace dm {

void ConstantForce::FixedUpdate() {
    // Looked up on every call, so no pointer to a removed body is kept.
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb) return;
    const Vec3 zero(0);
    if (force != zero) rb->AddForce(force);
    if (relativeForce != zero) rb->AddRelativeForce(relativeForce);
    if (torque != zero) rb->AddTorque(torque);
    if (relativeTorque != zero) rb->AddRelativeTorque(relativeTorque);
}

std::unique_ptr<Component> ConstantForce::Clone() const {
    // Copies field by field, so a vector added to the class must be added here too.
    auto copy = std::make_unique<ConstantForce>();
    copy->force = force;
    copy->relativeForce = relativeForce;
    copy->torque = torque;
    copy->relativeTorque = relativeTorque;
    return copy;
}

}  // namespace dm
