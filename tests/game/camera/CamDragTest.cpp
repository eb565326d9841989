// How far each view turns and walks under a drag, and where it stops.

#include <gtest/gtest.h>

#include <string>

#include "CamScene.h"

namespace dm {
namespace {

using test::CamScene;
using test::Signed;

// Quality has to be set before Build(), whose first frame starts the rig. The camera sits on the
// arm with no offset of its own, so moving the arm is what moves the camera.
TEST(CamStart, FarClipByQualityAndElevationFromThePivot) {
    struct Case {
        int quality;
        float farClip;
    };
    for (const Case c : {Case{0, 1500}, Case{1, 3250}, Case{2, 5000}}) {
        CamScene s;
        s.gm->quality = c.quality;
        s.Build();
        EXPECT_FLOAT_EQ(s.cam().farClipPlane, c.farClip) << c.quality;
        EXPECT_NEAR(s.rig->zAngle, 15, 1e-4f);
        EXPECT_EQ(s.camT().parent(), &s.arm());
        EXPECT_EQ(s.camT().localPosition, Vec3(0, 0, 0));
    }
}

TEST(CamDrag, OrbitElevationStopsStraightUpAndDown) {
    struct Case {
        float dy, elevation;
    };
    // A drag unit is a quarter of a degree, added to the opening 15: 100 gives 15 + 25 = 40 and
    // -40 gives 5. 1000 would give 265 and is held at 90.
    const Case cases[] = {{100, 40}, {1000, 90}, {-40, 5}, {-1000, -90}};
    for (const Case& c : cases) {
        CamScene s(0, 1);  // a windy sea: 5 degrees stays above water
        s.Build();
        s.rig->CamDrag({0, c.dy});
        const std::string at = std::to_string(c.dy);
        EXPECT_NEAR(s.rig->zAngle, c.elevation, 1e-4f) << at;
        // Euler angles read back in [0, 360), so -90 comes back as 270 and needs Signed() before
        // comparing.
        EXPECT_NEAR(Signed(s.pivot().localEulerAngles().z), c.elevation, 1e-3f) << at;
        EXPECT_NEAR(s.pivot().localEulerAngles().y, 90, 1e-3f) << at;
        EXPECT_TRUE(s.RecentreShown()) << at;
    }
}

TEST(CamDrag, OrbitTurnsAboutTheVerticalAndKeepsItsElevation) {
    CamScene s;
    s.Build();
    const float opening = s.arm().localPosition.x;
    s.rig->CamDrag({40, 0});
    EXPECT_NEAR(s.pivot().localEulerAngles().y, 100, 1e-3f);
    EXPECT_NEAR(Signed(s.pivot().localEulerAngles().z), 15, 1e-3f);
    // The camera sits on the arm, out along the pivot's x, above the water.
    const Vec3 fromShip = s.camT().position();
    // Turning the pivot keeps the arm's length, so the distance from the ship is still that of the
    // arm's offset: the opening along x and 5 up.
    EXPECT_NEAR(glm::length(fromShip), glm::length(Vec2(opening, 5)), 0.1f);
    EXPECT_GT(fromShip.y, 0);
}

TEST(CamDrag, ArrowKeysDragEachViewItsWay) {
    // Left turns the orbit one way and the views from the ship the other.
    CamScene s;
    s.Build();
    CamInput left;
    left.keyLeft = true;
    s.rig->InputStep(left);
    // One key step acts like a drag of 5 units: 5 x 0.25 = 1.25 degrees on from 90.
    EXPECT_NEAR(s.pivot().localEulerAngles().y, 91.25f, 1e-3f);
    s.ViewTo(CamMgr::kBridgeView);
    s.rig->InputStep(left);
    EXPECT_FLOAT_EQ(s.rig->camAngle, -5);
    CamInput up;
    up.keyUp = true;
    s.rig->InputStep(up);
    // The same 5 units walk 5 x 0.05 = 0.25 m.
    EXPECT_FLOAT_EQ(s.rig->camBridgePos, 0.25f);
}

TEST(CamDrag, BridgeWalksWithinTheBridgeWidthAndTurnsUpToAbeam) {
    struct Case {
        Vec2 delta;
        float yaw, walk;
    };
    const float w = CamScene::kBridgeWidth;
    // On the bridge a unit turns one degree and walks 0.05 m, each axis held to its own limit: 100
    // walks 5 m, while 1000 would walk 50 and stops at the bridge width of 12.
    const Case cases[] = {{{30, 0}, 30, 0},     {{500, 0}, 90, 0}, {{-500, 0}, -90, 0},
                          {{0, 100}, 0, 5},     {{0, 1000}, 0, w}, {{0, -1000}, 0, -w},
                          {{-20, -60}, -20, -3}};
    for (const Case& c : cases) {
        CamScene s;
        s.Build();
        s.ViewTo(CamMgr::kBridgeView);
        s.rig->CamDrag(c.delta);
        const std::string at = std::to_string(c.delta.x) + "," + std::to_string(c.delta.y);
        EXPECT_NEAR(s.rig->camAngle, c.yaw, 1e-4f) << at;
        EXPECT_NEAR(s.rig->camBridgePos, c.walk, 1e-4f) << at;
        // The turn goes to the mount and the walk to the base that carries it, so the two never
        // mix in one transform.
        EXPECT_NEAR(Signed(s.rig->camMount[1]->localEulerAngles().y), c.yaw, 1e-3f) << at;
        EXPECT_NEAR(s.rig->camBase[1]->localPosition.x, c.walk, 1e-4f) << at;
        EXPECT_TRUE(s.RecentreShown()) << at;
    }
}

TEST(CamDrag, WingsLookOutboardOnly) {
    struct Case {
        int view;
        Vec2 delta;
        float pitch, yaw;
    };
    // A unit is half a degree here, and dragging up lowers the pitch: 60 up gives 10 - 30 = -20.
    // Pitch is held within 45 either way; yaw runs from 0 to 180 to starboard and from 0 to -180
    // to port, so a drag inboard stops at 0.
    const Case cases[] = {
        // From the scene's home look, tipped 10 degrees down.
        {CamMgr::kStbdWingView, {100, 0}, 10, 50},     {CamMgr::kStbdWingView, {1000, 0}, 10, 180},
        {CamMgr::kStbdWingView, {-1000, 0}, 10, 0},    {CamMgr::kStbdWingView, {0, 60}, -20, 0},
        {CamMgr::kStbdWingView, {0, 1000}, -45, 0},    {CamMgr::kStbdWingView, {0, -1000}, 45, 0},
        {CamMgr::kPortWingView, {-100, 0}, 10, -50},   {CamMgr::kPortWingView, {1000, 0}, 10, 0},
        {CamMgr::kPortWingView, {-1000, 0}, 10, -180}, {CamMgr::kPortWingView, {0, -60}, 40, 0},
    };
    for (const Case& c : cases) {
        CamScene s;
        s.Build();
        s.ViewTo(c.view);
        s.rig->CamDrag(c.delta);
        const std::string at = std::to_string(c.view) + ":" + std::to_string(c.delta.x) + "," +
                               std::to_string(c.delta.y);
        const Vec3 look = c.view == CamMgr::kStbdWingView ? s.rig->wingRCam : s.rig->wingLCam;
        EXPECT_NEAR(look.x, c.pitch, 1e-4f) << at;
        EXPECT_NEAR(look.y, c.yaw, 1e-4f) << at;
        // The camera takes the look; 180 and -180 read back the same.
        const Quat want = math::FromEuler(look);
        // A quaternion and its negative are the same rotation, so only the size of the dot product
        // counts.
        EXPECT_NEAR(std::abs(glm::dot(s.camT().localRotation, want)), 1, 1e-5f) << at;
        EXPECT_TRUE(s.RecentreShown()) << at;
    }
}

TEST(CamDrag, EngineRoomTurnsItsPivotOnly) {
    CamScene s;
    s.Build();
    s.ViewTo(CamMgr::kEngineRoomView);
    s.rig->CamDrag({80, 300});
    // 80 units at a quarter degree turn the room by 20; the 300 vertical units do nothing, and
    // this view never offers the recentre button.
    EXPECT_NEAR(s.rig->camBase[2]->localEulerAngles().y, 20, 1e-3f);
    EXPECT_NEAR(s.rig->camBase[2]->localEulerAngles().x, 0, 1e-3f);
    EXPECT_FALSE(s.RecentreShown());
}

}  // namespace
}  // namespace dm
