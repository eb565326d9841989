// Sampling the height field: bilinear between samples, the edge held outside the field.

#include <gtest/gtest.h>

#include <vector>

#include "terrain/TerrainData.h"

namespace dm {
namespace {

// 3 × 3 samples 10 m apart whose heights in metres are 0 1 2 / 3 4 5 / 6 7 8 (row z = 0 first).
TerrainData Ladder() {
    // Three samples a side make two cells, so 20 m across gives cells of 10 m. Samples are
    // fractions of the height scale: k / 10 times 10 puts sample k at k metres.
    TerrainData d(3, {20, 20}, 10);
    std::vector<float> s;
    for (int k = 0; k < 9; ++k)
        s.push_back(static_cast<float>(k) / 10);
    EXPECT_TRUE(d.SetHeights(s));
    return d;
}

struct HeightCase {
    const char* what;
    float x, z;
    float expected;
};
class Heights : public ::testing::TestWithParam<HeightCase> {};

TEST_P(Heights, AreBilinearAndClampedToTheEdge) {
    // Past an edge only the coordinate outside is held: (25, 5) reads as (20, 5), half way between
    // 2 and 5, so 3.5. Inside a cell all four corners count: (15, 15) averages 4, 5, 7 and 8 to 6.
    const HeightCase c = GetParam();
    EXPECT_NEAR(Ladder().HeightAt(c.x, c.z), c.expected, 1e-5f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Ladder, Heights,
    ::testing::Values(
        HeightCase{"origin sample", 0, 0, 0}, HeightCase{"centre sample", 10, 10, 4},
        HeightCase{"far corner sample", 20, 20, 8}, HeightCase{"half way along x", 5, 0, 0.5f},
        HeightCase{"half way along z", 0, 5, 1.5f}, HeightCase{"middle of a cell", 15, 15, 6},
        HeightCase{"quarter into a cell", 2.5f, 7.5f, 0.25f * 1 + 0.75f * 3},
        HeightCase{"before the near corner", -5, -5, 0}, HeightCase{"past the x edge", 25, 5, 3.5f},
        HeightCase{"past the z edge", 5, 30, 6.5f},
        HeightCase{"past both far edges", 1e6f, 1e6f, 8}));

TEST(TerrainData, SetsSamplesFromAFunctionOfPositionAndRejectsAWrongArray) {
    TerrainData d(5, {40, 80}, 2);  // cells of 10 m along x, 20 m along z
    d.SetHeights([](float x, float z) { return x + 100 * z; });
    // Sample (3, 2) lies at x = 3 * 10 and z = 2 * 20, and the height scale of 2 doubles what the
    // function returns there.
    EXPECT_FLOAT_EQ(d.SampleHeight(3, 2), 2 * (30 + 100 * 40));
    EXPECT_FLOAT_EQ(d.HeightAt(35, 70), 2 * (35 + 100 * 70));  // a plane is sampled exactly
    EXPECT_FLOAT_EQ(d.minHeight(), 0);
    EXPECT_FLOAT_EQ(d.maxHeight(), 2 * (40 + 100 * 80));

    // One value short of the 5 × 5 grid: the call fails and the earlier heights stay.
    EXPECT_FALSE(d.SetHeights(std::vector<float>(24, 0.f)));
    EXPECT_FLOAT_EQ(d.SampleHeight(3, 2), 2 * (30 + 100 * 40));
}

TEST(TerrainData, NormalsLeanAgainstTheSlope) {
    TerrainData d(9, {80, 80}, 1);
    // The slopes are 0.5 along x and -0.25 along z, so the normal points along (-0.5, 1, 0.25).
    // The two corner points have neighbours on one side only and must give the same slope.
    d.SetHeights([](float x, float z) { return 0.5f * x - 0.25f * z; });
    for (const Vec2 p : {Vec2{0, 0}, Vec2{33, 47}, Vec2{80, 80}}) {
        const Vec3 n = d.NormalAt(p.x, p.y);
        EXPECT_NEAR(glm::length(n - glm::normalize(Vec3(-0.5f, 1, 0.25f))), 0, 1e-5f);
    }
}

}  // namespace
}  // namespace dm
