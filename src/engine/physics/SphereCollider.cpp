/*
 * Holds a sphere's radius and centre, reports each change through ShapeChanged, and describes the
 * shape, before any scaling, as a ShapeDesc.
 */
#include "physics/SphereCollider.h"

namespace dm {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

physics_detail::ShapeDesc SphereCollider::Describe() const {
    physics_detail::ShapeDesc d;
    d.kind = physics_detail::ShapeDesc::Kind::Sphere;
    d.center = center_;
    d.radius = radius_;
    return d;
}

}  // namespace dm
