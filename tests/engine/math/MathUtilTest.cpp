/*
 * Pins down the rounding, stepping, interpolation, wrapping and comparison helpers, mostly with
 * tables of inputs and expected results that lean towards the edges: ties, NaN, the int limits,
 * empty ranges, zero and negative steps. Results are compared exactly where a helper has to land
 * on a value, and with a tolerance where float arithmetic may leave a small error. The tests share
 * nothing but the two int limits, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include <cmath>
#include <limits>

#include "math/MathUtil.h"

namespace dm::math {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

TEST(Nearest, FloatTable) {
    struct Case {
        float x;
        int expected;
    };
    // Ties go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2. The values next to a half
    // catch rounding done by adding 0.5 and cutting off the fraction: 0.49999997f + 0.5f is
    // already 1 in float. From 2^23 up floats have no fraction bits, and 2^31 is the first float
    // past kIntMax, which has no exact float of its own.
    const Case cases[] = {
        {0.f, 0},
        {-0.f, 0},
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {-3.5f, -4},
        {0.49999997f, 0},
        {-0.49999997f, 0},
        {0.50000006f, 1},
        {-0.50000006f, -1},
        {2.4999998f, 2},
        {1.4999999f, 1},
        {0.7f, 1},
        {-0.7f, -1},
        {8388607.5f, 8388608},
        {8388609.f, 8388609},
        {-8388607.5f, -8388608},
        {1e10f, kIntMax},
        {-1e10f, kIntMin},
        {2147483648.f, kIntMax},
        {-2147483648.f, kIntMin},
        {std::numeric_limits<float>::infinity(), kIntMax},
        {-std::numeric_limits<float>::infinity(), kIntMin},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearest(c.x), c.expected) << "x = " << c.x;
}

// The inline single-precision path must round every float as the double path does: a sweep
// across the bit patterns (every sign and exponent, many mantissas), and the halves near zero.
TEST(Nearest, FloatPathAgreesWithTheDoublePath) {
    // The counter is 64 bits wide because a 32-bit one would wrap before reaching 2^32 and the
    // loop would not end. The odd stride keeps shifting the low mantissa bits, and about a million
    // patterns are tried. NaN patterns are among them, which works because the int results are
    // compared, not the floats.
    for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 4093) {
        const float x = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        ASSERT_EQ(nearest(x), nearest(static_cast<double>(x))) << "x = " << x;
    }
    for (int k = -4096; k <= 4096; ++k) {
        const float half = static_cast<float>(k) + 0.5f;
        for (float x : {std::nextafter(half, -1e9f), half, std::nextafter(half, 1e9f)})
            ASSERT_EQ(nearest(x), nearest(static_cast<double>(x))) << "x = " << x;
    }
}

TEST(Nearest, DoubleTableAtTheIntLimits) {
    struct Case {
        double x;
        int expected;
    };
    // 2147483646.5 and 2147483647.5 are both ties, but only the second goes up, to 2^31, and has
    // to be clamped.
    const Case cases[] = {
        {2.5, 2},
        {-2.5, -2},
        {0.49999999999999994, 0},  // the largest double below a half
        {2147483646.5, 2147483646},
        {2147483647.0, kIntMax},
        {2147483647.4, kIntMax},
        {2147483647.5, kIntMax},  // rounds to 2^31, one past the range
        {-2147483647.5, kIntMin},
        {-2147483648.5, kIntMin},
        {-2147483649.0, kIntMin},
        {1e300, kIntMax},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearest(c.x), c.expected) << "x = " << c.x;
}

TEST(MoveTowards, ScalarTable) {
    struct Case {
        float current, target, step, expected;
    };
    const Case cases[] = {
        {0, 10, 3, 3},   {0, -10, 3, -3},  // moves by the step in either direction
        {0, 2, 3, 2},    {0, -2, 3, -2},   // within one step: lands exactly, no overshoot
        {0, 3, 3, 3},                      // exactly one step away
        {5, 5, 1, 5},    {5, 5, 0, 5},     // already there
        {0, 10, 0, 0},                     // zero step stays
        {0, 10, -2, -2}, {0, -10, -2, 2},  // negative step backs away
        {5, 5, -2, 5},                     // no direction to back away in
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.step), c.expected)
            << c.current << " -> " << c.target << " by " << c.step;
    }
}

TEST(MoveTowards, RepeatedStepsArriveExactlyAndStay) {
    float x = 0.f;
    int steps = 0;
    // Goes 0.3, 0.6, 0.9, and then the 0.1 left is less than a step, so the fourth call returns
    // the target itself. If a step could overshoot, the exact comparison might never be met; the
    // cap of 100 makes that a failure instead of a hang.
    while (x != 1.f && steps < 100) {
        x = MoveTowards(x, 1.f, 0.3f);
        ++steps;
    }
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(MoveTowards(x, 1.f, 0.3f), 1.f);
}

TEST(MoveTowards, Vector) {
    const Vec3 from{0, 0, 0}, to{3, 4, 0};  // 5 apart
    const Vec3 one = MoveTowards(from, to, 1.f);
    EXPECT_NEAR(one.x, 0.6f, 1e-6f);
    EXPECT_NEAR(one.y, 0.8f, 1e-6f);
    EXPECT_EQ(MoveTowards(from, to, 5.f), to);
    EXPECT_EQ(MoveTowards(from, to, 50.f), to);
    // Zero distance gives no direction, and dividing by it would put NaN in the result.
    EXPECT_EQ(MoveTowards(to, to, 1.f), to);
    EXPECT_EQ(MoveTowards(to, to, -1.f), to);
    const Vec3 back = MoveTowards(from, to, -5.f);
    EXPECT_NEAR(back.x, -3.f, 1e-5f);
    EXPECT_NEAR(back.y, -4.f, 1e-5f);
}

TEST(Interpolation, Table) {
    EXPECT_FLOAT_EQ(Lerp(2, 4, 0.5f), 3);
    EXPECT_FLOAT_EQ(Lerp(2, 4, -1), 2);  // clamped
    EXPECT_FLOAT_EQ(Lerp(2, 4, 2), 4);
    EXPECT_FLOAT_EQ(LerpUnclamped(2, 4, 2), 6);
    EXPECT_FLOAT_EQ(LerpUnclamped(2, 4, -1), 0);
    EXPECT_FLOAT_EQ(InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(InverseLerp(4, 2, 3.5f), 0.25f);  // reversed range
    EXPECT_FLOAT_EQ(InverseLerp(2, 4, 9), 1);
    EXPECT_FLOAT_EQ(InverseLerp(2, 2, 2), 0);  // empty range, no division by zero
    EXPECT_FLOAT_EQ(SmoothStep(0, 10, 0.5f), 5);
    // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(SmoothStep(0, 10, 0.25f), 10 * 0.15625f);
    EXPECT_FLOAT_EQ(SmoothStep(0, 10, 2), 10);
    const Color c = Lerp(Color{0, 0, 0, 0}, Color{1, 0.5f, 0, 1}, 0.5f);
    EXPECT_EQ(c, (Color{0.5f, 0.25f, 0, 0.5f}));
}

TEST(Repeat, WrapsIntoHalfOpenRange) {
    struct Case {
        float t, length, expected;
    };
    // -4.5 in 3 rounds down to -2 whole lengths, leaving -4.5 + 6 = 1.5; a remainder that keeps
    // the sign would give -1.5.
    const Case cases[] = {
        {0, 3, 0},  {1, 3, 1},        {3, 3, 0}, {7.5f, 3, 1.5f}, {-1, 3, 2},
        {-3, 3, 0}, {-4.5f, 3, 1.5f}, {5, 0, 0}, {5, -1, 0},  // no range to wrap into
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Repeat(c.t, c.length), c.expected, 1e-5f) << c.t << " in " << c.length;
    }
    // Just below a multiple of the length must not come back as the length itself.
    const float r = Repeat(-1e-8f, 3.f);
    EXPECT_GE(r, 0.f);
    // -1e-8f + 3 rounds to exactly 3 in float, so wrapping by addition alone would break the open
    // upper end.
    EXPECT_LT(r, 3.f);
}

TEST(PingPong, BouncesBetweenEnds) {
    struct Case {
        float t, expected;
    };
    // There and back over length 2 takes 4: 6.5 leaves 2.5, which is 0.5 past the far end and
    // comes back to 1.5.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {5, 1}, {-1, 1}, {6.5f, 1.5f}};
    for (const Case& c : cases)
        EXPECT_NEAR(PingPong(c.t, 2), c.expected, 1e-5f) << c.t;
}

TEST(Approximately, RelativeWithFloorAtZero) {
    EXPECT_TRUE(Approximately(1.f, 1.f + 1e-7f));
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    // Against 0 a purely relative tolerance shrinks with the other value and would refuse even
    // 1e-7, so a fixed floor has to take over.
    EXPECT_TRUE(Approximately(0.f, 1e-7f));
    EXPECT_FALSE(Approximately(1.f, 1.001f));
    EXPECT_FALSE(Approximately(0.f, 1e-4f));
    EXPECT_FALSE(Approximately(1e6f, 1e6f + 10.f));
}

}  // namespace
}  // namespace dm::math
