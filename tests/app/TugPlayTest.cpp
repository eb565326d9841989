// The tugs as a player meets them on an arrival, worked by pointer on the drawn controls.

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "game/ship/ShipNew.h"
#include "game/tug/Tug3D.h"
#include "physics/Rigidbody.h"
#include "physics/SpringJoint.h"
#include "render/LineRenderer.h"
#include "ui/Slider.h"

namespace dm::app {
namespace {

struct TugArrival : SeaLevel {
    Tug3D* blue = nullptr;
    Tug3D* yellow = nullptr;

    TugArrival() : SeaLevel({.level = 2, .traffic = 0}) {
        blue = display().tugBlue->GetComponent<Tug3D>();
        yellow = display().tugYellow->GetComponent<Tug3D>();
    }

    // The ship lying stopped 50 m off the berth, heading along the quay, well inside the call.
    void StopOffTheBerth() {
        const Transform& gate = builder().targetGate->transform();
        Rigidbody& body = *display().ship->shipRigid;
        body.SetPosition(gate.TransformPoint({-50, 0, 0}));
        body.SetRotation(Quat{1, 0, 0, 0});
        body.SetVelocity({0, 0, 0});
        body.SetAngularVelocity({0, 0, 0});
    }

    // Metres the ship lies off the quay's face, across the berth.
    float OffTheQuay() {
        const Transform& gate = builder().targetGate->transform();
        return -gate.InverseTransformPoint(ship().position()).x;
    }

    Vec2 WindowPoint(GameObject& widget, Vec2 local) {
        const ui::Rect& r = *widget.GetComponent<ui::Rect>();
        return ui::ScreenToWindow(r.LocalToScreenPoint(local), kWindow);
    }

    // A finger takes the slider's handle and pushes it to the top of its track.
    void DragToTop(ui::Slider& slider) {
        GameObject& handle = slider.handleRect->gameObject();
        const ui::Rect& track = *slider.GetComponent<ui::Rect>();
        Input& in = *Input::Of(world);
        in.PointerDown(Input::kMousePointer,
                       WindowPoint(handle, handle.GetComponent<ui::Rect>()->localRect().center()));
        Frames(1);
        in.PointerMove(Input::kMousePointer,
                       WindowPoint(slider.gameObject(), {0, track.localRect().max().y + 40}));
        Frames(1);
        in.PointerUp(Input::kMousePointer,
                     WindowPoint(slider.gameObject(), {0, track.localRect().max().y + 40}));
        Frames(1);
    }
};

TEST(TugPlay, CalledTugsRoundTheShipMakeFastAndPushItToTheQuay) {
    TugArrival s;
    ASSERT_NE(s.blue, nullptr);
    ASSERT_NE(s.yellow, nullptr);
    ui::Slider& blueSlider = *s.blue->tugSlider;
    ui::Slider& yellowSlider = *s.yellow->tugSlider;
    EXPECT_FALSE(blueSlider.gameObject().activeInHierarchy());  // waiting: nothing to work yet

    s.StopOffTheBerth();
    s.Frames(3);
    // The trigger has called them: sliders at a quarter, the side button up.
    EXPECT_TRUE(s.blue->isCalled);
    EXPECT_TRUE(s.yellow->isCalled);
    EXPECT_TRUE(blueSlider.gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(blueSlider.value(), Tug3D::kSliderStart);
    EXPECT_TRUE(s.display().sideButton->activeInHierarchy());

    for (int i = 0; i < 120 && !(s.blue->isMoored && s.yellow->isMoored); ++i)
        s.GameSeconds(1);
    ASSERT_TRUE(s.blue->isMoored);
    ASSERT_TRUE(s.yellow->isMoored);
    EXPECT_FALSE(s.display().sideButton->activeInHierarchy());
    EXPECT_FALSE(s.display().tugOffButton->activeInHierarchy());  // no release on an arrival
    // Made fast on the working side, away from the quay.
    for (const Tug3D* tug : {s.blue, s.yellow}) {
        const Vec3 at =
            s.builder().targetGate->transform().InverseTransformPoint(tug->transform().position());
        EXPECT_LT(at.x, -50) << (tug->isMaster ? "blue" : "yellow");
    }
    // The blue tug works at the bow, the yellow at the stern.
    const Transform& hull = s.ship();
    EXPECT_GT(hull.InverseTransformPoint(s.blue->transform().position()).z, 0);
    EXPECT_LT(hull.InverseTransformPoint(s.yellow->transform().position()).z, 0);

    // The cable hangs from the tug's bitt to the cable point at the ship's side.
    for (const Tug3D* tug : {s.blue, s.yellow}) {
        ASSERT_TRUE(tug->tugCable->activeSelf());
        const LineRenderer& cable = *tug->tugCable->GetComponent<LineRenderer>();
        ASSERT_GE(cable.positions.size(), 3u);
        ExpectNear(cable.positions.back(), tug->cableEnd->position(), 0.01f);
        ExpectNear(cable.positions.front(), tug->springBase->transform().position(), 0.01f);
        // It sags: every point between the ends hangs below the straight line.
        const std::size_t n = cable.positions.size();
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            const Vec3 straight = glm::mix(cable.positions.front(), cable.positions.back(), t);
            EXPECT_LT(cable.positions[i].y, straight.y) << i;
        }
        // The cable point has moved to the working side of the hull.
        EXPECT_LT(tug->cableEnd->localPosition.x * tug->isPort, 0);
    }
    // LOCK: the yellow slider follows the blue one.
    s.Tap("TugLock");
    EXPECT_TRUE(s.blue->isLock);
    EXPECT_TRUE(s.blue->lockImage->activeSelf());
    yellowSlider.SetValue(0);  // the player's own setting of the yellow one
    s.DragToTop(blueSlider);
    EXPECT_FLOAT_EQ(blueSlider.value(), blueSlider.maxValue());
    EXPECT_FLOAT_EQ(yellowSlider.value(), blueSlider.value());

    // Both at full push: the stopped ship goes sideways to the quay.
    Rigidbody& body = *s.display().ship->shipRigid;
    body.SetVelocity({0, 0, 0});
    const float before = s.OffTheQuay();
    s.GameSeconds(30);
    EXPECT_LT(s.OffTheQuay(), before - 10);
    // Sideways, not ahead: the heading holds.
    EXPECT_LT(std::abs(glm::dot(body.velocity(), hull.forward())), 0.3f);
}

// Sailed in on the drawn telegraph, the ship calls the tugs as it nears the berth, and they
// catch it up and make fast while it still makes way.
TEST(TugPlay, WhenTheShipBreaksTheSternTugsLineGoesWithTheStern) {
    TugArrival s;
    s.StopOffTheBerth();
    for (int i = 0; i < 120 && !(s.blue->isMoored && s.yellow->isMoored); ++i)
        s.GameSeconds(1);
    ASSERT_TRUE(s.yellow->isMoored);
    ShipNew& ship = *s.display().ship;
    ASSERT_TRUE(ship.sternRigid);
    const Vec3 lineEnd = s.yellow->cableEnd->position();
    ship.StartRoutine(ship.SplitRoutine());
    s.Frames(2);
    Rigidbody& stern = *ship.sternRigid;
    ASSERT_TRUE(s.yellow->springJoint);
    EXPECT_EQ(s.yellow->springJoint->connectedBody(), &stern);
    EXPECT_EQ(s.yellow->cableEnd->parent(), &stern.transform());
    ExpectNear(s.yellow->cableEnd->position(), lineEnd, 0.5f);
    // The bow tug stays with the bow.
    EXPECT_EQ(s.blue->springJoint->connectedBody(), ship.shipRigid.get());
}

TEST(TugPlay, ASailedInShipIsMetAndMadeFastUnderWay) {
    TugArrival s;
    s.Tap("Ahead0");
    s.Tap("Ahead0");  // half ahead
    for (int i = 0; i < 400 && !s.blue->isCalled; ++i)
        s.GameSeconds(1);
    ASSERT_TRUE(s.blue->isCalled);
    EXPECT_TRUE(s.yellow->isCalled);
    const Transform& gate = s.builder().targetGate->transform();
    // The far call, with the level's wind: the bow within 550 m of the berth.
    const float halfLength = s.display().ship->targetLenght / 2;
    EXPECT_LT(glm::distance(s.ship().position(), gate.position()) - halfLength, 550);
    for (int i = 0; i < 300 && !(s.blue->isMoored && s.yellow->isMoored); ++i)
        s.GameSeconds(1);
    EXPECT_TRUE(s.blue->isMoored);
    EXPECT_TRUE(s.yellow->isMoored);
    EXPECT_GT(s.display().v, 0.3f);
}

TEST(TugPlay, WithoutTheLockTheSlidersGoTheirOwnWay) {
    TugArrival s;
    s.StopOffTheBerth();
    s.Frames(3);
    ui::Slider& blueSlider = *s.blue->tugSlider;
    ui::Slider& yellowSlider = *s.yellow->tugSlider;
    s.DragToTop(blueSlider);
    EXPECT_FLOAT_EQ(blueSlider.value(), blueSlider.maxValue());
    EXPECT_FLOAT_EQ(yellowSlider.value(), Tug3D::kSliderStart);
    // The lock is the master's: the yellow slider moved alone leaves the blue one.
    s.Tap("TugLock");
    EXPECT_FLOAT_EQ(yellowSlider.value(), blueSlider.value());
    s.DragToTop(yellowSlider);
    yellowSlider.SetValue(-0.5f);
    EXPECT_FLOAT_EQ(blueSlider.value(), blueSlider.maxValue());
    // The bars show each setting: green up for a push, red for a pull.
    EXPECT_FLOAT_EQ(s.blue->sliderGreen->sizeDelta.y, Tug3D::kBarLength);
    EXPECT_FLOAT_EQ(s.yellow->sliderRed->sizeDelta.y, 0.5f * Tug3D::kBarLength);
}

}  // namespace
}  // namespace dm::app
