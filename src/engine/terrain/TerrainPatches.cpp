#include "terrain/TerrainPatches.h"

#include <algorithm>
#include <cmath>

#include "terrain/TerrainData.h"

namespace dm {

std::vector<int> StepSamples(int first, int last, int step) {
    std::vector<int> out;
    for (int k = first; k < last; k += std::max(step, 1))
        out.push_back(k);
    out.push_back(last);
    return out;
}

namespace {

// Largest difference between the field and the patch drawn through the samples xs × zs, each
// cell split along the diagonal from its first corner to its last as the drawn mesh is.
float StepError(const TerrainData& d, const std::vector<int>& xs, const std::vector<int>& zs) {
    float worst = 0;
    for (std::size_t b = 0; b + 1 < zs.size(); ++b) {
        const int za = zs[b], zb = zs[b + 1];
        for (std::size_t a = 0; a + 1 < xs.size(); ++a) {
            const int xa = xs[a], xb = xs[a + 1];
            if (xb - xa == 1 && zb - za == 1) continue;  // a full-detail cell is the field
            const float h00 = d.SampleHeight(xa, za), h10 = d.SampleHeight(xb, za);
            const float h01 = d.SampleHeight(xa, zb), h11 = d.SampleHeight(xb, zb);
            const float wx = static_cast<float>(xb - xa), wz = static_cast<float>(zb - za);
            for (int j = za; j <= zb; ++j) {
                const float v = static_cast<float>(j - za) / wz;
                for (int i = xa; i <= xb; ++i) {
                    const float u = static_cast<float>(i - xa) / wx;
                    const float drawn = u >= v ? h00 + u * (h10 - h00) + v * (h11 - h10)
                                               : h00 + v * (h01 - h00) + u * (h11 - h01);
                    worst = std::max(worst, std::abs(drawn - d.SampleHeight(i, j)));
                }
            }
        }
    }
    return worst;
}

}  // namespace

void TerrainPatches::Build(const TerrainData& data) {
    const int cells = data.cells();
    perSide_ = (cells + kPatchCells - 1) / kPatchCells;
    patches_.assign(static_cast<std::size_t>(perSide_ * perSide_), {});
    for (int pz = 0; pz < perSide_; ++pz) {
        for (int px = 0; px < perSide_; ++px) {
            TerrainPatch& p = patches_[static_cast<std::size_t>(pz * perSide_ + px)];
            p.i0 = px * kPatchCells;
            p.j0 = pz * kPatchCells;
            p.i1 = std::min(p.i0 + kPatchCells, cells);
            p.j1 = std::min(p.j0 + kPatchCells, cells);
            float lo = data.SampleHeight(p.i0, p.j0), hi = lo;
            for (int j = p.j0; j <= p.j1; ++j) {
                for (int i = p.i0; i <= p.i1; ++i) {
                    lo = std::min(lo, data.SampleHeight(i, j));
                    hi = std::max(hi, data.SampleHeight(i, j));
                }
            }
            p.boundsMin = {static_cast<float>(p.i0) * data.cellSize().x, lo,
                           static_cast<float>(p.j0) * data.cellSize().y};
            p.boundsMax = {static_cast<float>(p.i1) * data.cellSize().x, hi,
                           static_cast<float>(p.j1) * data.cellSize().y};
            p.errors.assign(kLevels, 0.f);
            for (int level = 1; level < kLevels; ++level) {
                const int step = StepOf(level);
                const float e =
                    StepError(data, StepSamples(p.i0, p.i1, step), StepSamples(p.j0, p.j1, step));
                // A coarser step never counts as more exact, so the choice below is monotone.
                p.errors[static_cast<std::size_t>(level)] =
                    std::max(e, p.errors[static_cast<std::size_t>(level - 1)]);
            }
        }
    }
    // Two patches meeting at an edge both draw it as the chord through every step-th sample
    // of the same line of samples, so the crack there is at most twice the line's worst
    // chord error over all steps.
    const auto edgeDepth = [&](int i, int j, int di, int dj, int count) {
        float worst = 0;
        for (int level = 1; level < kLevels; ++level) {
            const int step = StepOf(level);
            for (int a = 0; a < count; a += step) {
                const int b = std::min(a + step, count);
                const float ha = data.SampleHeight(i + a * di, j + a * dj);
                const float hb = data.SampleHeight(i + b * di, j + b * dj);
                for (int k = a + 1; k < b; ++k) {
                    const float t = static_cast<float>(k - a) / static_cast<float>(b - a);
                    worst = std::max(worst, std::abs(ha + (hb - ha) * t -
                                                     data.SampleHeight(i + k * di, j + k * dj)));
                }
            }
        }
        return kSkirtMargin + 2 * worst;
    };
    for (TerrainPatch& p : patches_) {
        const int w = p.i1 - p.i0, d = p.j1 - p.j0;
        if (p.j0 > 0) p.skirtDepth[0] = edgeDepth(p.i0, p.j0, 1, 0, w);
        if (p.i1 < cells) p.skirtDepth[1] = edgeDepth(p.i1, p.j0, 0, 1, d);
        if (p.j1 < cells) p.skirtDepth[2] = edgeDepth(p.i0, p.j1, 1, 0, w);
        if (p.i0 > 0) p.skirtDepth[3] = edgeDepth(p.i0, p.j0, 0, 1, d);
    }
}

int TerrainPatches::ChooseLevel(const TerrainPatch& patch, const TerrainView& view) {
    const Vec3 nearest = glm::clamp(view.camera, patch.boundsMin, patch.boundsMax);
    const float distance = glm::length(view.camera - nearest);
    if (distance > view.basemapDistance) return kCoarsestLevel;
    // A height error of e metres at distance d covers e / d × H / (2 tan(fov / 2)) pixels.
    const float halfFov = glm::radians(std::clamp(view.fovY, 1.f, 179.f)) * 0.5f;
    const float pixelsPerRadian = std::max(view.screenHeight, 1.f) / (2 * std::tan(halfFov));
    const float allowed = std::max(view.pixelError, 0.f) * distance / pixelsPerRadian;
    int level = 0;
    while (level < kCoarsestLevel && patch.errors[static_cast<std::size_t>(level + 1)] <= allowed)
        ++level;
    return level;
}

}  // namespace dm
