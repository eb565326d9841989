// The view button's cycle, where each view puts the camera, the search lights the wings carry
// and the recentre button.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CamScene.h"
#include "math/Angles.h"
#include "render/MeshRenderer.h"

namespace dm {
namespace {

using test::CamScene;
using test::Signed;

// Ships 0 to 2 have five views and later ones four. The loop goes once round, the last change
// wrapping to view 0, and the room, day cycle and indicator must agree at each stop. On a
// four-view ship that means the room never shows.
TEST(CamViews, EngineRoomOnlyOnTheFirstThreeShips) {
    struct Case {
        int shipInd;
        int views;
    };
    for (const Case c : {Case{0, 5}, Case{2, 5}, Case{3, 4}, Case{6, 4}}) {
        CamScene s(c.shipInd);
        s.Build();
        const std::string at = "ship " + std::to_string(c.shipInd);
        EXPECT_EQ(s.rig->camNum, c.views) << at;
        for (int i = 1; i <= c.views; ++i) {
            s.rig->CamChange();
            EXPECT_EQ(s.rig->camID, i % c.views) << at;
            EXPECT_EQ(s.engineRoom->activeSelf(), s.rig->camID == CamMgr::kEngineRoomView) << at;
            EXPECT_EQ(s.day->isEngineRoom, s.rig->camID == CamMgr::kEngineRoomView) << at;
            EXPECT_EQ(s.indicator->isEngineRoom, s.rig->camID == CamMgr::kEngineRoomView) << at;
        }
    }
}

TEST(CamViews, EachViewHoldsTheCameraWhereItLooksFrom) {
    CamScene s(6);  // the ship with the tight wing cab
    s.Build();
    struct Case {
        int view;
        const Transform* holder;
        float fov, nearClip;
    };
    Transform& hull = s.ship->transform();
    // Listed in the order of the cycle, because each pass makes just one view change; reordering
    // the rows breaks the test. The orbit comes last, as the wrap back to view 0.
    const Case cases[] = {
        {CamMgr::kBridgeView, &s.ship->insideCamMountObject->transform(), 30, 0.5f},
        {CamMgr::kStbdWingView, &hull, 30, 0.1f},
        {CamMgr::kPortWingView, &hull, 30, 0.1f},
        {CamMgr::kOrbitView, &s.arm(), 60, 5},
    };
    for (const Case& c : cases) {
        s.rig->CamChange();
        ASSERT_EQ(s.rig->camID, c.view);
        EXPECT_EQ(s.camT().parent(), c.holder) << c.view;
        EXPECT_FLOAT_EQ(s.cam().fieldOfView, c.fov) << c.view;
        EXPECT_FLOAT_EQ(s.cam().nearClipPlane, c.nearClip) << c.view;
    }
}

TEST(CamViews, EngineRoomViewLightsTheRoom) {
    CamScene s;
    s.Build();
    s.ViewTo(CamMgr::kEngineRoomView);
    EXPECT_EQ(s.camT().parent(), s.rig->camMount[2].get());
    EXPECT_EQ(s.camT().position(), s.engineRoom->transform().position());
    EXPECT_FLOAT_EQ(s.cam().fieldOfView, 60);
    EXPECT_TRUE(s.day->isEngineRoom);
    // The room's ambient light is built from the day cycle's own two factors, so the check follows
    // them if they are retuned.
    EXPECT_FLOAT_EQ(s.rs.ambientIntensity, s.day->underWaterK * s.day->ambientK);
    EXPECT_FLOAT_EQ(s.rs.reflectionIntensity, 0.8f);
    s.rig->CamChange();
    EXPECT_FALSE(s.day->isEngineRoom);
    EXPECT_FALSE(s.engineRoom->activeSelf());
}

TEST(CamViews, SearchLightsSitOnTheWingsAndShineWhereTheWingViewLooks) {
    struct Case {
        float mountZ;
        bool onStern;
    };
    // The mount passes from the hull to the stern part somewhere between 49 and 51 m aft, about
    // half the targetLenght of 100 that the scene gives the ship.
    for (const Case c : {Case{10, false}, Case{-49, false}, Case{-51, true}}) {
        CamScene s;
        s.Build([&](CamMgr&) {});
        // The first frame has already run, so the lights must be mounted again to take up the
        // moved wing.
        s.wingMount->localPosition.z = c.mountZ;
        s.rig->MountSearchLights();
        const Transform* carrier = c.onStern ? s.ship->propRudders.get() : &s.ship->transform();
        const std::string at = std::to_string(c.mountZ);
        Transform& r = s.rig->spotLightR->transform();
        Transform& l = s.rig->spotLightL->transform();
        const Vec3 mount = s.wingMount->position();
        EXPECT_EQ(r.parent(), carrier) << at;
        EXPECT_EQ(l.parent(), carrier) << at;
        EXPECT_NEAR(glm::distance(r.position(), mount), 0, 1e-4f) << at;
        // The port light is the starboard mount mirrored across the centreline: x changes sign,
        // height and z stay.
        EXPECT_NEAR(glm::distance(l.position(), Vec3(-mount.x, mount.y, mount.z)), 0, 1e-4f) << at;

        // The starboard wing carries its light; the next view leaves it shining that way.
        s.ViewTo(CamMgr::kStbdWingView);
        EXPECT_EQ(s.camT().parent(), carrier) << at;
        EXPECT_NEAR(glm::distance(s.camT().position(), mount), 0, 1e-4f) << at;
        // Hanging the light on the camera is what makes it shine where the wing view looks.
        EXPECT_EQ(r.parent(), &s.camT()) << at;
        s.rig->CamDrag({120, 0});  // 60 degrees to starboard
        s.rig->CamChange();
        // Leaving the view hands the light back to its carrier at the mount, with its world
        // direction kept: 120 units x 0.5 = 60 degrees. The port light is on the camera by then,
        // since the port wing is the next view.
        EXPECT_EQ(r.parent(), carrier) << at;
        EXPECT_NEAR(glm::distance(r.position(), mount), 0, 1e-4f) << at;
        EXPECT_NEAR(Signed(r.eulerAngles().y), 60, 1e-3f) << at;
        EXPECT_EQ(l.parent(), &s.camT()) << at;
    }
}

TEST(CamViews, RecentreButtonShowsOnlyForAMovedView) {
    CamScene s;
    s.Build();
    EXPECT_FALSE(s.RecentreShown());
    // Around the cycle untouched: nothing to recentre.
    for (int i = 0; i < s.rig->camNum; ++i) {
        s.rig->CamChange();
        EXPECT_FALSE(s.RecentreShown()) << s.rig->camID;
    }
    // Moved, left and come back to: the button is there again, until recentred.
    struct Case {
        int view;
        Vec2 drag;
    };
    // The moves are small on purpose, such as 2 degrees of orbit or half a metre of walking, and
    // the bridge is tried by walk and by turn because either one alone must show the button.
    const Case cases[] = {{CamMgr::kOrbitView, {8, 0}},
                          {CamMgr::kBridgeView, {0, 10}},
                          {CamMgr::kBridgeView, {3, 0}},
                          {CamMgr::kStbdWingView, {0, 4}},
                          {CamMgr::kPortWingView, {-4, 0}}};
    for (const Case& c : cases) {
        CamScene m;
        m.Build();
        m.ViewTo(c.view);
        m.rig->CamDrag(c.drag);
        EXPECT_TRUE(m.RecentreShown()) << c.view;
        // Each view keeps its own look while another is shown, so the button has to be worked out
        // anew on every change and not just carried over.
        m.rig->CamChange();
        m.ViewTo(c.view);
        EXPECT_TRUE(m.RecentreShown()) << c.view;
        m.rig->CamCenterSet();
        EXPECT_FALSE(m.RecentreShown()) << c.view;
        m.rig->CamChange();
        m.ViewTo(c.view);
        EXPECT_FALSE(m.RecentreShown()) << c.view;
    }
}

TEST(CamViews, TheOrbitOpensCloseEnoughToFrameTheShip) {
    CamScene s;
    s.Build();
    // Nearer than the far home of 300 m the old start had, never inside the hull's envelope.
    const float opening = s.arm().localPosition.x;
    EXPECT_LT(opening, 300);
    // The envelope sets the nearest distance allowed, and the opening must respect it from the
    // start.
    EXPECT_GE(opening, s.rig->camBorderDist);
    EXPECT_EQ(s.arm().localPosition, s.rig->orbitHomeArm);
    EXPECT_FLOAT_EQ(s.arm().localPosition.y, 5);
}

TEST(CamViews, RecentrePutsEachViewHome) {
    CamScene s;
    s.Build();
    // This takes the orbit to yaw 115 and elevation 40, and the zoom moves the arm, so recentring
    // has all three to undo.
    s.rig->CamDrag({100, 100});
    s.rig->ZoomPC(1.2f);
    s.rig->CamCenterSet();
    EXPECT_NEAR(s.pivot().localEulerAngles().y, 90, 1e-3f);
    EXPECT_NEAR(s.pivot().localEulerAngles().z, 15, 1e-3f);
    EXPECT_EQ(s.arm().localPosition, s.rig->orbitHomeArm);

    s.ViewTo(CamMgr::kBridgeView);
    // Turned by 40 degrees and walked 3 m, so both the stored values and the two transforms have
    // something to reset.
    s.rig->CamDrag({40, 60});
    s.rig->CamCenterSet();
    EXPECT_FLOAT_EQ(s.rig->camAngle, 0);
    EXPECT_FLOAT_EQ(s.rig->camBridgePos, 0);
    EXPECT_EQ(s.rig->camBase[1]->localPosition, Vec3(0, 0, 0));
    EXPECT_NEAR(Signed(s.rig->camMount[1]->localEulerAngles().y), 0, 1e-4f);

    s.ViewTo(CamMgr::kPortWingView);
    // The look goes to pitch 0 and yaw -20; recentring must restore the stored look and also turn
    // the camera itself.
    s.rig->CamDrag({-40, 20});
    s.rig->CamCenterSet();
    EXPECT_EQ(s.rig->wingLCam, s.rig->wingLookHome);
    EXPECT_NEAR(std::abs(glm::dot(s.camT().localRotation, math::FromEuler(s.rig->wingLookHome))), 1,
                1e-6f);
}

// Ship 3 has four views, so four changes visit each one once and end in the orbit. Material 6 is
// bronze on the bridge and black elsewhere.
TEST(CamViews, TheFourthShipsBridgeWindowsAreBronzeFromInside) {
    CamScene s(3);
    MeshRenderer& hull = s.h.world.CreateObject("Hull").AddComponent<MeshRenderer>();
    for (int i = 0; i < 8; ++i)
        hull.materials.push_back(std::make_shared<Material>());
    // The renderer is handed over before anything wakes, so the rig finds it when it starts.
    s.Build([&](CamMgr&) { s.ship->day_nightRenderer = &hull; });
    const MaterialRef windows = hull.materials[6];
    for (int i = 0; i < 4; ++i) {
        s.rig->CamChange();
        EXPECT_EQ(windows->color(),
                  s.rig->camID == CamMgr::kBridgeView ? s.gm->bronze : s.gm->black)
            << s.rig->camID;
    }
    // A neighbouring material keeps its default colour, which shows that only the window slot is
    // tinted.
    EXPECT_EQ(hull.materials[5]->color(), Color());
}

}  // namespace
}  // namespace dm
