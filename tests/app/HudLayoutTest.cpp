// Every panel of a level as the program lays it out, for every console a ship may bring, on
// a desktop's 16:9 window, a wide phone's 19.5:9 and a tablet's 4:3: each control wholly on
// the screen and none under another; the result and pause panels over the whole HUD, so a
// press meant for a control beneath lands on the panel and does nothing; an upright window
// asks to be turned and pauses the level.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "content/LevelPanels.h"
#include "core/Time.h"
#include "game/bridge/Rudder.h"
#include "game/camera/CamMgr.h"
#include "game/level/TurnPrompt.h"
#include "game/ship/ShipNew.h"
#include "game/state/ObjContainer.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/WindowSpace.h"

namespace dm::app {
namespace {

struct Shape {
    const char* name;
    Vec2 window;
};
const Shape kShapes[] = {
    {"16:9", {1280, 720}},
    {"19.5:9", {2400, 1080}},
    {"4:3", {1024, 768}},
};

// A ship for each console the set-up may show, on level 3 so that the tugs come for every
// ship without thrusters.
struct Console {
    const char* name;
    int ship;
    std::vector<const char*> shows;  // besides the view button, the map, horn and instruments
};
const Console kConsoles[] = {
    {"one lever and the helm, tugs", 4, {"TelegraphSingle", "RudderPan", "TugSliderBlue"}},
    {"two levers and the helm, tugs", 3, {"TelegraphDouble", "RudderPan", "TugSliderBlue"}},
    {"three levers", 11, {"TelegraphThree", "RudderPan"}},
    {"four levers", 14, {"TelegraphFour", "RudderPan"}},
    {"historic levers, the tugs over them", 12, {"TelegraphOld", "RudderPan", "TugSliderBlue"}},
    {"the liner's telegraph", 2, {"TitanicTelegraphPan", "RudderPan"}},
    {"pulling pods, tugs", 9, {"AzipodPan", "TugSliderBlue"}},
    {"pushing pods, tugs", 10, {"PushAzipodPan", "TugSliderBlue"}},
    {"thrusters", 7, {"TelegraphDouble", "RudderPan", "BowThruster", "SternThruster"}},
};
constexpr int kTugLevel = 2;
constexpr float kWindyStorm = 0.6f;  // the wind dial shows, with its arrow

bool Overlap(const ui::Box& a, const ui::Box& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

bool Within(const ui::Box& b, Vec2 screen) {
    constexpr float kSlack = 0.01f;
    return b.min.x >= -kSlack && b.min.y >= -kSlack && b.max().x <= screen.x + kSlack &&
           b.max().y <= screen.y + kSlack;
}

struct HudLevel : SeaLevel {
    HudLevel(const Console& c, const Shape& s)
        : SeaLevel({.level = kTugLevel,
                    .ship = c.ship,
                    .traffic = 0,
                    .storm = kWindyStorm,
                    .window = s.window}) {}
    ~HudLevel() { Time::SetTimeScale(1); }  // a finished or paused level stopped the clock

    GameObject* HitAt(Vec2 screenPoint) {
        return world.Service<ui::EventSystem>()->Raycast(screenPoint);
    }

    // A press at the middle of the piece reaches it, or passes through to the sea view below
    // (a caption takes no presses).
    bool Reaches(const ui::Rect& piece) {
        const GameObject* hit = HitAt(piece.ScreenBounds().center());
        return !hit || hit->transform().IsChildOf(piece.transform()) ||
               hit->name == "CameraViewArea";
    }

    ui::Rect& hud() { return *world.FindObjectOfType<ObjContainer>()->canvas; }

    // Whatever a level may show at one time, shown: the tug controls all at once, as a moored
    // departure has them, the night's light switch, the recentre button of a moved view (the
    // storm shows the wind dial).
    void ShowEverything() {
        // A ship that moors with its own thrusters has no tugs.
        if (ui::Rect* tugs = display().tugSlidersAssy.get(); tugs && !display().ship->thruster) {
            for (ui::Rect* r : tugs->gameObject().GetComponentsInChildren<ui::Rect>(true)) {
                r->gameObject().SetActive(true);
            }
        }
        const CamMgr& rig = *world.FindObjectOfType<CamMgr>();
        for (GameObject* o : {display().spotButton.get(), rig.camCenterButton.get()}) {
            ASSERT_NE(o, nullptr);
            o->SetActive(true);
        }
        Frames(1);
    }

    // The HUD's pieces as a player tells them apart: each widget straight on the HUD, the
    // console shown in the propulsion holder, and each control of the tug group. The goal's
    // marker rides the screen's edge toward the goal wherever it lies, over the sea, and the
    // panels' own canvas is checked by itself.
    std::vector<ui::Rect*> Pieces() {
        std::vector<ui::Rect*> pieces;
        const GameObject* tugs =
            display().tugSlidersAssy ? &display().tugSlidersAssy->gameObject() : nullptr;
        const auto add = [&](const Transform& parent) {
            for (const Transform* child : parent.children()) {
                GameObject& o = child->gameObject();
                ui::Rect* r = o.GetComponent<ui::Rect>();
                if (!o.activeInHierarchy() || !r || o.GetComponent<ui::Canvas>()) continue;
                if (o.name == "IndicatorImage") continue;
                pieces.push_back(r);
            }
        };
        add(hud().transform());
        std::erase_if(pieces, [&](ui::Rect* r) {
            return &r->gameObject() == display().screwPan.get() || &r->gameObject() == tugs;
        });
        add(display().screwPan->transform());
        if (tugs && !display().ship->thruster) add(tugs->transform());
        return pieces;
    }
};

std::string Describe(const ui::Rect& r) {
    const ui::Box b = r.ScreenBounds();
    return r.gameObject().name + " at (" + std::to_string(int(b.min.x)) + ", " +
           std::to_string(int(b.min.y)) + ")-(" + std::to_string(int(b.max().x)) + ", " +
           std::to_string(int(b.max().y)) + ")";
}

TEST(HudLayout, EveryControlOfEveryConsoleIsOnScreenAndUncovered) {
    for (const Shape& shape : kShapes) {
        for (const Console& console : kConsoles) {
            SCOPED_TRACE(std::string(console.name) + " at " + shape.name);
            HudLevel s(console, shape);
            s.ShowEverything();
            const std::vector<ui::Rect*> pieces = s.Pieces();
            std::vector<const char*> shown = console.shows;
            shown.insert(shown.end(),
                         {"CamButton", "CamCenterButton", "MapMask", "HornButton", "SpotButton",
                          "Instruments", "DamageGauge", "WindDial", "PauseButton", "TimeButton"});
            for (const char* must : shown) {
                EXPECT_TRUE(std::ranges::any_of(
                    pieces, [&](const ui::Rect* r) { return r->gameObject().name == must; }))
                    << must << " is not shown";
            }
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                EXPECT_TRUE(Within(pieces[i]->ScreenBounds(), shape.window))
                    << Describe(*pieces[i]) << " runs off the screen";
                for (std::size_t j = 0; j < i; ++j) {
                    EXPECT_FALSE(Overlap(pieces[i]->ScreenBounds(), pieces[j]->ScreenBounds()))
                        << Describe(*pieces[i]) << " lies over " << Describe(*pieces[j]);
                }
                // Nothing drawn later takes the presses meant for it either.
                EXPECT_TRUE(s.Reaches(*pieces[i])) << Describe(*pieces[i]) << " is covered";
            }
            // The title line, with the three lines of a result on it, keeps off them all.
            const ui::Rect& title = *s.display().titleText->rect();
            EXPECT_TRUE(Within(title.ScreenBounds(), shape.window));
            for (const ui::Rect* piece : pieces) {
                EXPECT_FALSE(Overlap(title.ScreenBounds(), piece->ScreenBounds()))
                    << "the title lies over " << Describe(*piece);
            }
        }
    }
}

// The pause, completion and failure panels cover the whole screen and take every press; their
// own buttons and cards lie on the screen, clear of the HUD's controls they dim.
TEST(HudLayout, ThePauseAndResultPanelsCoverTheHudAndTakeEveryPress) {
    for (const Shape& shape : kShapes) {
        HudLevel s(kConsoles[0], shape);
        s.ShowEverything();
        const std::vector<ui::Rect*> pieces = s.Pieces();
        GameDisp& d = s.display();
        for (GameObject* pan : {d.pausePan.get(), d.completePan.get(), d.endPan.get()}) {
            SCOPED_TRACE(pan->name + " at " + shape.name);
            pan->SetActive(true);
            const ui::Rect& cover = *pan->GetComponent<ui::Rect>();
            EXPECT_EQ(cover.ScreenBounds(), (ui::Box{{0, 0}, shape.window}));
            for (const ui::Rect* piece : pieces) {
                GameObject* hit = s.HitAt(piece->ScreenBounds().center());
                EXPECT_TRUE(hit && hit->transform().IsChildOf(pan->transform()))
                    << Describe(*piece) << " can still be pressed";
            }
            int buttons = 0;
            for (const ui::Button* b : pan->GetComponentsInChildren<ui::Button>()) {
                const ui::Rect& r = *b->GetComponent<ui::Rect>();
                EXPECT_TRUE(Within(r.ScreenBounds(), shape.window)) << Describe(r);
                for (const ui::Rect* piece : pieces) {
                    EXPECT_FALSE(Overlap(r.ScreenBounds(), piece->ScreenBounds()))
                        << Describe(r) << " lies over " << Describe(*piece);
                }
                ++buttons;
            }
            EXPECT_GE(buttons, 2);
            for (const Transform* child : pan->transform().children()) {
                const ui::Rect& r = *child->gameObject().GetComponent<ui::Rect>();
                EXPECT_TRUE(Within(r.ScreenBounds(), shape.window)) << Describe(r);
            }
            pan->SetActive(false);
        }
    }
}

// Finished, the level shows its result; a finger then dragged across the helm, as if to steer
// on, lands on the panel: no result button is pressed and the helm stays where it was.
TEST(HudLayout, ADragOnTheHelmAfterAFinishPressesNoResultButton) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        HudLevel s(kConsoles[0], shape);
        s.GameSeconds(6);  // past the opening title
        const Ref<GameDisp> held = &s.display();
        const Rudder& helm = *held->rudderPan->GetComponent<Rudder>();
        const ui::Box box = helm.steeringPan->ScreenBounds();
        Input& in = *Input::Of(s.world);
        const auto drag = [&](Vec2 share) {
            const Vec2 from = box.min + box.size * share;
            const Vec2 to = from + Vec2{box.size.x * 0.3f, 0};
            in.PointerDown(Input::kMousePointer, ui::ScreenToWindow(from, shape.window));
            s.Frames(1);
            in.PointerMove(Input::kMousePointer, ui::ScreenToWindow(to, shape.window));
            s.Frames(1);
            in.PointerUp(Input::kMousePointer, ui::ScreenToWindow(to, shape.window));
            s.Frames(1);
        };
        // In play, the drag steers.
        drag({0.3f, 0.5f});
        EXPECT_NE(helm.rudderSetAngle, 0);

        held->Complete();
        s.Frames(200);  // the result shows 3 s after the finish, and the clock stops
        ASSERT_TRUE(held->completePan->activeSelf());
        const float ordered = helm.rudderSetAngle;
        for (float fx : {0.2f, 0.5f, 0.8f}) {
            for (float fy : {0.2f, 0.5f, 0.8f})
                drag({fx, fy});
        }
        s.Frames(2);
        ASSERT_TRUE(held) << "a result button reloaded or left the level";
        EXPECT_EQ(s.world.activeScene(), content::kSeaScene);
        EXPECT_TRUE(held->completePan->activeSelf());
        EXPECT_FALSE(held->loadPan->activeSelf());
        EXPECT_EQ(helm.rudderSetAngle, ordered);

        // Escape held over the result pauses nothing: a resume would set the clock going.
        held->GamePause();
        EXPECT_FALSE(held->pausePan->activeSelf());
        EXPECT_EQ(Time::timeScale(), 0);
    }
}

// Stood upright, the window asks to be turned and pauses the level; turned back, the pause
// panel waits for the player, and RESUME plays on.
TEST(HudLayout, AnUprightWindowAsksToBeTurnedAndPausesTheLevel) {
    HudLevel s(kConsoles[0], kShapes[0]);
    const TurnPrompt& prompt = *s.world.FindObjectOfType<TurnPrompt>();
    s.Frames(1);
    EXPECT_FALSE(prompt.isShown());
    EXPECT_FALSE(prompt.panel->activeSelf());

    for (const Vec2 upright : {Vec2{720, 1280}, Vec2{1080, 2400}}) {
        SCOPED_TRACE(upright.y);
        s.window = upright;
        s.SizeWindow();
        s.Frames(1);
        EXPECT_TRUE(prompt.isShown());
        ASSERT_TRUE(prompt.panel->activeInHierarchy());
        EXPECT_TRUE(s.display().pausePan->activeSelf());
        EXPECT_EQ(Time::timeScale(), 0);
        // Over everything, taking every press; the request itself wholly on the screen.
        for (const Vec2 at : {upright * 0.5f, upright * 0.1f, upright * 0.9f}) {
            EXPECT_EQ(s.HitAt(at), prompt.panel.get());
        }
        for (const ui::Rect* r : prompt.panel->GetComponentsInChildren<ui::Rect>()) {
            EXPECT_TRUE(Within(r->ScreenBounds(), upright)) << Describe(*r);
        }
        const ui::Text* request =
            prompt.panel->transform().Find("TurnText")->gameObject().GetComponent<ui::Text>();
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->text, TurnPrompt::kTurnText);
    }

    s.window = kShapes[0].window;
    s.SizeWindow();
    s.Frames(1);
    EXPECT_FALSE(prompt.isShown());
    EXPECT_FALSE(prompt.panel->activeInHierarchy());
    EXPECT_TRUE(s.display().pausePan->activeSelf()) << "the game waits to be resumed";
    s.Tap("Resume");
    EXPECT_FALSE(s.display().pausePan->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
}

// A level already decided keeps its own panel: turning the window does not pause over it.
TEST(HudLayout, AnUprightWindowLeavesAFinishedLevelsResultAlone) {
    HudLevel s(kConsoles[0], kShapes[0]);
    s.display().Complete();
    s.window = {720, 1280};
    s.SizeWindow();
    s.Frames(1);
    EXPECT_TRUE(s.world.FindObjectOfType<TurnPrompt>()->isShown());
    EXPECT_FALSE(s.display().pausePan->activeSelf());
}

}  // namespace
}  // namespace dm::app

namespace dm::app {
namespace {

// The pictures' way to a panel: it waits for the opening title, then does as play would.
TEST(HudLayout, APanelAskedForComesOnceTheOpeningTitleHasGone) {
    struct Case {
        const char* name;
        bool paused, decided, lost;
    };
    for (const Case c : {Case{"pause", true, false, false}, Case{"complete", false, true, false},
                         Case{"lost", false, true, true}}) {
        SCOPED_TRACE(c.name);
        HudLevel s(kConsoles[0], kShapes[0]);
        EXPECT_FALSE(content::EnsureLevelPanel(s.world, c.name)) << "over the opening title";
        EXPECT_FALSE(s.display().offGame || s.display().pausePan->activeSelf());
        s.GameSeconds(4);
        EXPECT_TRUE(content::EnsureLevelPanel(s.world, c.name));
        EXPECT_EQ(s.display().pausePan->activeSelf(), c.paused);
        EXPECT_EQ(s.display().offGame, c.decided);
        EXPECT_EQ(s.display().isEnd, c.lost);
    }
}

}  // namespace
}  // namespace dm::app
