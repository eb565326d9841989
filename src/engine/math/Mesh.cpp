/*
 * Stores the vertex arrays and derives bounds and normals from them. Setters neither compare array
 * lengths nor refresh derived data, so call RecalculateBounds after changing vertices, and
 * RecalculateNormals once both vertices and triangles are in place.
 */
#include "math/Mesh.h"

#include <utility>

namespace dm {

void Mesh::SetVertices(std::vector<Vec3> v) {
    vertices_ = std::move(v);
    ++version_;
}

void Mesh::SetNormals(std::vector<Vec3> n) {
    normals_ = std::move(n);
    ++version_;
}

void Mesh::SetUV(std::vector<Vec2> uv) {
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    ++version_;
}

void Mesh::SetTriangles(std::vector<std::int32_t> t) {
    triangles_ = std::move(t);
    ++version_;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = Bounds{};
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starting from a vertex rather than zero keeps the origin out of the box: x from 4 to 10
    // gives centre 7, extent 3.
    Vec3 lo = vertices_.front(), hi = vertices_.front();
    for (const Vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> acc(vertices_.size(), Vec3{0});
    const auto count = static_cast<std::int64_t>(vertices_.size());
    // One or two leftover indices are ignored: seven make two triangles.
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const std::int32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        const Vec3& pa = vertices_[static_cast<std::size_t>(a)];
        const Vec3& pb = vertices_[static_cast<std::size_t>(b)];
        const Vec3& pc = vertices_[static_cast<std::size_t>(c)];
        // Unnormalised: its length is twice the triangle's area, which is the weight we want.
        const Vec3 face = glm::cross(pb - pa, pc - pa);
        acc[static_cast<std::size_t>(a)] += face;
        acc[static_cast<std::size_t>(b)] += face;
        acc[static_cast<std::size_t>(c)] += face;
    }
    for (Vec3& n : acc) {
        const float len = glm::length(n);
        // Faces that cancel out or have no area also leave length 0; dividing by it would give
        // NaN.
        n = len > 0.f ? n / len : Vec3{0};
    }
    // Goes through the setter so that version_ rises and the new normals are uploaded.
    SetNormals(std::move(acc));
}

}  // namespace dm
