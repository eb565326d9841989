#pragma once
// A triangle mesh in the object's local frame: three indices per triangle. A static mesh collides
// as its triangles (terrain, quays); a convex one, and any mesh that moves with a rigid body,
// collides as the convex hull of its vertices.

#include <cstdint>
#include <memory>
#include <vector>

#include "physics/Collider.h"

namespace dm {

class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices,
                 bool convex = false)
        : vertices_(std::move(vertices)), indices_(std::move(indices)), convex_(convex) {}

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    void SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    // A height grid as the terrain lays one out: `columns` vertices along x in each row, rows
    // along z, evenly spaced, each cell split from its first corner to the opposite one. A
    // static grid collides as a height field, with the same triangles but no search tree to
    // build; one that is not even collides as any mesh does.
    void SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices, int columns);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<MeshCollider>(*this);
    }

protected:
    physics_detail::ShapeDesc Describe() const override;

private:
    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    bool convex_ = false;
    int gridColumns_ = 0;  // an even height grid of that many columns
    Vec3 gridCentre_{0, 0, 0};
};

}  // namespace dm
