#pragma once
// Smooth pseudo-random field for waves, wind gusts and terrain detail.

namespace dm::math {

// 2-D gradient noise in [0, 1]. The same (x, y) gives the same value on every run and every
// machine; the field is continuous, repeats every 256 units and is exactly 0.5 on the
// integer lattice, so sample off-integer coordinates when variation is wanted.
float PerlinNoise(float x, float y);

}  // namespace dm::math
