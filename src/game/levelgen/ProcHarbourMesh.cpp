// The harbour's land as one mesh: the coast ring with its collider segments, the channel's
// cross-sections (appended row by row in ProcHarbour.cpp), and the closing triangles that
// join the channel's mouth to the coast and sink the basin round the gate.

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/GameObject.h"
#include "game/levelgen/ProcHarbour.h"
#include "math/Angles.h"
#include "math/MathUtil.h"
#include "math/Mesh.h"
#include "math/MeshBuilder.h"
#include "math/Noise.h"
#include "physics/MeshCollider.h"
#include "render/MeshFilter.h"

namespace dm {

namespace {

// The inland point each coast angle's land is fanned to: east of the channel for the first
// quarter, west for the last, the basin's northern rim between.
constexpr std::int32_t kEastUpTo = 91, kWestFrom = 270;
constexpr float kCoastSlopeSeed = 10;    // noise row of the coast's slope
constexpr float kBasinDepth = -500;      // the basin's floor falls to this under its middle
constexpr float kBasinFloorPerRow = -5;  // the floor's deepest point, z = -5 × startPos

}  // namespace

void ProcHarbour::Coast() {
    const float c = static_cast<float>(count);
    for (std::int32_t i = segmentStart; i <= m_SegmentCount; ++i) {
        // 1
        const float fi = static_cast<float>(i);
        const float s = std::sin(fi * kDeg2Rad), co = std::cos(fi * kDeg2Rad);
        const float r1 = baseR * (1 + math::PerlinNoise(fi / k_Perlin, c));
        const float r2 = r1 - 0.5f * baseR * math::PerlinNoise(fi / perlinAngle, kCoastSlopeSeed);
        // 2
        const float a = r2 + std::sqrt((r2 - r1) * (r2 - r1) + hBase * hBase);
        const float inland = i < kEastUpTo ? kBasinHalfWidth : i > kWestFrom ? -kBasinHalfWidth : 0;
        const bool after = i > segmentStart;
        BuildShoreline(meshBuilder, {s * r1, 0, -co * r1}, {s * a / baseR, co * a / baseR}, false);
        BuildShoreline(meshBuilder, {s * r2, hBase, -co * r2}, {s * r2 / baseR, co * r2 / baseR},
                       false);
        BuildShoreline(meshBuilder, {inland, hBase, 0}, {inland / baseR, 0}, after);
        indIsland = static_cast<std::int32_t>(meshBuilder.vertices.size()) - 1;
        // 3: the coast's collider, one segment every two degrees along the waterline.
        if (i % 2 == 0 && i > segmentStart + 1) {
            const auto n = static_cast<std::int32_t>(meshBuilder.vertices.size());
            SetBetweenVerticies(n - 3, n - 9);
        }
    }
}

void ProcHarbour::BuildShoreline(MeshBuilder& builder, const Vec3& position, const Vec2& uv,
                                 bool buildTriangles) {
    builder.vertices.push_back(position);
    builder.uvs.push_back(uv);
    if (!buildTriangles) return;
    const auto n = static_cast<std::int32_t>(builder.vertices.size());
    builder.AddTriangle(n - 2, n - 3, n - 5);
    builder.AddTriangle(n - 3, n - 6, n - 5);
    builder.AddTriangle(n - 1, n - 2, n - 5);
}

void ProcHarbour::BuildChannel(MeshBuilder& builder, const Vec3& position, const Vec2& uv,
                               bool buildTriangles) {
    builder.vertices.push_back(position);
    builder.uvs.push_back(uv);
    if (!buildTriangles) return;
    const auto n = static_cast<std::int32_t>(builder.vertices.size());
    builder.AddTriangle(n - 1, n - 2, n - 8);
    builder.AddTriangle(n - 1, n - 8, n - 7);
}

void ProcHarbour::CloseMesh() {
    MeshBuilder& b = meshBuilder;
    const std::int32_t I = indIsland;
    auto vertex = [&](std::int32_t k) { return b.vertices[static_cast<std::size_t>(k)]; };
    // 1: the basin's southern shore, either side of the channel's inner end.
    SetBetweenVerticies(vertex(I + 3), {-kBasinHalfWidth, 0, vertex(I + 2).z});
    SetBetweenVerticies(vertex(I + 4), {kBasinHalfWidth, 0, vertex(I + 2).z});
    // 2: the mouth's shores, to the ends of the coast.
    const auto N = static_cast<std::int32_t>(b.vertices.size());
    b.AddTriangle(2, 1, N - 1);
    b.AddTriangle(1, N - 2, N - 1);
    b.AddTriangle(1, 0, N - 2);
    b.AddTriangle(0, N - 3, N - 2);
    b.AddTriangle(I, N - 6, I - 1);
    b.AddTriangle(I - 1, N - 6, N - 5);
    b.AddTriangle(I - 2, I - 1, N - 5);
    b.AddTriangle(I - 2, N - 5, N - 4);
    // 3: the basin, sunk to one deep point.
    const float deepZ = kBasinFloorPerRow * static_cast<float>(startPos);
    b.vertices.push_back({0, kBasinDepth, deepZ});
    b.uvs.push_back({0, -deepZ / baseR});
    const auto deep = static_cast<std::int32_t>(b.vertices.size()) - 1;
    b.AddTriangle(2, I + 6, deep);
    b.AddTriangle(2, deep, I);
    b.AddTriangle(I, deep, I + 1);
    b.AddTriangle(I + 1, deep, I + 2);
    b.AddTriangle(I + 3, I + 2, deep);
    b.AddTriangle(I + 6, I + 5, deep);
    b.AddTriangle(I + 5, I + 4, deep);
}

void ProcHarbour::CommitMesh() {
    // 4: drawn, and collided with: the banks ground a ship, and the buildings find the land.
    // Drawn faceted: the land's fans share a vertex with the basin's steep sides, and normals
    // averaged over both would shade the flat land in bright and dark wedges.
    MeshBuilder faceted;
    const auto& v = meshBuilder.vertices;
    const auto& uv = meshBuilder.uvs;
    for (std::size_t k = 0; k + 2 < meshBuilder.indices.size(); k += 3) {
        const std::array<std::size_t, 3> corner{
            static_cast<std::size_t>(meshBuilder.indices[k]),
            static_cast<std::size_t>(meshBuilder.indices[k + 1]),
            static_cast<std::size_t>(meshBuilder.indices[k + 2])};
        const Vec3 n = glm::cross(v[corner[1]] - v[corner[0]], v[corner[2]] - v[corner[0]]);
        const float length = glm::length(n);
        const Vec3 normal = length > 0 ? n / length : Vec3{0, 1, 0};
        for (std::size_t c : corner) {
            faceted.vertices.push_back(v[c]);
            faceted.uvs.push_back(uv[c]);
            faceted.normals.push_back(normal);
        }
        const auto last = static_cast<std::int32_t>(faceted.vertices.size()) - 1;
        faceted.AddTriangle(last - 2, last - 1, last);
    }
    std::shared_ptr<Mesh> mesh = faceted.CreateMesh();
    if (auto* filter = GetComponent<MeshFilter>()) filter->mesh = mesh;
    if (auto* collider = GetComponent<MeshCollider>()) {
        std::vector<std::uint32_t> indices(meshBuilder.indices.begin(), meshBuilder.indices.end());
        collider->SetMesh(meshBuilder.vertices, std::move(indices));
    }
}

}  // namespace dm
