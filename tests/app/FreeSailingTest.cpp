// Scene 1 as the program runs it, driven the way a player drives it: pointer presses at
// window pixels on the drawn console, through the input layer, moving a real ship.

#include <gtest/gtest.h>

#include "GameRig.h"
#include "content/Scenes.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "input/Input.h"
#include "physics/Rigidbody.h"
#include "ui/Rect.h"
#include "ui/WindowSpace.h"

namespace dm::app {
namespace {

constexpr float kFrame = 1.f / 60;
constexpr Vec2 kWindow{1280, 720};

struct FreeSailing : GameRig {
    ShipNew* ship = nullptr;

    explicit FreeSailing(int shipIndex) {
        Input::Of(world)->SetWindowSize(static_cast<int>(kWindow.x), static_cast<int>(kWindow.y));
        OpenMenu().shipInd = shipIndex;
        world.LoadSceneNow(content::kSeaScene);
        Seconds(1);
        ship = world.FindObjectOfType<GameDisp>()->ship.get();
    }

    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame); ++i) Frame(kFrame);
    }

    // Where the player sees a widget: its centre in window pixels.
    Vec2 OnScreen(const char* name) {
        GameObject* widget = world.Find(name);
        if (!widget) throw std::runtime_error(std::string("nothing shown named ") + name);
        const ui::Rect& r = *widget->GetComponent<ui::Rect>();
        return ui::ScreenToWindow(r.LocalToScreenPoint(r.localRect().center()), kWindow);
    }

    void Hold(const char* name, float seconds) {
        const Vec2 at = OnScreen(name);
        Input::Of(world)->PointerDown(Input::kMousePointer, at);
        Seconds(seconds);
        Input::Of(world)->PointerUp(Input::kMousePointer, at);
    }

    float ForwardSpeed() const {
        return glm::dot(ship->shipRigid->velocity(), ship->transform().forward());
    }
};

TEST(FreeSailing, HoldingAheadOnTheDrawnTelegraphGetsTheShipUnderWay) {
    FreeSailing s(4);  // a single-screw freighter on the lever telegraph
    ASSERT_NE(s.ship, nullptr);
    EXPECT_NEAR(s.ForwardSpeed(), 0, 0.2f);
    const float startZ = s.ship->transform().position().z;

    s.Hold("Ahead0", 2);  // the lever steps up to full ahead
    s.Seconds(60);        // a loaded freighter gathers way slowly
    const float underWay = s.ForwardSpeed();
    EXPECT_GT(underWay, 1.f);
    EXPECT_GT(s.ship->transform().position().z - startZ, 30.f);  // north, the way it faced

    s.Hold("Astern0", 4);  // back through stop to full astern
    s.Seconds(45);
    EXPECT_LT(s.ForwardSpeed(), underWay - 0.3f);
}

}  // namespace
}  // namespace dm::app
