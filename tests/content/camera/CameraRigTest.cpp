// The rig as the scene builds it, driven the way the player drives it: the pointer and the
// fingers on the view area, the keys, and the two camera buttons.

#include <gtest/gtest.h>

#include "game/camera/CamScene.h"
#include "input/Input.h"
#include "ui/EventSystem.h"
#include "ui/WindowSpace.h"

namespace dm {
namespace {

struct PlayedRig : ::testing::Test {
    test::CamScene s{0, 1};
    ui::EventSystem events{s.h.world};
    Input input{s.h.world};

    void SetUp() override { s.Build(); }

    // The window point over a widget's centre.
    Vec2 Over(GameObject& widget) const {
        const Vec2 screen = widget.GetComponent<ui::Rect>()->ScreenBounds().center();
        return ui::ScreenToWindow(screen, input.windowSize());
    }
    void Tap(GameObject& widget) {
        input.PointerDown(Input::kMousePointer, Over(widget));
        input.PointerUp(Input::kMousePointer, Over(widget));
        s.h.Frames(1);
    }
};

TEST_F(PlayedRig, DragOnTheSeaTurnsAndRaisesTheOrbit) {
    input.PointerDown(Input::kMousePointer, {640, 360});
    input.PointerMove(Input::kMousePointer, {680, 360});  // 40 px right
    input.PointerMove(Input::kMousePointer, {680, 320});  // 40 px up the screen
    input.PointerUp(Input::kMousePointer, {680, 320});
    s.h.Frames(1);
    EXPECT_NEAR(s.pivot().localEulerAngles().y, 100, 1e-3f);
    EXPECT_NEAR(s.rig->zAngle, 25, 1e-4f);
    EXPECT_TRUE(s.RecentreShown());
}

TEST_F(PlayedRig, TwoFingersOnTheSeaPinchTheOrbitCloser) {
    s.arm().localPosition.x = 300;  // round figures for the ratio
    input.PointerDown(1, {540, 360});
    input.PointerDown(2, {740, 360});
    s.h.Frames(1);
    input.PointerMove(1, {440, 360});
    input.PointerMove(2, {840, 360});
    s.h.Frames(1);
    EXPECT_NEAR(s.arm().localPosition.x, 150, 1e-3f);
    // Each finger also drags; spread evenly they turn the orbit not at all.
    EXPECT_NEAR(s.pivot().localEulerAngles().y, 90, 1e-3f);
}

TEST_F(PlayedRig, AFingerOnTheHudIsNoPartOfAPinch) {
    const float opening = s.arm().localPosition.x;
    input.PointerDown(1, {540, 360});
    input.PointerDown(2, Over(*s.rig->camButton));
    s.h.Frames(1);
    input.PointerMove(1, {440, 360});
    s.h.Frames(1);
    EXPECT_FLOAT_EQ(s.arm().localPosition.x, opening);
}

TEST_F(PlayedRig, KeysReachTheRig) {
    s.arm().localPosition.x = 300;  // round figures for the steps
    input.Press(Key::W);
    s.h.Frames(2);
    EXPECT_NEAR(s.arm().localPosition.x, 300 * 1.05f * 1.05f, 1e-2f);
    input.Release(Key::W);
    input.Scroll(-1);  // wheel down: one step out
    s.h.Frames(1);
    input.EndFrame();
    s.h.Frames(1);
    EXPECT_NEAR(s.arm().localPosition.x, 300 * 1.05f * 1.05f * 0.95f, 1e-2f);
    input.Press(Key::Up);
    s.h.Frames(1);
    EXPECT_NEAR(s.rig->zAngle, 16.25f, 1e-4f);
}

TEST_F(PlayedRig, ButtonsChangeAndRecentreTheView) {
    EXPECT_FALSE(s.rig->camCenterButton->activeSelf());
    s.rig->CamDrag({20, 0});
    ASSERT_TRUE(s.rig->camCenterButton->activeSelf());
    Tap(*s.rig->camCenterButton);
    EXPECT_NEAR(s.pivot().localEulerAngles().y, 90, 1e-3f);
    EXPECT_FALSE(s.rig->camCenterButton->activeSelf());
    Tap(*s.rig->camButton);
    EXPECT_EQ(s.rig->camID, CamMgr::kBridgeView);
}

TEST_F(PlayedRig, ViewButtonIsTheOneThePodShipsMove) {
    EXPECT_EQ(s.disp->movedButton.get(), s.rig->camButton->GetComponent<ui::Rect>());
}

}  // namespace
}  // namespace dm
