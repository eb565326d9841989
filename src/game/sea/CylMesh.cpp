/*
 * Builds the band as a strip of vertex pairs, bottom then top, each pair after the first closing a
 * quad with the one before. Awake runs Build and hands the result to the mesh filter.
 */
#include "game/sea/CylMesh.h"

#include <cmath>
#include <numbers>

#include "core/GameObject.h"
#include "math/Mesh.h"
#include "render/MeshFilter.h"

namespace dm {

namespace {
constexpr float kFirstAngle = -67.5f, kStep = 22.5f;
constexpr int kPairs = 7;
}  // namespace

void CylMesh::BuildQuadForGrid(MeshBuilder& builder, const Vec3& position,
                               bool buildTriangles) const {
    builder.vertices.push_back(position);
    if (!buildTriangles) return;
    const auto n = static_cast<std::int32_t>(builder.vertices.size());
    // Relies on the bottom, top order of the pairs. After the second pair n is 4, giving triangles
    // 3, 2, 1 and 2, 0, 1.
    builder.AddTriangle(n - 1, n - 2, n - 3);
    builder.AddTriangle(n - 2, n - 4, n - 3);
}

std::shared_ptr<Mesh> CylMesh::Build() {
    // A fresh builder keeps a repeated Build from adding to the old vertices.
    meshBuilder = MeshBuilder{};
    for (int k = 0; k < kPairs; ++k) {
        const float theta =
            (kFirstAngle + kStep * static_cast<float>(k)) * std::numbers::pi_v<float> / 180;
        const float c = std::cos(theta), s = std::sin(theta);
        BuildQuadForGrid(meshBuilder, {c, 0, s}, false);
        BuildQuadForGrid(meshBuilder, {c, 1, s}, k > 0);
    }
    std::shared_ptr<Mesh> m = meshBuilder.CreateMesh();
    m->RecalculateNormals();
    return m;
}

void CylMesh::Awake() {
    mesh = Build();
    if (auto* filter = GetComponent<MeshFilter>()) filter->mesh = mesh;
}

}  // namespace dm
