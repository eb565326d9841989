// The orbit lowered to the waterline: when the under-water look comes and goes, and what it
// does to the picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CamScene.h"

namespace dm {
namespace {

using test::CamScene;

TEST(CamUnderWater, ComesBelowTheFirstThresholdAndGoesAboveTheSecond) {
    struct Step {
        float elevation;
        bool under;
    };
    struct Case {
        int windForce;
        std::vector<Step> path;
    };
    // The two thresholds keep the look from flickering at the waterline, so the result depends on
    // the path: in a calm sea 0.9 counts as under only because the step before went down to 0.05.
    // With wind 1 both thresholds sit about 5 degrees higher.
    const Case cases[] = {
        {0, {{0.15f, false}, {0.05f, true}, {0.9f, true}, {1.1f, false}, {-30, true}}},
        {1, {{5.1f, false}, {4.9f, true}, {5.9f, true}, {6.1f, false}, {-30, true}}},
    };
    for (const Case& c : cases) {
        CamScene s(0, c.windForce);
        s.Build();
        for (const Step& step : c.path) {
            s.ElevateTo(step.elevation);
            s.h.Frames(1);
            EXPECT_EQ(s.rig->IsUnderWater(), step.under)
                << "wind " << c.windForce << " at " << step.elevation;
        }
    }
}

TEST(CamUnderWater, NeverAfterFailureNorOnTheDesktop) {
    struct Case {
        bool isEnd, isPC;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        CamScene s;
        // isPC is set before the rig starts, but isEnd must wait until Build() has made GameDisp.
        s.gm->isPC = c.isPC;
        s.Build();
        s.disp->isEnd = c.isEnd;
        s.ElevateTo(-20);
        s.h.Frames(2);
        EXPECT_FALSE(s.rig->IsUnderWater());
        EXPECT_FALSE(s.rs.fog);
    }
}

TEST(CamUnderWater, CalmSeaLookAndBackUp) {
    CamScene s;
    s.Build();
    s.ElevateTo(-5);
    s.h.Frames(3);
    const float k = CamScene::kSun;
    const Color& f = CamScene::kFog;
    // The fog colour is dimmed by the sun at 0.5: 0.2, 0.4, 0.6 become 0.1, 0.2, 0.3. Alpha moves
    // towards 1 instead, 1 + (0.5 - 1) x 0.5 = 0.75.
    const Color water{f.r * k, f.g * k, f.b * k, 1 + (f.a - 1) * k};
    EXPECT_TRUE(s.rs.fog);
    EXPECT_FLOAT_EQ(s.rs.fogEndDistance, 250);
    EXPECT_EQ(s.rs.fogColor, water);
    EXPECT_EQ(s.cam().backgroundColor, water);
    EXPECT_EQ(s.cam().clearFlags, CameraClearFlags::SolidColor);
    EXPECT_FALSE(s.sun->gameObject().activeSelf());

    // No frame runs before the checks, so the drag itself has to end the look and restore sky and
    // sun.
    s.ElevateTo(20);
    EXPECT_FALSE(s.rig->IsUnderWater());
    EXPECT_FALSE(s.rs.fog);
    EXPECT_EQ(s.cam().clearFlags, CameraClearFlags::Skybox);
    EXPECT_TRUE(s.sun->gameObject().activeSelf());
}

TEST(CamUnderWater, WindySeaFollowsTheCameraThroughTheSurface) {
    CamScene s(0, 1);
    s.Build();
    // Without this, finding the wind silent further down would prove nothing.
    ASSERT_TRUE(s.windSound->activeSelf());
    s.ElevateTo(4.9f);  // the routine runs, but the camera is still some 30 m up
    EXPECT_TRUE(s.rs.fog);
    EXPECT_FALSE(s.windSound->activeSelf());
    s.h.Frames(1);
    // Being under water is decided by the orbit's elevation, but in a windy sea the fog and
    // backdrop follow the camera's height. So the state stays on while the picture goes back to
    // normal.
    EXPECT_TRUE(s.rig->IsUnderWater());
    EXPECT_FALSE(s.rs.fog);
    EXPECT_EQ(s.cam().clearFlags, CameraClearFlags::Skybox);
    ASSERT_GT(s.camT().position().y, 0);

    s.ElevateTo(-10);
    s.h.Frames(1);
    ASSERT_LT(s.camT().position().y, 0);
    EXPECT_TRUE(s.rs.fog);
    EXPECT_EQ(s.cam().clearFlags, CameraClearFlags::SolidColor);
    EXPECT_FALSE(s.sun->gameObject().activeSelf());
}

TEST(CamUnderWater, EndsWhenTheViewLeavesTheWaterline) {
    struct Case {
        const char* how;
        void (*leave)(CamScene&);
    };
    const Case cases[] = {
        {"bridge", [](CamScene& s) { s.rig->CamChange(); }},
        {"stop", [](CamScene& s) { s.rig->StopUnderWater(); }},
        // Recentring brings the orbit up to 15 degrees, and the next drag goes on from there.
        {"recentre", [](CamScene& s) { s.rig->CamCenterSet(); }},
    };
    for (const Case& c : cases) {
        CamScene s;
        s.Build();
        s.ElevateTo(-5);
        s.h.Frames(1);
        ASSERT_TRUE(s.rig->IsUnderWater()) << c.how;
        c.leave(s);
        // Two frames give a routine that was still alive the chance to bring the fog back.
        s.h.Frames(2);
        EXPECT_FALSE(s.rig->IsUnderWater()) << c.how;
        EXPECT_FALSE(s.rig->underWaterRoutine.IsSet()) << c.how;
        EXPECT_FALSE(s.rs.fog) << c.how;
        EXPECT_TRUE(s.sun->gameObject().activeSelf()) << c.how;
    }
    CamScene s;
    s.Build();
    s.ElevateTo(-5);
    s.rig->CamCenterSet();
    EXPECT_FLOAT_EQ(s.rig->zAngle, 15);
    // A drag adds to zAngle, so recentring has to reset that value as well as the pivot: 15 + 4 x
    // 0.25 = 16. Left at -5, the drag would end at -4 and put the camera back under water.
    s.rig->CamDrag({0, 4});
    EXPECT_NEAR(s.rig->zAngle, 16, 1e-4f);
}

}  // namespace
}  // namespace dm
