#pragma once
// Mesh data as the CPU sees it: what procedural hulls, water and quays are built into and
// what the renderer uploads. Triangles are wound clockwise when seen from their front.

#include "math/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dm {

// Axis-aligned box as centre and half-size.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};

    Bounds() = default;
    Bounds(const Vec3& center_, const Vec3& fullSize) : center(center_), extents(fullSize * 0.5f) {}
    static Bounds FromMinMax(const Vec3& min, const Vec3& max) {
        return Bounds((min + max) * 0.5f, max - min);
    }

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.f; }
    // Points on the faces count as inside.
    bool Contains(const Vec3& p) const {
        const Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // Grows the box just enough to take in the point / the other box.
    void Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
    }

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

class Mesh {
public:
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    // Per-vertex colours; empty when the mesh has none.
    const std::vector<Color>& colors() const { return colors_; }
    // Three indices into vertices() per triangle.
    const std::vector<std::int32_t>& triangles() const { return triangles_; }
    const Bounds& bounds() const { return bounds_; }

    std::size_t vertexCount() const { return vertices_.size(); }
    std::size_t triangleCount() const { return triangles_.size() / 3; }

    // Every change to the data the renderer draws bumps version(), so it knows to re-upload.
    // The bounds are not drawn, so setting or recomputing them leaves it alone.
    void SetVertices(std::vector<Vec3> v);
    void SetNormals(std::vector<Vec3> n);
    void SetUV(std::vector<Vec2> uv);
    void SetColors(std::vector<Color> c);
    void SetTriangles(std::vector<std::int32_t> t);
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void Clear();

    // The box around all vertices; empty box at the origin for no vertices.
    void RecalculateBounds();
    // Smooth normals: each vertex gets the area-weighted average of the faces sharing it.
    // Triangles with an index out of range are skipped; a vertex no triangle uses gets a
    // zero normal.
    void RecalculateNormals();

    std::uint64_t version() const { return version_; }

private:
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uv_;
    std::vector<Color> colors_;
    std::vector<std::int32_t> triangles_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
};

}  // namespace dm
