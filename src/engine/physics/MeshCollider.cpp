/*
 * Stores a triangle mesh and recognises when it is an even height grid. SetMesh takes over the
 * arrays and runs IsEvenGrid on them; Describe then passes the grid's column count and centre
 * along with the mesh. A mesh that fails the test is described as an ordinary one.
 */
#include "physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

namespace dm {

namespace {

// Whether the mesh is an even grid of `columns` with the terrain's triangles; its centre.
bool IsEvenGrid(const std::vector<Vec3>& v, const std::vector<std::uint32_t>& idx, int columns,
                Vec3& centre) {
    // The two-argument SetMesh passes 0 columns and stops here, before the remainder could divide
    // by zero.
    if (columns < 2 || v.size() % static_cast<std::size_t>(columns) != 0) return false;
    const auto cols = static_cast<std::size_t>(columns), rows = v.size() / cols;
    // Two triangles per cell: 3 columns by 3 rows need 6 * 2 * 2 = 24 indices. An empty vertex
    // list has 0 rows and is turned away before v[0] is read.
    if (rows < 2 || idx.size() != 6 * (cols - 1) * (rows - 1)) return false;
    const Vec3 first = v[0];
    const float dx = v[1].x - first.x, dz = v[cols].z - first.z;
    // Written as a negation so that NaN spacing is rejected too.
    if (!(dx > 0 && dz > 0)) return false;
    const float spanX = dx * static_cast<float>(cols - 1),
                spanZ = dz * static_cast<float>(rows - 1);
    // Grows with the coordinates, as float rounding does: a 100 by 100 grid starting at the origin
    // allows 0.002.
    const float tolerance = 1e-5f * (std::abs(first.x) + std::abs(first.z) + spanX + spanZ);
    float low = first.y, high = first.y;
    for (std::size_t j = 0; j < rows; ++j) {
        for (std::size_t i = 0; i < cols; ++i) {
            const Vec3& p = v[j * cols + i];
            if (std::abs(p.x - (first.x + dx * static_cast<float>(i))) > tolerance ||
                std::abs(p.z - (first.z + dz * static_cast<float>(j))) > tolerance ||
                !std::isfinite(p.y))
                return false;
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
    }
    std::size_t k = 0;
    for (std::size_t j = 0; j + 1 < rows; ++j) {
        for (std::size_t i = 0; i + 1 < cols; ++i, k += 6) {
            const auto a = static_cast<std::uint32_t>(j * cols + i);
            const auto right = a + 1, up = a + static_cast<std::uint32_t>(cols), diag = up + 1;
            // With 3 columns the first cell has a = 0, right = 1, up = 3, diag = 4, so its indices
            // must be 0, 4, 1, 0, 3, 4 in exactly that order.
            const std::uint32_t expected[6] = {a, diag, right, a, up, diag};
            if (!std::equal(expected, expected + 6, idx.begin() + static_cast<std::ptrdiff_t>(k)))
                return false;
        }
    }
    centre = {first.x + spanX / 2, (low + high) / 2, first.z + spanZ / 2};
    return true;
}

}  // namespace

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    SetMesh(std::move(vertices), std::move(indices), 0);
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices,
                           int columns) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Runs after the moves because it reads the members. On failure gridCentre_ keeps its old
    // value, which Describe ignores while gridColumns_ is 0.
    gridColumns_ = IsEvenGrid(vertices_, indices_, columns, gridCentre_) ? columns : 0;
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
    // Points into this collider's own arrays, so the description must not outlive the collider.
    d.vertices = &vertices_;
    d.indices = &indices_;
    d.convex = convex_;
    if (gridColumns_ > 0) {
        d.gridColumns = gridColumns_;
        d.center = gridCentre_;
    }
    return d;
}

}  // namespace dm
