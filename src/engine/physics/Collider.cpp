/*
 * Ties a collider component to its record in the physics scene. Awake registers it if its world
 * has a PhysicsWorld, and OnDestroy or the destructor takes it out. Every use of the record checks
 * for null, so a collider outside a scene can still be edited.
 */
#include "physics/Collider.h"

#include "core/GameObject.h"
#include "physics/PhysicsScene.h"
#include "physics/Rigidbody.h"

namespace dm {

Collider::~Collider() {
    if (record_) record_->scene->Remove(*this);
}

void Collider::Awake() {
    if (PhysicsWorld* p = PhysicsWorld::Of(world())) p->scene().Add(*this);
}

void Collider::OnEnable() {
    if (record_) record_->scene->Touched(*this);
}

void Collider::OnDisable() {
    if (record_) record_->scene->Touched(*this);
}

void Collider::OnDestroy() {
    if (record_) record_->scene->Remove(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Only sets a flag. Without a record nothing is lost, since a new ColliderRecord starts with
    // shapeDirty true.
    if (record_) record_->shapeDirty = true;
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    if (record_) {
        if (auto b = record_->scene->BoundsOf(*record_)) return *b;
    }
    return Bounds{transform().position(), Vec3(0)};
}

int Collider::layer() const {
    return gameObject().layer;
}
const std::string& Collider::tag() const {
    return gameObject().tag;
}

}  // namespace dm
