// The island's land on a grid finer than its height field. Drawn point for point, the field's
// 20 m cells show: the land ends where a land point meets a sea-floor point, so the coast
// runs in steps along the cells, with flat facets between. Here the field is read through a
// smooth curve between its points, and the drop from the land to the sea floor is spread over
// the field's fringe, so the shore slopes into the water along a curve.

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "game/levelgen/ProcIsland.h"
#include "math/MeshBuilder.h"

namespace dm {

namespace {

// The field's height over which the shore climbs from the sea floor to the land: about the
// grid's last land points, so the waterline stays near where the grid itself draws it,
// about halfway to the first point of sea floor.
constexpr float kShoreRise = 4;

// A cubic through four evenly spaced values, at t in [0, 1] between the middle two.
float CatmullRom(const std::array<float, 4>& p, float t) {
    return 0.5f * (2 * p[1] + (p[2] - p[0]) * t + (2 * p[0] - 5 * p[1] + 4 * p[2] - p[3]) * t * t +
                   (3 * (p[1] - p[2]) + p[3] - p[0]) * t * t * t);
}

// The field at fractional grid index (a, b), row and column, edges held.
float Sample(const std::vector<std::vector<float>>& field, float a, float b) {
    const int last = static_cast<int>(field.size()) - 1;
    const auto at = [last](int i) { return static_cast<std::size_t>(std::clamp(i, 0, last)); };
    const int a0 = std::min(static_cast<int>(a), std::max(last - 1, 0));
    const int b0 = std::min(static_cast<int>(b), std::max(last - 1, 0));
    const float ta = a - static_cast<float>(a0), tb = b - static_cast<float>(b0);
    std::array<float, 4> rows{};
    for (int i = 0; i < 4; ++i) {
        const auto& row = field[at(a0 - 1 + i)];
        rows[static_cast<std::size_t>(i)] =
            CatmullRom({row[at(b0 - 1)], row[at(b0)], row[at(b0 + 1)], row[at(b0 + 2)]}, tb);
    }
    // The curve overshoots a little past a steep edge: no land below the field's zero.
    return std::max(CatmullRom(rows, ta), 0.f);
}

// The field once through a 1-2-1 blur each way. Smoothing by diagonal means, as the field is
// made, leaves a checkerboard in it that its own points hide and a curve between them turns
// into bumps; this takes it out. The border keeps its values.
std::vector<std::vector<float>> WithoutCheckerboard(const std::vector<std::vector<float>>& f) {
    std::vector<std::vector<float>> out = f;
    for (std::size_t a = 1; a + 1 < f.size(); ++a) {
        for (std::size_t b = 1; b + 1 < f[a].size(); ++b) {
            const auto line = [&](std::size_t i) {
                return f[i][b - 1] + 2 * f[i][b] + f[i][b + 1];
            };
            out[a][b] = (line(a - 1) + 2 * line(a) + line(a + 1)) / 16;
        }
    }
    return out;
}

}  // namespace

void ProcIsland::BuildDetailedLand(MeshBuilder& meshBuilder) const {
    const std::vector<std::vector<float>> field = WithoutCheckerboard(heights);
    const int s = std::max(m_SegmentCount, 0);
    const int k = std::max(coastDetail, 1);
    const int points = s * k + 1;
    const float half = static_cast<float>(s / 2);
    const float step = 1.f / static_cast<float>(k);
    const float uvScale = s > 0 ? 1.f / static_cast<float>(s) : 0.f;
    meshBuilder.vertices.reserve(static_cast<std::size_t>(points * points));
    meshBuilder.uvs.reserve(static_cast<std::size_t>(points * points));
    for (int i = 0; i < points; ++i) {
        const float a = static_cast<float>(i) * step;
        const float r = a - half;
        for (int j = 0; j < points; ++j) {
            const float b = static_cast<float>(j) * step;
            const float c = b - half;
            const float land = field.empty() ? 0.f : Sample(field, a, b);
            float h = std::max(land, minY);
            if (land < kShoreRise) {
                // On the fringe the ground runs from the sea floor up to the land.
                const float t = land / kShoreRise, rise = t * t * (3 - 2 * t);
                const float floor = SeaFloor(r, c);
                h = floor + (h - floor) * rise;
            }
            BuildQuadForGrid(meshBuilder, {m_Width * c, h, m_Length * r},
                             {c * uvScale, r * uvScale}, i > 0 && j > 0, points);
        }
    }
}

}  // namespace dm
