// The orbit's opening toward the level's goal: turned to look past the ship at it, raised
// until it stands in the upper half of the picture, the ship kept its share of the screen;
// a goal close by or astern leaves the opening from astern, and recentring comes back to it.

#include <gtest/gtest.h>

#include <cmath>

#include "CamScene.h"
#include "math/Angles.h"

namespace dm::test {
namespace {

constexpr float kAspect = 16.f / 9;

struct Opening {
    float yaw, elevation, arm;
};

Opening Frame(CamScene& s, const Vec3& goal) {
    s.rig->FrameOpeningToward(goal);
    return {s.pivot().localEulerAngles().y, Signed(s.pivot().localEulerAngles().z),
            s.arm().localPosition.x};
}

TEST(CamOpening, AGoalAheadIsShownInTheUpperHalfWithTheShipAsFramed) {
    struct Case {
        Vec3 goal;
        float bearing;  // of the goal from the bow, degrees to starboard
    };
    const Case cases[] = {{{0, 0, 1600}, 0}, {{800, 0, 1600}, 26.57f}, {{-300, 0, 900}, -18.43f}};
    for (const Case& c : cases) {
        CamScene s;
        s.Build();
        s.cam().fieldOfView = CamMgr::kOrbitFov;
        const float homeArm = s.arm().localPosition.x;
        const Opening o = Frame(s, c.goal);
        SCOPED_TRACE(c.bearing);
        EXPECT_NEAR(o.yaw, 90 + c.bearing, 0.01f);
        EXPECT_GT(o.elevation, 15);
        // Higher up, further out: the ship keeps its share of the picture's height.
        EXPECT_NEAR(
            o.arm / homeArm,
            (std::sin(glm::radians(o.elevation)) + 0.35f) / (std::sin(glm::radians(15.f)) + 0.35f),
            1e-3f);
        const Vec3 seen = s.cam().WorldToViewportPoint(c.goal, kAspect);
        EXPECT_GT(seen.z, 0);
        EXPECT_NEAR(seen.x, 0.5f, 0.01f);  // straight past the ship
        EXPECT_GT(seen.y, 0.6f);           // well above the ship, in the upper half...
        EXPECT_LT(seen.y, 0.76f);          // ...and clear of the title across the top
        EXPECT_NEAR(s.rig->orbitHomeRotation.y, o.yaw, 1e-3f);
        EXPECT_NEAR(s.rig->orbitHomeRotation.z, o.elevation, 1e-3f);
        EXPECT_NEAR(s.rig->zAngle, o.elevation, 1e-3f);

        // Recentring after a look round comes back to the opening.
        s.rig->CamDrag({200, -40});
        s.rig->ZoomPC(1.3f);
        s.rig->CamCenterSet();
        EXPECT_NEAR(s.pivot().localEulerAngles().y, o.yaw, 1e-3f);
        EXPECT_NEAR(Signed(s.pivot().localEulerAngles().z), o.elevation, 1e-3f);
        EXPECT_FLOAT_EQ(s.arm().localPosition.x, o.arm);
    }
}

TEST(CamOpening, AGoalCloseByOrAbeamOrAsternLeavesTheOpeningFromAstern) {
    const Vec3 goals[] = {{0, 0, 150}, {1500, 0, 0}, {200, 0, -1500}, {0, 0, -3000}};
    for (const Vec3& goal : goals) {
        CamScene s;
        s.Build();
        const float homeArm = s.arm().localPosition.x;
        const Opening o = Frame(s, goal);
        SCOPED_TRACE(goal.z);
        EXPECT_NEAR(o.yaw, 90, 1e-3f);
        EXPECT_NEAR(o.elevation, 15, 1e-3f);
        EXPECT_FLOAT_EQ(o.arm, homeArm);
    }
}

TEST(CamOpening, TheLevelsGoalFramesTheOpeningOnceTheLevelIsLaidOut) {
    CamScene s;
    Transform* goal = nullptr;
    s.Build([&](CamMgr&) {
        goal = &s.h.world.CreateObject("Goal").transform();
        goal->localPosition = {0, 0, 2000};
        s.indicator->target = goal;
    });
    s.h.Frames(1);
    EXPECT_GT(Signed(s.pivot().localEulerAngles().z), 15);
    EXPECT_NEAR(s.pivot().localEulerAngles().y, 90, 1e-3f);
}

}  // namespace
}  // namespace dm::test
