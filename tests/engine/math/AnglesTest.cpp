/*
 * Checks the conversions between Euler angles in degrees and quaternions, signed angles about an
 * axis, angle wrapping and LookRotation. Most tests turn the basis axes by a quaternion and
 * compare where they land, which fixes the sign and order conventions: yaw about up, pitch about
 * right, roll about forward. Angles that have been through a quaternion are compared by
 * DeltaAngle, since the same angle can come back a full turn away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "math/Angles.h"

namespace dm::math {
namespace {

void ExpectVecNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Two quaternions are the same rotation when they move every basis axis the same way.
void ExpectSameRotation(const Quat& a, const Quat& b, float tol = 1e-4f) {
    // Comparing moved axes rather than components lets q and -q pass as equal, since they are the
    // same rotation.
    for (const Vec3& v : {axis::right, axis::up, axis::forward}) {
        SCOPED_TRACE(testing::Message() << "axis " << v.x << "," << v.y << "," << v.z);
        ExpectVecNear(a * v, b * v, tol);
    }
}

TEST(Euler, RoundTripsOverAGrid) {
    // Pitch stays inside ±90 degrees, where yaw and roll have a single answer and can be compared
    // one by one. The other angles run past 180 and below 0 to exercise the wrapping.
    const float pitches[] = {-89.f, -80.f, -45.f, -10.f, 0.f, 0.5f, 30.f, 60.f, 85.f, 89.f};
    const float others[] = {-170.f, -90.f, -1.f, 0.f, 15.f, 90.f, 135.f, 180.f, 269.f, 359.5f};
    for (float x : pitches) {
        for (float y : others) {
            for (float z : others) {
                SCOPED_TRACE(testing::Message() << "euler " << x << "," << y << "," << z);
                const Quat q = FromEuler(x, y, z);
                const Vec3 e = ToEuler(q);
                for (float a : {e.x, e.y, e.z}) {
                    EXPECT_GE(a, 0.f);
                    EXPECT_LT(a, 360.f);
                }
                EXPECT_NEAR(DeltaAngle(e.x, x), 0.f, 0.02f);
                // ToEuler answers in [0, 360), so a yaw of -170 comes back as 190; the wrapped
                // difference is 0.
                EXPECT_NEAR(DeltaAngle(e.y, y), 0.f, 0.02f);
                EXPECT_NEAR(DeltaAngle(e.z, z), 0.f, 0.02f);
                ExpectSameRotation(FromEuler(e), q);
            }
        }
    }
}

TEST(Euler, DirectionConventions) {
    ExpectVecNear(FromEuler(0, 90, 0) * axis::forward, axis::right);  // yaw right, seen from above
    ExpectVecNear(FromEuler(0, -90, 0) * axis::forward, -axis::right);
    EXPECT_LT((FromEuler(10, 0, 0) * axis::forward).y, 0.f);  // positive pitch puts the bow down
    ExpectVecNear(FromEuler(90, 0, 0) * axis::forward, -axis::up);
    // Roll leaves the bow where it is and tips the mast toward -x.
    ExpectVecNear(FromEuler(0, 0, 90) * axis::forward, axis::forward);
    ExpectVecNear(FromEuler(0, 0, 90) * axis::up, -axis::right);
}

TEST(Euler, RollIsAppliedFirstThenPitchThenYaw) {
    // A product of quaternions acts from right to left, so the roll about forward is applied
    // first.
    const Quat composed =
        AngleAxis(40, axis::up) * AngleAxis(25, axis::right) * AngleAxis(70, axis::forward);
    ExpectSameRotation(FromEuler(25, 40, 70), composed);
}

TEST(Euler, GimbalLockStillGivesTheSameRotation) {
    // At a pitch of ±90 yaw and roll turn about the same line, so many pairs give one rotation.
    // The cases just short of 90 test the switch to that state.
    const Vec3 cases[] = {{90, 30, 40},     {-90, 30, 40},   {270, 200, 10},    {90, 0, 0},
                          {89.99f, 30, 40}, {89.9f, 30, 40}, {-89.9f, 120, -60}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
        const Quat q = FromEuler(e);
        const Vec3 back = ToEuler(q);
        EXPECT_NEAR(DeltaAngle(back.x, e.x), 0.f, 0.05f);
        // Only pitch and the whole rotation are compared, as yaw and roll may be shared out
        // differently. The tolerance is tighter than the default.
        ExpectSameRotation(FromEuler(back), q, 2e-5f);
    }
}

TEST(Euler, ReadsUnnormalisedQuaternions) {
    const Quat q = FromEuler(20, 50, 10);
    // A factor of 3 makes the products of components 9 times larger, so ToEuler has to divide the
    // length out.
    const Vec3 e = ToEuler(q * 3.f);
    EXPECT_NEAR(e.x, 20.f, 1e-3f);
    EXPECT_NEAR(e.y, 50.f, 1e-3f);
    EXPECT_NEAR(e.z, 10.f, 1e-3f);
}

TEST(SignedAngle, SignFollowsTheAxis) {
    struct Case {
        Vec3 from, to, axisDir;
        float expected;
    };
    const Case cases[] = {
        {axis::forward, axis::right, axis::up, 90.f},  // turning to starboard is positive
        {axis::forward, -axis::right, axis::up, -90.f},
        {axis::forward, axis::right, -axis::up, -90.f},  // flipping the axis flips the sign
        {axis::forward, -axis::up, axis::right, 90.f},   // pitching down about +x is positive
        {axis::forward, axis::forward, axis::up, 0.f},
        {axis::forward, Vec3{1, 0, 1}, axis::up, 45.f},
        {Vec3{0, 0, 5}, Vec3{-2, 0, 0}, axis::up, -90.f},  // lengths do not matter
        {axis::forward, Vec3{0, 0, 0}, axis::up, 0.f},     // no direction: no angle
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SignedAngle(c.from, c.to, c.axisDir), c.expected, 1e-3f);
    // For opposite vectors the cross product is zero and gives no sign, so either 180 or -180 will
    // do.
    EXPECT_NEAR(std::abs(SignedAngle(axis::forward, -axis::forward, axis::up)), 180.f, 1e-3f);
}

TEST(SignedAngle, AgreesWithYaw) {
    // The yaws stay inside ±180, the range of a signed angle; 190 would come back as -170.
    for (float yaw : {-170.f, -90.f, -30.f, 5.f, 60.f, 120.f, 179.f}) {
        const Vec3 heading = FromEuler(0, yaw, 0) * axis::forward;
        EXPECT_NEAR(SignedAngle(axis::forward, heading, axis::up), yaw, 1e-3f) << yaw;
    }
}

TEST(AngleWrap, Repeat360AndDeltaAngle) {
    struct Case {
        float in, repeat;
    };
    // Whole turns are added or removed: 725 - 720 = 5 and -90 + 360 = 270.
    const Case wraps[] = {{0, 0}, {360, 0}, {-90, 270}, {725, 5}, {-720, 0}, {359.5f, 359.5f}};
    for (const Case& c : wraps)
        EXPECT_NEAR(Repeat360(c.in), c.repeat, 1e-4f) << c.in;
    // In float, -1e-6 + 360 rounds to exactly 360, which is outside the range, so a plain wrap is
    // not enough.
    const float tiny = Repeat360(-1e-6f);
    EXPECT_GE(tiny, 0.f);
    EXPECT_LT(tiny, 360.f);

    // The short way from 350 to 10 crosses zero and is +20. A half turn from 0 to 180 is expected
    // as +180, not -180.
    EXPECT_NEAR(DeltaAngle(350, 10), 20.f, 1e-4f);
    EXPECT_NEAR(DeltaAngle(10, 350), -20.f, 1e-4f);
    EXPECT_NEAR(DeltaAngle(0, 180), 180.f, 1e-4f);
    EXPECT_NEAR(DeltaAngle(-720, 90), 90.f, 1e-4f);
}

TEST(LookRotation, PointsForwardAlongTheGivenDirection) {
    // Straight up and straight down are parallel to the up axis, so crossing the two gives no
    // sideways direction and another must be chosen. Vectors such as (1, 2, 3) show that the
    // length need not be 1.
    const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {0, 1, 0}, {0, -1, 0}};
    for (const Vec3& d : dirs) {
        SCOPED_TRACE(testing::Message() << "dir " << d.x << "," << d.y << "," << d.z);
        const Quat q = LookRotation(d);
        ExpectVecNear(q * axis::forward, glm::normalize(d));
        EXPECT_NEAR(std::abs(glm::dot(q * axis::up, q * axis::forward)), 0.f, 1e-5f);
    }
    ExpectSameRotation(LookRotation(axis::right), FromEuler(0, 90, 0));
    // Level directions keep the mast upright.
    EXPECT_NEAR((LookRotation(Vec3{-3, 0, 1}) * axis::up).y, 1.f, 1e-5f);
}

}  // namespace
}  // namespace dm::math
