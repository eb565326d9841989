/*
 * Keeps the settings of a capsule, reports each change through ShapeChanged, and copies them into
 * a ShapeDesc when Describe is called.
 */
#include "physics/CapsuleCollider.h"

namespace dm {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

physics_detail::ShapeDesc CapsuleCollider::Describe() const {
    physics_detail::ShapeDesc d;
    d.kind = physics_detail::ShapeDesc::Kind::Capsule;
    d.center = center_;
    d.radius = radius_;
    d.height = height_;
    // The cast relies on Direction having the axis numbers ShapeDesc uses, so Direction::Z arrives
    // as 2.
    d.direction = static_cast<int>(direction_);
    return d;
}

}  // namespace dm
