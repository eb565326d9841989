/*
 * Builds the grid row by row, from low z to high, closing a cell whenever a vertex has neighbours
 * both behind it and in the row before. Awake stores the finished mesh.
 */
#include "game/sea/PlaneBuilder.h"

#include "math/Mesh.h"

namespace dm {

void PlaneBuilder::BuildQuadForGrid(MeshBuilder& builder, const Vec3& position, const Vec2& uv,
                                    bool buildTriangles) const {
    builder.vertices.push_back(position);
    builder.uvs.push_back(uv);
    if (!buildTriangles) return;
    const auto n = static_cast<std::int32_t>(builder.vertices.size());
    // The vertex one row back in the same column, a full row of T + 1 earlier. With S = T = 10 the
    // first cell closes at n = 13: a is 1, and the triangles are 12, 1, 11 and 1, 0, 11.
    const std::int32_t a = n - (m_StepCount + 1) - 1;
    builder.AddTriangle(n - 1, a, n - 2);
    builder.AddTriangle(a, a - 1, n - 2);
}

std::shared_ptr<Mesh> PlaneBuilder::Build() const {
    MeshBuilder builder;
    const std::int32_t s = m_SegmentCount, t = m_StepCount;
    if (s <= 0) return builder.CreateMesh();  // no cells: an empty mesh, not a division by 0
    const float fs = static_cast<float>(s);
    for (std::int32_t i = 0; i <= s; ++i) {
        for (std::int32_t j = 0; j <= s; ++j) {
            // Centres the grid on the origin: ten cells of width 1 run from -5 to 5.
            const Vec3 at{-0.5f * m_Width * static_cast<float>(t) + m_Width * static_cast<float>(j),
                          0, -0.5f * m_Length * fs + m_Length * static_cast<float>(i)};
            BuildQuadForGrid(builder, at, {static_cast<float>(j) / fs, static_cast<float>(i) / fs},
                             i > 0 && j > 0);
        }
    }
    std::shared_ptr<Mesh> m = builder.CreateMesh();
    m->RecalculateNormals();
    return m;
}

void PlaneBuilder::Awake() {
    mesh = Build();
}

}  // namespace dm
