// Orbit distance: the zoom keys, the wheel and the pinch, between the ship's envelope and
// the farthest distance for the elevation.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CamScene.h"

namespace dm {
namespace {

using test::CamScene;

// From astern at 10 degrees up the ray meets the envelope's end, 60 m aft, on the slant.
const float kAsternAt10 = 60 / std::cos(10 * kDeg2Rad);

void ZoomMany(CamMgr& rig, float dlt) {
    for (int i = 0; i < 200; ++i)
        rig.ZoomPC(dlt);
}

TEST(CamZoom, StopsFarByElevationAndNearAtTheEnvelope) {
    struct Case {
        float elevation;
        float farthest;
        float nearest;  // the envelope box seen from that side
    };
    // From straight above the envelope's top is 25 m up.
    const Case cases[] = {{10, 500, kAsternAt10}, {44, 500, -1}, {60, 650, -1}, {90, 950, 25}};
    for (const Case& c : cases) {
        CamScene s(0, 1);
        s.Build();
        s.ElevateTo(c.elevation);
        const std::string at = std::to_string(c.elevation);
        ZoomMany(*s.rig, 1.05f);
        EXPECT_NEAR(s.arm().localPosition.x, c.farthest, 1e-2f) << at;
        EXPECT_FLOAT_EQ(s.rig->OrbitArmMax(), c.farthest) << at;
        if (c.nearest < 0) continue;
        ZoomMany(*s.rig, 0.95f);
        EXPECT_NEAR(s.rig->camBorderDist, c.nearest, 1e-2f) << at;
        EXPECT_NEAR(s.arm().localPosition.x, c.nearest, 1e-2f) << at;
    }
}

TEST(CamZoom, BorderRayKeepsTheLastDistanceWhenItMissesTheEnvelope) {
    struct Case {
        LayerMask mask;
        float nearest;
    };
    // 65: what the rig was given with the ship (half its length and a margin).
    const Case cases[] = {{layers::Mask(CamScene::kEnvelopeLayer), kAsternAt10},
                          {layers::Mask(CamScene::kEnvelopeLayer) | layers::Mask(0), kAsternAt10},
                          {layers::Mask(3), 65},
                          {0, 65}};
    for (const Case& c : cases) {
        CamScene s(0, 1);
        s.Build([&](CamMgr& rig) { rig.outCamBorder = c.mask; });
        s.ElevateTo(10);
        ZoomMany(*s.rig, 0.95f);
        EXPECT_NEAR(s.rig->camBorderDist, c.nearest, 1e-2f) << c.mask;
        EXPECT_NEAR(s.arm().localPosition.x, c.nearest, 1e-2f) << c.mask;
    }
}

TEST(CamZoom, KeysAndWheelZoomTheOrbitOnly) {
    struct Case {
        CamInput input;
        float factor;
    };
    CamInput w, s_, up, down;
    w.keyW = true;
    s_.keyS = true;
    up.wheel = 1;
    down.wheel = -2;
    for (const Case& c : {Case{w, 1.05f}, Case{s_, 0.95f}, Case{up, 1.05f}, Case{down, 0.95f}}) {
        CamScene s(0, 1);
        s.Build();
        const float before = s.arm().localPosition.x;
        s.rig->InputStep(c.input);
        EXPECT_NEAR(s.arm().localPosition.x, before * c.factor, 1e-3f);
        // From the bridge the orbit is out of sight: the keys leave it, and the under-water
        // look never comes up there.
        s.ElevateTo(-10);
        s.ViewTo(CamMgr::kBridgeView);
        const float atBridge = s.arm().localPosition.x;
        s.rig->InputStep(c.input);
        EXPECT_FLOAT_EQ(s.arm().localPosition.x, atBridge);
        EXPECT_FALSE(s.rig->IsUnderWater());
    }
}

TEST(CamZoom, PinchFollowsTheFingersFromFrameToFrame) {
    CamScene s(0, 1);
    s.Build();
    s.arm().localPosition.x = 300;  // round figures for the ratios below
    CamInput pinch;
    pinch.touchCount = 2;
    const auto fingers = [&](float apart) {
        pinch.touch0 = {640 - apart / 2, 300};
        pinch.touch1 = {640 + apart / 2, 300};
        s.rig->InputStep(pinch);
    };
    fingers(100);  // the first frame only takes the fingers' places
    EXPECT_FLOAT_EQ(s.arm().localPosition.x, 300);
    EXPECT_TRUE(s.RecentreShown());
    fingers(200);  // spread: closer
    EXPECT_NEAR(s.arm().localPosition.x, 150, 1e-3f);
    fingers(150);  // pinched together a little: farther
    EXPECT_NEAR(s.arm().localPosition.x, 200, 1e-3f);
    fingers(0);  // both on one spot: no ratio, no jump
    EXPECT_NEAR(s.arm().localPosition.x, 200, 1e-3f);
    EXPECT_FALSE(std::isnan(s.camT().position().x));

    // One finger lifted: the next pinch starts afresh from where the fingers land.
    pinch.touchCount = 1;
    s.rig->InputStep(pinch);
    EXPECT_EQ(s.rig->f0start, Vec2(0, 0));
    EXPECT_EQ(s.rig->f1start, Vec2(0, 0));
    pinch.touchCount = 2;
    fingers(400);
    EXPECT_NEAR(s.arm().localPosition.x, 200, 1e-3f);
    fingers(200);
    EXPECT_NEAR(s.arm().localPosition.x, 400, 1e-3f);
}

TEST(CamZoom, PinchBelongsToTheOrbit) {
    CamScene s(0, 1);
    s.Build();
    const float opening = s.arm().localPosition.x;
    s.ViewTo(CamMgr::kBridgeView);
    CamInput pinch;
    pinch.touchCount = 2;
    pinch.touch0 = {100, 100};
    pinch.touch1 = {200, 100};
    s.rig->InputStep(pinch);
    pinch.touch1 = {400, 100};
    s.rig->InputStep(pinch);
    EXPECT_FLOAT_EQ(s.arm().localPosition.x, opening);
    EXPECT_EQ(s.rig->f0start, Vec2(0, 0));
}

}  // namespace
}  // namespace dm
