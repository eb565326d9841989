#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/ui/UiScene.h"
#include "ui/Slider.h"

namespace dm {
namespace {

// A 200 × 20 slider at the screen's centre: its track runs from x = 540 to x = 740.
struct SliderScene : test::UiScene {
    ui::Slider& slider =
        Widget("slider", root(), {200, 20}).gameObject().AddComponent<ui::Slider>();
    std::vector<float> raised;
    SliderScene() {
        slider.gameObject().AddComponent<ui::Image>();  // what the pointer hits
        slider.onValueChanged.Subscribe([this](float v) { raised.push_back(v); });
    }
};

struct Step {
    float x;      // pointer position along the track
    float value;  // value afterwards
    bool raises;  // whether onValueChanged came
};

TEST(Slider, DraggingMapsThePointerToTheValue) {
    struct Case {
        const char* what;
        bool wholeNumbers;
        std::vector<Step> steps;  // a press at the first, drags through the rest
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"fractional", false,
         {{640, 5, true}, {600, 3, true}, {601, 3.05f, true}, {740, 10, true}, {900, 10, false}, {100, 0, true}}},
        // Whole numbers round halves to the even neighbour: 5.5 → 6, 4.5 → 4.
        {"whole numbers", true,
         {{640, 5, true}, {642, 5, false}, {650, 6, true}, {630, 4, true}, {1000, 10, true}, {1100, 10, false},
          {541, 0, true}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SliderScene s;
        s.slider.SetRange(0, 10);
        s.slider.SetWholeNumbers(c.wholeNumbers);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE(step.x);
            const std::size_t before = s.raised.size();
            if (i == 0) {
                s.events.PointerDown(0, {step.x, 360});
            } else {
                s.events.PointerMove(0, {step.x, 365});  // a little off the line is fine
            }
            EXPECT_NEAR(s.slider.value(), step.value, 1e-4f);
            EXPECT_EQ(s.raised.size() - before, step.raises ? 1u : 0u);
        }
        const std::size_t raisedBeforeRelease = s.raised.size();
        s.events.PointerUp(0, {c.steps.back().x, 365});  // letting go moves nothing
        EXPECT_EQ(s.raised.size(), raisedBeforeRelease);
    }
}

TEST(Slider, DirectionsAndTurnedSliders) {
    struct Case {
        const char* what;
        ui::SliderDirection direction;
        float turnDegrees;
        Vec2 pointer;
        float value;  // of 0..10
    };
    const std::vector<Case> cases = {
        {"left to right", ui::SliderDirection::LeftToRight, 0, {600, 360}, 3},
        {"right to left", ui::SliderDirection::RightToLeft, 0, {600, 360}, 7},
        {"bottom to top on a square", ui::SliderDirection::BottomToTop, 0, {640, 290}, 1.5f},
        {"top to bottom on a square", ui::SliderDirection::TopToBottom, 0, {640, 290}, 8.5f},
        // Turned a quarter counter-clockwise, its track runs up the screen.
        {"turned upright", ui::SliderDirection::LeftToRight, 90, {640, 400}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SliderScene s;
        if (c.direction == ui::SliderDirection::BottomToTop ||
            c.direction == ui::SliderDirection::TopToBottom) {
            s.slider.rect()->sizeDelta = {200, 200};
        }
        s.slider.transform().SetLocalEulerAngles({0, 0, c.turnDegrees});
        s.slider.direction = c.direction;
        s.slider.SetRange(0, 10);
        s.events.PointerDown(0, c.pointer);
        EXPECT_NEAR(s.slider.value(), c.value, 1e-3f);
    }
}

TEST(Slider, ValueIsClampedAndChangesAreRaisedOnce) {
    SliderScene s;
    s.slider.SetRange(0, 10);
    s.slider.SetValue(3);
    s.slider.SetValue(3);
    s.slider.SetValueWithoutNotify(4);
    EXPECT_EQ(s.slider.value(), 4);
    s.slider.SetValue(20);
    EXPECT_EQ(s.slider.value(), 10);
    s.slider.SetMaxValue(5);  // the range shrinks under the value
    s.slider.SetValue(2.5f);
    s.slider.SetWholeNumbers(true);  // 2.5 → 2
    s.slider.SetMinValue(-5);        // the value fits: nothing raised
    EXPECT_EQ(s.raised, (std::vector<float>{3, 10, 5, 2.5f, 2}));
    EXPECT_FLOAT_EQ(s.slider.normalizedValue(), 0.7f);
    s.slider.SetRange(1, 1);  // an empty range
    EXPECT_EQ(s.slider.value(), 1);
    EXPECT_EQ(s.slider.normalizedValue(), 0);
}

TEST(Slider, NeverTakesANaN) {
    SliderScene s;
    s.slider.SetRange(0, 10);
    s.slider.SetValue(3);
    s.slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    s.slider.SetNormalizedValue(std::numeric_limits<float>::quiet_NaN());
    s.slider.SetValueWithoutNotify(-std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(s.slider.value(), 3);
    s.slider.SetValue(std::numeric_limits<float>::infinity());  // clamped like any other
    EXPECT_EQ(s.slider.value(), 10);
    EXPECT_EQ(s.raised, (std::vector<float>{3, 10}));
}

TEST(Slider, ThatCannotBeMovedIgnoresThePointer) {
    SliderScene s;
    s.slider.interactable = false;
    s.Drag({600, 360}, {700, 360});
    EXPECT_EQ(s.slider.value(), 0);
    EXPECT_TRUE(s.raised.empty());
}

// Slider with its fill and handle areas stretched over it, as a scene lays one out.
struct FullSlider : SliderScene {
    ui::Rect& fillArea = Stretched("fill area", *slider.rect());
    ui::Rect& fill = Stretched("fill", fillArea);
    ui::Rect& handleArea = Stretched("handle area", *slider.rect());
    ui::Rect& handle = Stretched("handle", handleArea);
    FullSlider() {
        handle.sizeDelta = {20, 0};
        handle.gameObject().AddComponent<ui::Image>();
        slider.fillRect = &fill;
        slider.handleRect = &handle;
    }
    ui::Rect& Stretched(const char* name, ui::Rect& parent) {
        ui::Rect& r = ui::CreateWidget(world, name, &parent);
        r.SetAnchors({0, 0}, {1, 1});
        r.sizeDelta = {0, 0};
        return r;
    }
};

TEST(Slider, FillAndHandleShowTheValue) {
    FullSlider s;
    s.Frames(1);  // wired after creation: the first frame brings them in line
    EXPECT_EQ(s.fill.anchorMax, Vec2(0, 1));
    s.slider.SetValue(0.25f);
    EXPECT_EQ(s.fill.anchorMin, Vec2(0, 0));
    EXPECT_EQ(s.fill.anchorMax, Vec2(0.25f, 1));
    EXPECT_EQ(s.handle.anchorMin, Vec2(0.25f, 0));
    EXPECT_EQ(s.handle.anchorMax, Vec2(0.25f, 1));
    EXPECT_NEAR(s.handle.ScreenBounds().center().x, 590, 1e-3f);
    s.slider.direction = ui::SliderDirection::RightToLeft;
    s.slider.SetValueWithoutNotify(0.75f);  // shown even when nobody is told
    EXPECT_EQ(s.fill.anchorMin, Vec2(0.25f, 0));
    EXPECT_EQ(s.fill.anchorMax, Vec2(1, 1));
}

TEST(Slider, GrippingTheHandleDoesNotMakeItJump) {
    FullSlider s;
    s.slider.SetValue(0.5f);  // handle from x = 630 to 650
    s.raised.clear();
    s.events.PointerDown(0, {645, 360});  // 5 px right of the handle's centre
    EXPECT_FLOAT_EQ(s.slider.value(), 0.5f);
    EXPECT_TRUE(s.raised.empty());
    s.events.PointerMove(0, {665, 360});  // the grip travels 20 px: a tenth of the track
    EXPECT_NEAR(s.slider.value(), 0.6f, 1e-5f);
    s.events.PointerUp(0, {665, 360});
    s.events.PointerDown(0, {700, 360});  // beside the handle: the value goes there
    EXPECT_NEAR(s.slider.value(), 0.8f, 1e-5f);
}

}  // namespace
}  // namespace dm
