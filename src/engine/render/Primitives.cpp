#include "render/Primitives.h"

#include <algorithm>

#include "math/Mesh.h"
#include "math/MeshBuilder.h"

namespace dm::primitives {

std::shared_ptr<Mesh> Box() {
    MeshBuilder b;
    // Each face: its outward normal n and two axes with v × u = n, so that the corners
    // -u-v, -u+v, +u+v, +u-v run clockwise seen from outside.
    struct Face {
        Vec3 n, u, v;
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        const auto base = static_cast<std::int32_t>(b.vertices.size());
        const Vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const Vec2& c : corners) {
            b.vertices.push_back(0.5f * (f.n + c.x * f.u + c.y * f.v));
            b.normals.push_back(f.n);
            b.uvs.push_back({(c.x + 1) * 0.5f, (c.y + 1) * 0.5f});
        }
        // (c1 - c0) × (c2 - c0) = 4 v × u = n: the front faces out.
        b.AddTriangle(base, base + 1, base + 2);
        b.AddTriangle(base, base + 2, base + 3);
    }
    return b.CreateMesh();
}

std::shared_ptr<Mesh> Plane(float size, int cells) { return GradedPlane(size, cells, 1); }

std::shared_ptr<Mesh> GradedPlane(float size, int cells, float centreShare) {
    cells = std::clamp(cells, 1, 1024);
    const float a = std::clamp(centreShare, 0.05f, 1.f);
    // -0.5..0.5 across, warped by a·u + (1 - a)·u³ (u = -1..1): steepest, so coarsest, at
    // the edges; the corners stay where they were.
    const auto place = [&](int index) {
        const float u = 2 * static_cast<float>(index) / static_cast<float>(cells) - 1;
        return 0.5f * (a * u + (1 - a) * u * u * u);
    };
    MeshBuilder b;
    const int row = cells + 1;
    // The sea's plane has tens of thousands of vertices: sized once, not grown step by step.
    const auto vertices = static_cast<std::size_t>(row) * static_cast<std::size_t>(row);
    b.vertices.reserve(vertices);
    b.normals.reserve(vertices);
    b.uvs.reserve(vertices);
    b.indices.reserve(static_cast<std::size_t>(cells) * static_cast<std::size_t>(cells) * 6);
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float fx = place(i) + 0.5f;
            const float fz = place(j) + 0.5f;
            b.vertices.push_back({(fx - 0.5f) * size, 0, (fz - 0.5f) * size});
            b.normals.push_back({0, 1, 0});
            b.uvs.push_back({1 - fx, 1 - fz});
        }
    }
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const std::int32_t a = j * row + i, right = a + 1, up = a + row, diag = up + 1;
            // (a, up, right): +z then +x, whose cross product points up: the front.
            b.AddTriangle(a, up, right);
            b.AddTriangle(right, up, diag);
        }
    }
    return b.CreateMesh();
}

}  // namespace dm::primitives
