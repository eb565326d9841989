#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "math/Noise.h"

namespace dm::math {
namespace {

// Even spread over a wide window, negative coordinates included, never on the lattice.
float SampleCoord(int i, int n, float lo, float hi) {
    return lo + (hi - lo) * (static_cast<float>(i) + 0.37f) / static_cast<float>(n);
}

TEST(PerlinNoise, StaysInRangeAndActuallyVaries) {
    constexpr int n = 300;
    float lo = 1.f, hi = 0.f;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const float v =
                PerlinNoise(SampleCoord(i, n, -40.f, 60.f), SampleCoord(j, n, -75.f, 25.f));
            ASSERT_GE(v, 0.f);
            ASSERT_LE(v, 1.f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
        }
    }
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    EXPECT_NEAR(sum / (n * n), 0.5, 0.05);  // centred on one half
}

TEST(PerlinNoise, HalfOnTheLattice) {
    for (int x = -300; x <= 300; x += 7) {
        for (int y = -20; y <= 20; ++y) {
            ASSERT_FLOAT_EQ(PerlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.5f)
                << x << "," << y;
        }
    }
}

TEST(PerlinNoise, DeterministicAndPeriodic) {
    EXPECT_EQ(PerlinNoise(3.7f, -1.2f), PerlinNoise(3.7f, -1.2f));
    EXPECT_NE(PerlinNoise(3.7f, -1.2f), PerlinNoise(-1.2f, 3.7f));  // not symmetric in x, y
    EXPECT_NEAR(PerlinNoise(3.25f, 1.5f), PerlinNoise(3.25f + 256.f, 1.5f - 512.f), 1e-4f);
    EXPECT_FLOAT_EQ(PerlinNoise(NAN, 1.f), 0.5f);
    const float huge = PerlinNoise(3e9f, -3e9f);
    EXPECT_GE(huge, 0.f);
    EXPECT_LE(huge, 1.f);
}

TEST(PerlinNoise, TheGridGivesEveryPointsValueToTheBit) {
    // Inside cells, on the lattice, either side of zero and of the period, far out where the
    // int would overflow, and what cannot be hashed.
    const std::vector<float> xs = {0.f,     0.37f, -0.37f,   1.f,     -1.f,    255.99f,
                                   256.01f, -0.f,  -256.5f,  1e6f,    -3.3e5f, 3e9f,
                                   -3e9f,   NAN,   INFINITY, 12.125f, -7.75f};
    std::vector<float> ys = xs;
    for (int i = 0; i < 40; ++i)
        ys.push_back(SampleCoord(i, 40, -300.f, 300.f));
    std::vector<float> grid(xs.size() * ys.size(), -1.f);
    PerlinNoiseGrid(xs, ys, grid);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        for (std::size_t j = 0; j < ys.size(); ++j) {
            const float one = PerlinNoise(xs[i], ys[j]);
            const float fromGrid = grid[i * ys.size() + j];
            ASSERT_EQ(std::bit_cast<std::uint32_t>(fromGrid), std::bit_cast<std::uint32_t>(one))
                << xs[i] << "," << ys[j];
        }
    }
    PerlinNoiseGrid({}, ys, {});  // nothing asked, nothing written
}

TEST(PerlinNoise, ContinuousIncludingAcrossCellEdges) {
    // The slope of the field is bounded, so a tiny step can only change it a little; a cell
    // with a wrong corner or fade would jump at the edge.
    constexpr float h = 1e-3f;
    const float edges[] = {-3.f, -1.f, 0.f, 1.f, 2.f, 255.f, 256.f};
    for (float ex : edges) {
        for (float y = -2.f; y < 2.f; y += 0.13f) {
            ASSERT_NEAR(PerlinNoise(ex - h, y), PerlinNoise(ex + h, y), 0.01f) << ex << "," << y;
            ASSERT_NEAR(PerlinNoise(y, ex - h), PerlinNoise(y, ex + h), 0.01f) << y << "," << ex;
        }
    }
    for (int i = 0; i < 2000; ++i) {
        const float x = SampleCoord(i, 2000, -10.f, 10.f);
        const float y = 0.31f * x + 0.7f;
        ASSERT_NEAR(PerlinNoise(x, y), PerlinNoise(x + h, y + h), 0.01f) << x << "," << y;
    }
}

}  // namespace
}  // namespace dm::math
