#include "terrain/TerrainGeometry.h"

#include <algorithm>

#include "terrain/TerrainData.h"
#include "terrain/TerrainPatches.h"

namespace dm {

namespace {

Color Mix(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    // This form gives either end exactly at t = 0 and t = 1.
    return {a.r * (1 - t) + b.r * t, a.g * (1 - t) + b.g * t, a.b * (1 - t) + b.b * t, 1};
}

float Ramp(float x, float from, float to) {
    if (to <= from) return x >= to ? 1.f : 0.f;
    const float t = std::clamp((x - from) / (to - from), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// Two triangles per quad of a row-major grid `row` vertices wide, starting at `base`.
template <class Index>
void GridTriangles(int row, int rows, Index base, std::vector<Index>& out) {
    for (int b = 0; b + 1 < rows; ++b) {
        for (int a = 0; a + 1 < row; ++a) {
            const Index v = base + static_cast<Index>(b * row + a);
            const Index right = v + 1, up = v + static_cast<Index>(row), diag = up + 1;
            out.insert(out.end(), {v, diag, right, v, up, diag});
        }
    }
}

}  // namespace

Color TerrainColors::At(float worldHeight, float normalY) const {
    const float h = worldHeight - waterLevel;
    Color c = Mix(deep, sand, Ramp(h, -deepBelow, 0));
    c = Mix(c, grass, Ramp(h, sandAbove, grassAbove));
    // Steep ground above the water shows rock; the bed stays the bed.
    const float steep = h > 0 ? Ramp(-normalY, -steepNormalY, -steepNormalY + 0.1f) : 0.f;
    return Mix(c, rock, std::max(Ramp(h, rockAbove * 0.8f, rockAbove), steep));
}

void BuildChunk(const TerrainData& data, const TerrainPatch& patch, int level,
                const TerrainColors& colors, float baseHeight, TerrainChunk& out) {
    const int step = TerrainPatches::StepOf(level);
    const std::vector<int> xs = StepSamples(patch.i0, patch.i1, step);
    const std::vector<int> zs = StepSamples(patch.j0, patch.j1, step);
    const int row = static_cast<int>(xs.size()), rows = static_cast<int>(zs.size());
    const std::size_t surface = static_cast<std::size_t>(row * rows);
    const std::size_t edge = static_cast<std::size_t>(2 * row + 2 * rows);
    out.vertices.clear();
    out.normals.clear();
    out.colors.clear();
    out.triangles.clear();
    out.vertices.reserve(surface + edge);
    out.normals.reserve(surface + edge);
    out.colors.reserve(surface + edge);
    out.level = level;
    // Normals and colours come from the full field, so a coarse patch shades like a fine one.
    for (int j : zs) {
        for (int i : xs) {
            const Vec3 n = data.SampleNormal(i, j);
            const Vec3 p = data.SamplePosition(i, j);
            out.vertices.push_back(p);
            out.normals.push_back(n);
            out.colors.push_back(colors.At(p.y + baseHeight, n.y));
        }
    }
    GridTriangles<std::int32_t>(row, rows, 0, out.triangles);

    // Skirts: each inner edge walked anticlockwise seen from above (+x along the near edge,
    // +z, -x, -z), its vertices copied straight down, the strip facing out of the patch.
    const auto skirt = [&](float depth, int first, int stride, int count) {
        if (depth <= 0) return;
        const auto bottom = static_cast<std::int32_t>(out.vertices.size());
        for (int k = 0; k < count; ++k) {
            const auto t = static_cast<std::size_t>(first + k * stride);
            out.vertices.push_back(out.vertices[t] - Vec3(0, depth, 0));
            out.normals.push_back(out.normals[t]);  // lit as the ground it hangs from
            out.colors.push_back(out.colors[t]);
        }
        for (int k = 0; k + 1 < count; ++k) {
            const std::int32_t t0 = first + k * stride, t1 = t0 + stride;
            const std::int32_t b0 = bottom + k, b1 = b0 + 1;
            out.triangles.insert(out.triangles.end(), {t0, t1, b0, b0, t1, b1});
        }
    };
    skirt(patch.skirtDepth[0], 0, 1, row);
    skirt(patch.skirtDepth[1], row - 1, row, rows);
    skirt(patch.skirtDepth[2], (rows - 1) * row + row - 1, -1, row);
    skirt(patch.skirtDepth[3], (rows - 1) * row, -row, rows);
}

void BuildGrid(const TerrainData& data, int step, std::vector<Vec3>& vertices,
               std::vector<std::uint32_t>& indices) {
    const std::vector<int> ks = StepSamples(0, data.cells(), step);
    const int row = static_cast<int>(ks.size());
    vertices.clear();
    indices.clear();
    vertices.reserve(static_cast<std::size_t>(row * row));
    indices.reserve(static_cast<std::size_t>(6 * (row - 1) * (row - 1)));
    for (int j : ks) {
        for (int i : ks)
            vertices.push_back(data.SamplePosition(i, j));
    }
    GridTriangles<std::uint32_t>(row, row, 0, indices);
}

}  // namespace dm
