#include <gtest/gtest.h>

#include "math/Curve.h"

namespace dm {
namespace {

TEST(Curve, EmptyIsZeroAndOneKeyIsConstant) {
    EXPECT_EQ(Curve{}.Evaluate(3.f), 0.f);
    const Curve c = Curve::Constant(2.5f);
    for (float t : {-100.f, 0.f, 0.5f, 1e6f})
        EXPECT_EQ(c.Evaluate(t), 2.5f) << t;
}

TEST(Curve, LinearTable) {
    const Curve c = Curve::Linear(1, 10, 3, 20);
    struct Case {
        float t, expected;
    };
    const Case cases[] = {{1, 10}, {3, 20},   {2, 15},    {1.5f, 12.5f}, {2.9f, 19.5f},
                          {0, 10}, {-50, 10}, {3.1f, 20}, {99, 20}};  // clamped outside
    for (const Case& c0 : cases)
        EXPECT_NEAR(c.Evaluate(c0.t), c0.expected, 1e-4f) << c0.t;
    EXPECT_EQ(Curve::Linear(2, 5, 2, 9).size(), 1u);  // no length: one key, no divide by zero
}

TEST(Curve, EaseInOutIsFlatAtTheEndsAndSymmetric) {
    const Curve c = Curve::EaseInOut(0, 0, 2, 1);
    EXPECT_NEAR(c.Evaluate(1), 0.5f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(0.5f), 0.15625f, 1e-6f);  // smoothstep at a quarter
    EXPECT_NEAR(c.Evaluate(0.5f) + c.Evaluate(1.5f), 1.f, 1e-6f);
    // Flat start: the first small step rises far less than a straight line would.
    EXPECT_LT(c.Evaluate(0.02f), 0.01f * 0.1f);
    EXPECT_GT(c.Evaluate(1.98f), 1.f - 0.01f * 0.1f);
}

TEST(Curve, HitsEveryKeyAndUsesTheTangents) {
    // Tangents given per unit time over segments of different lengths.
    const Curve c{{0, 0, 0, 1}, {4, 4, 1, 1}, {5, 0, 0, 0}};
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(4), 4);
    EXPECT_FLOAT_EQ(c.Evaluate(5), 0);
    // Slope 1 at both ends of a line of slope 1: the cubic is that line.
    EXPECT_NEAR(c.Evaluate(1), 1, 1e-5f);
    EXPECT_NEAR(c.Evaluate(2.5f), 2.5f, 1e-5f);
    // Second segment, hand-worked Hermite: s = 0.5, dt = 1.
    EXPECT_NEAR(c.Evaluate(4.5f), 0.5f * 4 + 0.125f * 1 + 0.5f * 0 - 0.125f * 0, 1e-5f);

    const float h = 1e-3f;
    EXPECT_NEAR((c.Evaluate(4 - h) - c.Evaluate(4 - 2 * h)) / h, 1.f, 0.01f);  // in-tangent
}

TEST(Curve, KeysAreKeptInTimeOrder) {
    Curve c;
    EXPECT_EQ(c.AddKey(2, 20), 0u);
    EXPECT_EQ(c.AddKey(0, 0), 0u);
    EXPECT_EQ(c.AddKey(1, 5), 1u);
    EXPECT_EQ(c.AddKey(3, 30), 3u);
    ASSERT_EQ(c.size(), 4u);
    for (std::size_t i = 0; i < c.size(); ++i)
        EXPECT_EQ(c.keys()[i].time, static_cast<float>(i));
    EXPECT_FLOAT_EQ(c.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 20);

    EXPECT_EQ(c.AddKey(1, 7), 1u);  // same time replaces
    EXPECT_EQ(c.size(), 4u);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 7);

    const Curve unsorted{{3, 3, 0, 0}, {1, 1, 0, 0}, {2, 2, 0, 0}, {1, 9, 0, 0}};
    ASSERT_EQ(unsorted.size(), 3u);
    EXPECT_FLOAT_EQ(unsorted.Evaluate(1), 9);  // the later duplicate wins
    EXPECT_FLOAT_EQ(unsorted.Evaluate(3), 3);
}

}  // namespace
}  // namespace dm
