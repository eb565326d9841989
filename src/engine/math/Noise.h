#pragma once
// Smooth pseudo-random field for waves, wind gusts and terrain detail.

#include <span>

namespace dm::math {

// 2-D gradient noise in [0, 1]. The same (x, y) gives the same value on every run and every
// machine; the field is continuous, repeats every 256 units and is exactly 0.5 on the
// integer lattice, so sample off-integer coordinates when variation is wanted.
float PerlinNoise(float x, float y);

// PerlinNoise(xs[i], ys[j]) for every pair, into out[i * ys.size() + j] (out holds at least
// xs.size() * ys.size()): the very same values, with each column's and row's share of the work
// done once instead of at every point - for filling a texture or a height field.
void PerlinNoiseGrid(std::span<const float> xs, std::span<const float> ys, std::span<float> out);

}  // namespace dm::math
