#include "physics/MeshCollider.h"

namespace dm {

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}

physics_detail::ShapeDesc MeshCollider::Describe() const {
    physics_detail::ShapeDesc d;
    d.kind = physics_detail::ShapeDesc::Kind::Mesh;
    d.vertices = &vertices_;
    d.indices = &indices_;
    d.convex = convex_;
    return d;
}

}  // namespace dm
