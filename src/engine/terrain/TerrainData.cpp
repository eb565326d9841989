/*
 * Holds the height grid as raw normalised samples and turns them into metres, positions and
 * normals only when asked. Grid reads go through SampleHeight, which clamps indices and applies
 * the vertical scale, so a new scale shows at once without rewriting samples. Point queries first
 * use Locate to find a cell and the fractions across it, then blend its four corners. Resolution
 * is fixed at construction, while SetSize keeps the cell size in step with the extent.
 */
#include "terrain/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace dm {

TerrainData::TerrainData(int resolution, Vec2 size, float heightScale)
    : resolution_(std::max(resolution, 2)),
      heightScale_(heightScale),
      samples_(static_cast<std::size_t>(resolution_) * static_cast<std::size_t>(resolution_), 0.f) {
    SetSize(size);
}

void TerrainData::SetSize(Vec2 size) {
    // A field of no extent cannot be sampled; a centimetre is as small as anything needs.
    size_ = glm::max(size, Vec2(0.01f));
    // The constructor keeps at least 2 samples a side, so cells() is at least 1 here; 513 samples
    // over 2000 m give 2000 / 512 = 3.90625 m.
    cellSize_ = size_ / static_cast<float>(cells());
}

void TerrainData::SetHeights(const std::function<float(float x, float z)>& normalised) {
    for (int j = 0; j < resolution_; ++j) {
        const float z = static_cast<float>(j) * cellSize_.y;
        for (int i = 0; i < resolution_; ++i) {
            samples_[static_cast<std::size_t>(j * resolution_ + i)] =
                normalised(static_cast<float>(i) * cellSize_.x, z);
        }
    }
}

bool TerrainData::SetHeights(const std::vector<float>& normalised) {
    if (normalised.size() != samples_.size()) return false;
    samples_ = normalised;
    return true;
}

void TerrainData::SetSample(int i, int j, float normalised) {
    // Writes outside the grid are dropped, whereas reads clamp to the edge.
    if (i < 0 || j < 0 || i >= resolution_ || j >= resolution_) return;
    samples_[static_cast<std::size_t>(j * resolution_ + i)] = normalised;
}

float TerrainData::SampleHeight(int i, int j) const {
    i = std::clamp(i, 0, resolution_ - 1);
    j = std::clamp(j, 0, resolution_ - 1);
    return samples_[static_cast<std::size_t>(j * resolution_ + i)] * heightScale_;
}

Vec3 TerrainData::SamplePosition(int i, int j) const {
    return {static_cast<float>(i) * cellSize_.x, SampleHeight(i, j),
            static_cast<float>(j) * cellSize_.y};
}

Vec3 TerrainData::SampleNormal(int i, int j) const {
    // Central differences inside, one-sided at the edges (the clamped read repeats the edge).
    const int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, resolution_ - 1);
    const int j0 = std::max(j - 1, 0), j1 = std::min(j + 1, resolution_ - 1);
    // The divisor is the distance really spanned: two cells inside, one at a border, where i = 0
    // gives i0 = 0 and i1 = 1.
    const float dx =
        (SampleHeight(i1, j) - SampleHeight(i0, j)) / (static_cast<float>(i1 - i0) * cellSize_.x);
    const float dz =
        (SampleHeight(i, j1) - SampleHeight(i, j0)) / (static_cast<float>(j1 - j0) * cellSize_.y);
    return glm::normalize(Vec3(-dx, 1, -dz));
}

void TerrainData::Locate(float x, float z, int& i, int& j, float& u, float& v) const {
    // Works in cell units: with 512 cells, a point on the far edge has fx = 512, giving i = 511
    // and u = 1.
    const float fx = std::clamp(x / cellSize_.x, 0.f, static_cast<float>(cells()));
    const float fz = std::clamp(z / cellSize_.y, 0.f, static_cast<float>(cells()));
    // The far edge belongs to the last cell, so u and v reach 1 there rather than index past it.
    i = std::min(static_cast<int>(fx), cells() - 1);
    j = std::min(static_cast<int>(fz), cells() - 1);
    u = fx - static_cast<float>(i);
    v = fz - static_cast<float>(j);
}

float TerrainData::HeightAt(float x, float z) const {
    int i, j;
    float u, v;
    Locate(x, z, i, j, u, v);
    const float a = SampleHeight(i, j), b = SampleHeight(i + 1, j);
    const float c = SampleHeight(i, j + 1), d = SampleHeight(i + 1, j + 1);
    return (a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v;
}

Vec3 TerrainData::NormalAt(float x, float z) const {
    int i, j;
    float u, v;
    Locate(x, z, i, j, u, v);
    const Vec3 n = (SampleNormal(i, j) * (1 - u) + SampleNormal(i + 1, j) * u) * (1 - v) +
                   (SampleNormal(i, j + 1) * (1 - u) + SampleNormal(i + 1, j + 1) * u) * v;
    // Blending unit vectors shortens them, so the length is restored; every corner normal points
    // upward, so the sum cannot vanish.
    return glm::normalize(n);
}

float TerrainData::minHeight() const {
    const auto [lo, hi] = std::minmax_element(samples_.begin(), samples_.end());
    // A negative scale swaps the ends: samples 0 and 1 at scale -10 give 0 and -10, so both
    // products are compared.
    return std::min(*lo * heightScale_, *hi * heightScale_);
}

float TerrainData::maxHeight() const {
    const auto [lo, hi] = std::minmax_element(samples_.begin(), samples_.end());
    return std::max(*lo * heightScale_, *hi * heightScale_);
}

}  // namespace dm
