/*
 * Draws many values from Random to check their bounds and spread, then reseeds it to check that
 * the same seed gives the same value.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Random.h"

namespace dm {
namespace {

TEST(Random, BoundsAndSeeding) {
    Random::InitState(42);
    std::set<int> ints;
    bool sawLow = false, sawHigh = false;
    // Each end band of the float range is 0.01 wide out of 5, so 20000 draws should hit it about
    // 40 times.
    for (int i = 0; i < 20000; ++i) {
        const int n = Random::Range(0, 5);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 5);  // the upper bound is excluded
        ints.insert(n);
        const float f = Random::Range(-2.f, 3.f);
        ASSERT_GE(f, -2.f);
        ASSERT_LE(f, 3.f);
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.f + 1e-6f);
        ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.f + 1e-6f);
        ASSERT_NEAR(glm::length(Random::rotationUniform()), 1.f, 1e-5f);
        sawLow |= f < -1.99f;
        sawHigh |= f > 2.99f;
    }
    EXPECT_EQ(ints.size(), 5u);
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(Random::Range(3, 3), 3);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(4, 2), 4);

    Random::InitState(7);
    const float a = Random::value();
    Random::InitState(7);
    EXPECT_EQ(Random::value(), a);
}

}  // namespace
}  // namespace dm
