/*
 * Keeps a box's size and centre, reports every change through ShapeChanged, and copies both into a
 * ShapeDesc when Describe is called.
 */
#include "physics/BoxCollider.h"

namespace dm {

void BoxCollider::SetSize(const Vec3& size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

physics_detail::ShapeDesc BoxCollider::Describe() const {
    physics_detail::ShapeDesc d;
    d.kind = physics_detail::ShapeDesc::Kind::Box;
    d.center = center_;
    d.size = size_;
    return d;
}

}  // namespace dm
