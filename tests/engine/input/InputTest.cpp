/*
 * Feeds SDL events and direct calls into Input and checks the key state, wheel and pinch amounts,
 * and pointer presses that come out of it. InputScene puts an Input on top of a UI scene and has
 * helpers that build the SDL events, so a click travels from window pixels through Input to the
 * UI's event system and on to a button's onClick. Key edges and wheel or pinch amounts belong to
 * one frame, and a test must call NextFrame to clear them. Mouse and fingers are separate
 * pointers, each with its own press target.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UiScene.h"
#include "input/Input.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/TextInput.h"

namespace dm {
namespace {

struct InputScene : test::UiScene {
    // Built after the base class has made the world and destroyed before it.
    Input input{world};

    void Send(const SDL_Event& e) { input.HandleEvent(e); }
    void KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        Send(e);
    }
    void MouseButton(Vec2 at, bool down, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
        Send(e);
    }
    void Click(Vec2 at) {
        MouseButton(at, true);
        MouseButton(at, false);
    }
    // Fingers come in shares of the window, as SDL gives them.
    void Finger(Uint32 type, SDL_FingerID finger, Vec2 at, SDL_TouchID device = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = at.x / input.windowSize().x;
        e.tfinger.y = at.y / input.windowSize().y;
        Send(e);
    }
    void Resize(int w, int h) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = w;
        e.window.data2 = h;
        Send(e);
    }
    // The world steps while this frame's edges and amounts can still be read; EndFrame then clears
    // them. The other way round, components would never see them.
    void NextFrame() {
        Frames(1);
        input.EndFrame();
    }

    // A push button whose clicks are counted.
    int& Counted(ui::Button& b) {
        // Held by pointer so that each counter keeps its address when the vector grows; the
        // callback and the caller both keep a reference to it.
        clicks.push_back(std::make_unique<int>(0));
        int& n = *clicks.back();
        // Subscribed with the button as owner, so the subscription ends with it.
        b.onClick.Subscribe(b, [&n] { ++n; });
        return n;
    }
    ui::Button& ButtonAt(std::string name, Vec2 anchor, Vec2 position, Vec2 size = {200, 100}) {
        ui::Image& face = Panel(std::move(name), root(), size, position);
        // Anchor and pivot are the same point, so position is the offset between matching corners.
        // Anchor (1, 0) with position (-20, 20) puts the button 20 units in from the right and
        // bottom edges.
        face.rect()->SetAnchors(anchor);
        face.rect()->pivot = anchor;
        return face.gameObject().AddComponent<ui::Button>();
    }
    std::vector<std::unique_ptr<int>> clicks;
};

TEST(Input, IsAServiceOfItsWorldWhileItLives) {
    test::UiScene s;
    {
        Input input(s.world);
        EXPECT_EQ(Input::Of(s.world), &input);
    }
    EXPECT_EQ(Input::Of(s.world), nullptr);
}

TEST(Input, KeyEdgesLastOneFrame) {
    InputScene s;
    s.input.Press(Key::W);
    EXPECT_TRUE(s.input.GetKeyDown(Key::W));
    EXPECT_TRUE(s.input.GetKey(Key::W));
    EXPECT_FALSE(s.input.GetKey(Key::S));
    s.NextFrame();
    EXPECT_FALSE(s.input.GetKeyDown(Key::W));
    EXPECT_TRUE(s.input.GetKey(Key::W));
    s.input.Press(Key::W);  // held already: no new edge
    EXPECT_FALSE(s.input.GetKeyDown(Key::W));
    s.input.Release(Key::W);
    EXPECT_TRUE(s.input.GetKeyUp(Key::W));
    EXPECT_FALSE(s.input.GetKey(Key::W));
    s.NextFrame();
    EXPECT_FALSE(s.input.GetKeyUp(Key::W));

    // A tap inside one frame shows both edges and leaves the key up.
    s.input.Press(Key::Escape);
    s.input.Release(Key::Escape);
    EXPECT_TRUE(s.input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(s.input.GetKeyUp(Key::Escape));
    EXPECT_FALSE(s.input.GetKey(Key::Escape));
}

TEST(Input, SdlKeysMapToTheGamesKeysAndRepeatsAreNotPresses) {
    const std::vector<std::pair<SDL_Scancode, Key>> keys = {
        {SDL_SCANCODE_W, Key::W},       {SDL_SCANCODE_S, Key::S},
        {SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_UP, Key::Up},     {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
    };
    for (auto [code, key] : keys) {
        SCOPED_TRACE(static_cast<int>(key));
        // A new scene for each key, so that no state is left over from the one before.
        InputScene s;
        s.KeyEvent(code, true);
        EXPECT_TRUE(s.input.GetKeyDown(key));
        s.NextFrame();
        s.KeyEvent(code, true, true);
        EXPECT_FALSE(s.input.GetKeyDown(key));
        EXPECT_TRUE(s.input.GetKey(key));
        s.KeyEvent(code, false);
        EXPECT_TRUE(s.input.GetKeyUp(key));
        // A release must touch only its own key, so each of the others is checked for a stray
        // edge.
        for (int k = 0; k < kKeyCount; ++k) {
            if (static_cast<Key>(k) != key) {
                EXPECT_FALSE(s.input.GetKeyUp(static_cast<Key>(k)));
            }
        }
    }
}

TEST(Input, WheelAndPinchCountThisFrameOnly) {
    InputScene s;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2;
    s.Send(wheel);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling turns it round
    // The whole-number y is still 2 here, so the total shows which field is read: 2 - 0.5 + 1 =
    // 2.5 with the precise one.
    wheel.wheel.preciseY = 0.5f;
    s.Send(wheel);
    s.input.Scroll(1);
    s.input.Pinch(4);
    EXPECT_FLOAT_EQ(s.input.mouseWheel(), 2.5f);
    EXPECT_FLOAT_EQ(s.input.pinchDelta(), 4);
    s.NextFrame();
    EXPECT_EQ(s.input.mouseWheel(), 0);
    EXPECT_EQ(s.input.pinchDelta(), 0);
}

TEST(Input, PinchIsTheChangeOfTwoFingersDistanceInReferenceUnits) {
    for (Vec2 window : {Vec2(1280, 720), Vec2(2560, 1440)}) {
        SCOPED_TRACE(window.y);
        InputScene s;
        s.input.SetWindowSize(static_cast<int>(window.x), static_cast<int>(window.y));
        // The same finger movement in reference units must give the same pinch in both windows; at
        // 1440 high each unit is 2 pixels.
        const float px = window.y / 720;  // window pixels per reference unit
        s.input.PointerDown(1, Vec2(100, 100) * px);
        s.input.PointerMove(1, Vec2(140, 100) * px);
        EXPECT_EQ(s.input.pinchDelta(), 0);  // one finger pans, it does not pinch
        s.input.PointerDown(2, Vec2(340, 100) * px);
        EXPECT_EQ(s.input.touchCount(), 2);
        EXPECT_EQ(s.input.pinchDelta(), 0);  // the second finger landing is no pinch yet
        s.input.PointerMove(2, Vec2(440, 100) * px);
        s.input.PointerMove(1, Vec2(120, 100) * px);
        // The fingers start 200 apart, at 140 and 340. Moving one to 440 adds 100 and the other to
        // 120 adds 20, so changes from both fingers add up within the frame.
        EXPECT_NEAR(s.input.pinchDelta(), 120, 1e-3f);
        s.NextFrame();
        s.input.PointerMove(2, Vec2(390, 100) * px);
        // The distance goes from 320 to 390 - 120 = 270.
        EXPECT_NEAR(s.input.pinchDelta(), -50, 1e-3f);

        // A third finger makes it no pinch; lifting it again starts from where they are.
        s.NextFrame();
        s.input.PointerDown(3, Vec2(600, 300) * px);
        s.input.PointerMove(2, Vec2(500, 100) * px);
        EXPECT_EQ(s.input.pinchDelta(), 0);
        s.input.PointerUp(3, Vec2(600, 300) * px);
        s.input.PointerMove(2, Vec2(520, 100) * px);
        // Finger 2 had moved to 500 while three were down, so the distance starts again at 380 and
        // grows to 400. Measured from the old 270 it would be 130.
        EXPECT_NEAR(s.input.pinchDelta(), 20, 1e-3f);
    }
}

TEST(Input, AWindowClickLandsOnTheButtonDrawnThere) {
    InputScene s;
    // One button in the bottom-right corner, one in the middle, both 200 × 100.
    int& corner = s.Counted(s.ButtonAt("corner", {1, 0}, {-20, 20}));
    int& middle = s.Counted(s.ButtonAt("middle", {0.5f, 0.5f}, {0, 0}));
    // Each case gives the centres of the two buttons. At 1280 × 720 a unit is a pixel, so the
    // corner button's centre is at 1280 - 20 - 100 = 1160 across and 720 - 20 - 50 = 650 down. At
    // 1080 high the margin is 30 and the half size 150 by 75.
    struct Case {
        int w, h;
        Vec2 cornerAt, middleAt;  // window pixels from the top-left
    };
    // Layouts scale with the height: 1.5 pixels a unit at 1080, anchored to the corner.
    const std::vector<Case> cases = {
        {1280, 720, {1160, 650}, {640, 360}},
        {2400, 1080, {2400 - 30 - 150, 1080 - 30 - 75}, {1200, 540}},
    };
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        s.Resize(c.w, c.h);
        s.Click(c.cornerAt);
        // Both buttons get one hit per layout, so a single expected count serves for both.
        EXPECT_EQ(corner, ++expected);
        s.Click(c.middleAt);
        EXPECT_EQ(middle, expected);
        // Just past the corner button's left edge is nothing.
        s.Click(c.cornerAt - Vec2(100.f * static_cast<float>(c.h) / 720 + 2, 0));
        // Half the button is 100 units wide, or 150 pixels at 1080, so this click falls 2 pixels
        // outside.
        EXPECT_EQ(corner, expected);
        s.NextFrame();
    }
    // The first layout's corner spot is open water on the wide window.
    s.Click(cases[0].cornerAt);
    // On the 2400 × 1080 window the corner button starts at x = 2070, far to the right of 1160.
    EXPECT_EQ(corner, expected);
}

TEST(Input, MouseAndFingersAreSeparatePointers) {
    InputScene s;
    ui::Button& left = s.ButtonAt("left", {0.25f, 0.5f}, {0, 0});
    ui::Button& right = s.ButtonAt("right", {0.75f, 0.5f}, {0, 0});
    int& leftClicks = s.Counted(left);
    int& rightClicks = s.Counted(right);
    // A quarter and three quarters of 1280 across, and half of 720 down.
    const Vec2 leftAt{320, 360}, rightAt{960, 360};

    s.MouseButton(leftAt, true);
    s.Finger(SDL_FINGERDOWN, 123456789, rightAt);
    // SDL's mouse copy of that finger, and its touch copy of the mouse, are ignored.
    s.MouseButton(rightAt, true, SDL_TOUCH_MOUSEID);
    s.Finger(SDL_FINGERDOWN, 0, leftAt, SDL_MOUSE_TOUCHID);
    EXPECT_EQ(s.input.touchCount(), 1);
    EXPECT_EQ(s.events.PressTarget(Input::kMousePointer), &left.gameObject());
    // SDL's long finger id is not used as the pointer id; the first finger becomes pointer 1.
    EXPECT_EQ(s.events.PressTarget(1), &right.gameObject());

    s.MouseButton(leftAt, false);
    EXPECT_EQ(leftClicks, 1);
    EXPECT_TRUE(right.isPressed());  // the finger still holds its button
    s.Finger(SDL_FINGERUP, 123456789, rightAt);
    EXPECT_EQ(rightClicks, 1);
    EXPECT_EQ(s.input.touchCount(), 0);

    // Ids are handed out again from the lowest free one.
    s.Finger(SDL_FINGERDOWN, 5, leftAt);
    s.Finger(SDL_FINGERDOWN, 6, rightAt);
    s.Finger(SDL_FINGERUP, 5, leftAt);
    s.Finger(SDL_FINGERDOWN, 8, leftAt);
    // Finger 5 took pointer 1 and finger 6 pointer 2. Lifting 5 freed 1, which finger 8 then got,
    // so there is no pointer 3.
    EXPECT_TRUE(s.events.IsPointerDown(1));
    EXPECT_TRUE(s.events.IsPointerDown(2));
    EXPECT_FALSE(s.events.IsPointerDown(3));
    EXPECT_EQ(s.events.PressTarget(1), &left.gameObject());
}

TEST(Input, LosingTheFocusLetsGoOfEverything) {
    InputScene s;
    ui::Button& b = s.ButtonAt("b", {0.5f, 0.5f}, {0, 0});
    int& clicks = s.Counted(b);
    s.input.Press(Key::Left);
    s.input.PointerDown(Input::kMousePointer, {640, 360});
    s.input.PointerDown(4, {650, 360});
    s.NextFrame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    s.Send(e);
    // Losing the focus counts as a release, with the usual key-up edge, since the real key-up may
    // go to another window.
    EXPECT_TRUE(s.input.GetKeyUp(Key::Left));
    EXPECT_FALSE(s.input.GetKey(Key::Left));
    // The press is dropped without a click, unlike a normal release over the button.
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(s.input.touchCount(), 0);
    s.input.PointerUp(Input::kMousePointer, {640, 360});  // its release comes late: no click
    EXPECT_EQ(clicks, 0);
}

TEST(Input, TypingIntoAFieldDoesNotDriveTheShip) {
    InputScene s;
    ui::Rect& box = s.Widget("name", s.root(), {300, 40});
    box.gameObject().AddComponent<ui::Image>();
    auto& field = box.gameObject().AddComponent<ui::TextInput>();
    field.textComponent = box.gameObject().AddComponent<ui::Text>();
    // The field sits in the middle of the window, so this click gives it the focus.
    s.Click({640, 360});
    ASSERT_TRUE(field.isFocused());

    s.KeyEvent(SDL_SCANCODE_W, true);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strcpy(typed.text.text, "Sw");
    s.Send(typed);
    s.KeyEvent(SDL_SCANCODE_BACKSPACE, true);
    // The text comes from the SDL_TEXTINPUT event, not from the W key event; backspace then takes
    // the "w" off again.
    EXPECT_EQ(field.text(), "S");
    EXPECT_FALSE(s.input.GetKey(Key::W));
    s.KeyEvent(SDL_SCANCODE_UP, true);  // the arrows still steer
    EXPECT_TRUE(s.input.GetKey(Key::Up));

    s.KeyEvent(SDL_SCANCODE_RETURN, true);
    EXPECT_FALSE(field.isFocused());
    s.KeyEvent(SDL_SCANCODE_W, true);
    // W was never released after its first press. It still gives a new edge, because the press
    // made while typing was not recorded as held.
    EXPECT_TRUE(s.input.GetKeyDown(Key::W));
}

}  // namespace
}  // namespace dm
