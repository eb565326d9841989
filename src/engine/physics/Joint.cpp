/*
 * Registers a joint with the physics scene and keeps its settings. Setters store a value and call
 * Changed, which drops the built state and flags the record. The connected anchor is either set by
 * hand or derived from the current poses.
 */
#include "physics/Joint.h"

#include "core/GameObject.h"
#include "core/Transform.h"
#include "physics/PhysicsScene.h"
#include "physics/Rigidbody.h"

namespace dm {

Joint::~Joint() {
    if (record_) record_->scene->Remove(*this);
}

void Joint::Awake() {
    if (PhysicsWorld* p = PhysicsWorld::Of(world())) p->scene().Add(*this);
}

void Joint::OnDestroy() {
    if (record_) record_->scene->Remove(*this);
}

Rigidbody* Joint::body() const {
    return GetComponent<Rigidbody>();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    hadConnectedBody_ = body != nullptr;
    Changed();
}

void Joint::SetAnchor(const Vec3& local) {
    anchor_ = local;
    Changed();
}

Vec3 Joint::connectedAnchor() const {
    // Before a build the automatic anchor is computed afresh; afterwards the stored value is
    // returned.
    return autoConfigure_ && !built_ ? AutoConnectedAnchor() : connectedAnchor_;
}

void Joint::SetConnectedAnchor(const Vec3& point) {
    connectedAnchor_ = point;
    autoConfigure_ = false;
    Changed();
}

void Joint::SetAutoConfigureConnectedAnchor(bool on) {
    if (on == autoConfigure_) return;
    if (!on) {
        // Must come before the flag is cleared, because connectedAnchor() reads autoConfigure_ to
        // choose its source.
        connectedAnchor_ = connectedAnchor();  // keep the value it has now
        autoConfigure_ = false;
        return;
    }
    autoConfigure_ = true;
    Changed();
}

Vec3 Joint::AutoConnectedAnchor() const {
    // With no connected body, anchor (0, 1, 0) on an unrotated, unscaled object at (5, 0, 0) gives
    // (5, 1, 0).
    const Vec3 world = transform().TransformPoint(anchor_);
    const Rigidbody* other = connectedBody_.get();
    return other ? other->transform().InverseTransformPoint(world) : world;
}

void Joint::Changed() {
    built_ = false;
    if (record_) record_->dirty = true;
}

}  // namespace dm
