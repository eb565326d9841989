/*
 * Keeps a body's settings and queued motion, and chooses between two sources for its state. While
 * its record is in the scene, pose and velocities are read from and written to the simulated body;
 * otherwise the component's fields and its transform serve. Forces, torques and move targets are
 * only stored here until the scene takes them. The scene owns the record, and the pointer to it is
 * null before enrolment and after removal.
 */
#include "physics/Rigidbody.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "physics/PhysicsScene.h"

namespace dm {

using physics_detail::Scene;
using physics_detail::ToBt;
using physics_detail::ToVec;

namespace {
// Bullet treats a mass of zero as immovable, so a dynamic body must stay above it.
constexpr float kMinMass = 1e-6f;
}

// Each mode has its own sum because mass and step length enter only when the sums are applied. Two
// Force calls of 3 and 4 along x leave 7.
void Rigidbody::Pending::Add(const Vec3& v, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            force += v;
            break;
        case ForceMode::Acceleration:
            acceleration += v;
            break;
        case ForceMode::Impulse:
            impulse += v;
            break;
        case ForceMode::VelocityChange:
            velocityChange += v;
            break;
    }
}

Rigidbody::~Rigidbody() {
    // After OnDestroy has run the record is null and this does nothing.
    if (record_) record_->scene->Remove(*this);
}

void Rigidbody::Awake() {
    // Without physics the body stays unenrolled until a PhysicsWorld is constructed and scans for
    // it.
    if (PhysicsWorld* p = PhysicsWorld::Of(world())) p->scene().Add(*this);
}

void Rigidbody::OnDestroy() {
    if (record_) record_->scene->Remove(*this);
}

void Rigidbody::SetMass(float mass) {
    mass_ = std::max(mass, kMinMass);
    if (record_) record_->scene->BodyChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
    // No rebuild is needed, because the library body's own damping is held at zero.
    drag_ = std::max(drag, 0.f);
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.f);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (record_) record_->scene->BodyChanged(*this);
}

void Rigidbody::SetConstraints(Freeze constraints) {
    constraints_ = constraints;
    // Position flags are bits 0 to 2 and rotation flags bits 3 to 5: for i = 1 the tests use 2 and
    // 16, the two y flags. This clears the stored velocities; FreezeChanged does it for the
    // simulated body.
    for (int i = 0; i < 3; ++i) {
        if (Has(constraints, static_cast<Freeze>(1 << i))) velocity_[i] = 0;
        if (Has(constraints, static_cast<Freeze>(8 << i))) angularVelocity_[i] = 0;
    }
    if (record_) record_->scene->FreezeChanged(*this);
}

Vec3 Rigidbody::centerOfMass() const {
    if (centerOfMassSet_ || !record_ || !record_->inWorld) return centerOfMass_;
    const Vec3 s = record_->objectScale;
    const Vec3 c = record_->autoCenter;
    // Dividing by the scale returns the computed centre to local units: 3 at scale 2 gives 1.5. An
    // axis of zero scale is left undivided.
    return {s.x != 0 ? c.x / s.x : c.x, s.y != 0 ? c.y / s.y : c.y, s.z != 0 ? c.z / s.z : c.z};
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    centerOfMassSet_ = true;
    centerOfMass_ = local;
    if (record_) record_->scene->BodyChanged(*this);
}

void Rigidbody::ResetCenterOfMass() {
    centerOfMassSet_ = false;
    centerOfMass_ = Vec3(0);
    if (record_) record_->scene->BodyChanged(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (record_ && record_->inWorld) return ToVec(record_->body->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass());
}

Vec3 Rigidbody::inertiaTensor() const {
    // The fallback is the inertia of a solid unit cube: mass 6 gives 1 on each axis.
    return record_ && record_->inWorld ? record_->inertia : Vec3(mass_ / 6);
}

Vec3 Rigidbody::velocity() const {
    return record_ && record_->inWorld ? ToVec(record_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (record_ && record_->inWorld) {
        // The factor is 0 on frozen axes, so (3, 4, 5) with y frozen becomes (3, 0, 5). The value
        // stored in the other branch is filtered when Rebuild applies the freeze.
        record_->body->setLinearVelocity(ToBt(v) * record_->body->getLinearFactor());
    } else {
        velocity_ = v;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return record_ && record_->inWorld ? ToVec(record_->body->getAngularVelocity())
                                       : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (record_ && record_->inWorld) {
        record_->body->setAngularVelocity(ToBt(w) * record_->body->getAngularFactor());
    } else {
        angularVelocity_ = w;
    }
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    // Spin adds the cross product of angular velocity and arm: (0, 2, 0) with an arm of (0, 0, 3)
    // adds (6, 0, 0).
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vec3 Rigidbody::position() const {
    return record_ && record_->inWorld ? Scene::ObjectPosition(*record_) : transform().position();
}

Quat Rigidbody::rotation() const {
    return record_ && record_->inWorld ? Scene::ObjectRotation(*record_) : transform().rotation();
}

void Rigidbody::SetPosition(const Vec3& world) {
    const Quat r = rotation();
    // Write the transform before Teleport, which takes a snapshot of it; otherwise the next
    // Refresh would see a move by hand.
    transform().SetPosition(world);
    if (record_ && record_->inWorld) record_->scene->Teleport(*record_, world, r);
}

void Rigidbody::SetRotation(const Quat& world) {
    const Vec3 p = position();
    const Quat r = glm::normalize(world);
    transform().SetRotation(r);
    if (record_ && record_->inWorld) record_->scene->Teleport(*record_, p, r);
}

void Rigidbody::MovePosition(const Vec3& world) {
    // A later call before the target is used replaces this one.
    hasMovePosition_ = true;
    movePosition_ = world;
}

void Rigidbody::MoveRotation(const Quat& world) {
    hasMoveRotation_ = true;
    moveRotation_ = glm::normalize(world);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    linear_.Add(force, mode);
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
    // The direction is fixed at the time of the call; turning the body before the step does not
    // turn the force.
    linear_.Add(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    linear_.Add(force, mode);
    // The arm starts at the centre of mass: an arm of (0, 0, 2) and a force of (1, 0, 0) give a
    // torque of (0, 2, 0).
    angular_.Add(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    angular_.Add(torque, mode);
}

void Rigidbody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) {
    angular_.Add(rotation() * localTorque, mode);
}

}  // namespace dm
