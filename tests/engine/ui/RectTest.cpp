/*
 * Checks the arithmetic that places UI rects and scales canvases. Anchors, pivot, offset and size
 * delta give a rect within its parent; rotation, scale and the canvas's scale factor then carry it
 * to screen pixels, and the tests follow that path in both directions. They read results straight
 * after a change, with no frame run in between, so sizes and positions must be current at once.
 * Expected values are in screen pixels from the bottom-left corner or in units local to a rect.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UiScene.h"
#include "math/Angles.h"

namespace dm {
namespace {

using test::kTol;

// Compares by component with non-fatal checks, so one run shows both coordinates; the caller's
// SCOPED_TRACE tells which case failed.
void ExpectNear(Vec2 actual, Vec2 expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

struct Placement {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 screenMin, screenSize;  // on the 1280 × 720 canvas
};

// Size is the anchors' span of the parent plus sizeDelta, and the pivot lands at the anchor point
// plus anchoredPosition. For "bottom centre" the pivot is at x = 640 − 220 = 420, and half the
// width of 200 to its left gives 320. For "bottom strip" the width is 1280 − 100 = 1180, which
// centred starts at 50.
TEST(Rect, AnchorsAndPivotPlaceTheRectInItsParent) {
    // clang-format off
    const std::vector<Placement> cases = {
        // what, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta -> screen min, size
        {"centred",                       {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0},      {100, 50},   {590, 335},  {100, 50}},
        {"bottom-left corner",            {0, 0},     {0, 0},     {0, 0},     {10, 20},    {100, 50},   {10, 20},    {100, 50}},
        {"top-right corner",              {1, 1},     {1, 1},     {1, 1},     {-10, -20},  {100, 50},   {1170, 650}, {100, 50}},
        {"bottom centre",                 {.5f, 0},   {.5f, 0},   {.5f, 0},   {-220, 140}, {200, 100},  {320, 140},  {200, 100}},
        {"pivot at top-left",             {.5f, .5f}, {.5f, .5f}, {0, 1},     {0, 0},      {100, 50},   {640, 310},  {100, 50}},
        {"stretched over the parent",     {0, 0},     {1, 1},     {.5f, .5f}, {0, 0},      {0, 0},      {0, 0},      {1280, 720}},
        {"stretched with insets",         {0, 0},     {1, 1},     {.5f, .5f}, {0, 0},      {-20, -40},  {10, 20},    {1260, 680}},
        {"bottom strip",                  {0, 0},     {1, 0},     {.5f, 0},   {0, 10},     {-100, 60},  {50, 10},    {1180, 60}},
        // The anchor point of a stretched rect is the anchors' span taken at the pivot.
        {"half-width, pivot left",        {.25f, .5f}, {.75f, .5f}, {0, .5f}, {5, 0},      {0, 40},     {325, 340},  {640, 40}},
    };
    // clang-format on
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.what);
        test::UiScene s;
        ui::Rect& r = ui::CreateWidget(s.world, "w", &s.root());
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.pivot = c.pivot;
        r.anchoredPosition = c.anchoredPosition;
        r.sizeDelta = c.sizeDelta;
        const ui::Box screen = r.ScreenBounds();
        ExpectNear(screen.min, c.screenMin);
        ExpectNear(screen.size, c.screenSize);
        ExpectNear(r.size(), c.screenSize);
        // Local coordinates have their origin at the pivot: with pivot {0, 1} and size 100 × 50
        // the local rect starts at {0, -50}.
        ExpectNear(r.localRect().min, -c.pivot * c.screenSize);
    }
}

TEST(Rect, StretchedChildFollowsItsParentsSize) {
    test::UiScene s;
    ui::Rect& panel = s.Widget("panel", s.root(), {400, 200});
    ui::Rect& fill = ui::CreateWidget(s.world, "fill", &panel);
    // Spans the left half of the panel at full height, so the size follows the parent: half of 400
    // is 200, and half of 600 is 300.
    fill.SetAnchors({0, 0}, {0.5f, 1});
    fill.sizeDelta = {0, 0};
    ExpectNear(fill.size(), {200, 200});
    panel.sizeDelta = {600, 100};
    ExpectNear(fill.size(), {300, 100});
    fill.SetSize({50, 50});  // a fixed size whatever the stretch
    ExpectNear(fill.size(), {50, 50});
    // SetSize leaves the anchors alone and makes up the difference in sizeDelta: 50 − 300 = -250
    // across and 50 − 100 = -50 up.
    ExpectNear(fill.sizeDelta, {-250, -50});
}

TEST(Rect, RotationAndScaleOfTheTransformCarryToChildren) {
    test::UiScene s;
    ui::Rect& panel = s.Widget("panel", s.root(), {200, 100});
    ui::Rect& knob = ui::CreateWidget(s.world, "knob", &panel);
    knob.SetAnchors({1, 0.5f});  // the panel's right edge
    knob.sizeDelta = {20, 20};
    ExpectNear(knob.screenPosition(), {740, 360});

    panel.transform().SetLocalEulerAngles({0, 0, 90});  // counter-clockwise on screen
    // The knob sits 100 to the right of the panel's centre; a quarter turn carries that offset to
    // 100 above it, so 360 becomes 460.
    ExpectNear(knob.screenPosition(), {640, 460});
    // Inside the unturned panel but outside the turned one, and the other way round.
    EXPECT_FALSE(panel.ContainsScreenPoint({720, 360}));
    // Turned, the panel covers x 590–690 and y 260–460. Unturned it reached up to y = 410 only, so
    // a test that ignored rotation would fail here.
    EXPECT_TRUE(panel.ContainsScreenPoint({640, 440}));

    // Undone first, so that the scale is checked by itself: the knob's offset of 100 doubles and
    // puts it at 640 + 200 = 840.
    panel.transform().SetLocalEulerAngles({0, 0, 0});
    panel.transform().localScale = {2, 1, 1};
    ExpectNear(knob.screenPosition(), {840, 360});
    EXPECT_TRUE(panel.ContainsScreenPoint({830, 360}));
}

// Turning a child inside a parent scaled along one axis shears it, so the way back has to invert
// the combined transform. The wider screen adds a canvas scale of 1.5 to the chain.
TEST(Rect, ScreenPointToLocalPointUndoesNestedRotationAndScale) {
    test::UiScene s;
    ui::Canvas::SetScreenSize(s.world, {2400, 1080});
    ui::Rect& panel = s.Widget("panel", s.root(), {400, 300}, {100, -50});
    panel.transform().SetLocalEulerAngles({0, 0, 30});
    panel.transform().localScale = {2, 1, 1};
    ui::Rect& child = ui::CreateWidget(s.world, "child", &panel);
    child.SetAnchors({1, 1});
    child.pivot = {0, 0};
    child.anchoredPosition = {10, 20};
    child.sizeDelta = {50, 60};
    child.transform().SetLocalEulerAngles({0, 0, -75});
    child.transform().localScale = {0.5f, 1.5f, 1};

    // {-40, 7} lies outside the child's 50 × 60 rect on purpose: conversion works for points
    // beyond it too.
    for (Vec2 local : {Vec2(0, 0), Vec2(25, 30), Vec2(-40, 7), Vec2(49, 59)}) {
        const Vec2 screen = child.LocalToScreenPoint(local);
        const auto back = child.ScreenPointToLocalPoint(screen);
        ASSERT_TRUE(back.has_value());
        // A looser tolerance than the default, as rounding adds up over the way to the screen and
        // back.
        ExpectNear(*back, local, 1e-2f);
    }
    // A point is inside exactly when its local point lies in the local rect.
    EXPECT_TRUE(child.ContainsScreenPoint(child.LocalToScreenPoint({25, 30})));
    EXPECT_FALSE(child.ContainsScreenPoint(child.LocalToScreenPoint({-1, 30})));
    EXPECT_FALSE(child.ContainsScreenPoint(child.LocalToScreenPoint({25, 61})));
}

TEST(Rect, EdgeOnRectHasNoLocalPoint) {
    test::UiScene s;
    ui::Rect& panel = s.Widget("panel", s.root(), {200, 100});
    // Turned a quarter about the vertical axis, the panel has no width on screen, so a screen
    // point matches no single local point and the result is empty.
    panel.transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(panel.ScreenPointToLocalPoint({640, 360}).has_value());
    EXPECT_FALSE(panel.ContainsScreenPoint({640, 360}));
    // Half-way round it shows its back: mirrored, but still hit.
    panel.transform().SetLocalEulerAngles({0, 180, 0});
    const auto local = panel.ScreenPointToLocalPoint({690, 360});
    ASSERT_TRUE(local.has_value());
    // The point is 50 right of the centre, but the half turn mirrors x, which makes it -50
    // locally.
    ExpectNear(*local, {-50, 0});
}

TEST(Rect, PlacingByScreenAndLocalPositionMovesOnlyTheAnchoredPosition) {
    test::UiScene s;
    ui::Rect& panel = s.Widget("panel", s.root(), {400, 300}, {50, 0});
    panel.transform().SetLocalEulerAngles({0, 0, 45});
    ui::Rect& marker = s.Widget("marker", panel, {10, 10});
    marker.SetAnchors({0, 0}, {1, 0});  // stretched: the size must not change
    marker.SetScreenPosition({900, 100});
    ExpectNear(marker.screenPosition(), {900, 100});
    // The width is the panel's 400 plus the sizeDelta of 10. Setting the position by way of
    // sizeDelta or the anchors would change it.
    ExpectNear(marker.size(), {410, 10});

    marker.SetLocalPosition({150, -100});
    ExpectNear(marker.localPosition(), {150, -100});
    // The canvas's rect is the screen itself and does not move.
    s.root().SetScreenPosition({5, 5});
    ExpectNear(s.root().ScreenBounds().min, {0, 0});
}

// One screen size in pixels with the canvas scale and size expected for it; `topRightMin` is in
// pixels again.
struct ScreenCase {
    Vec2 screen;
    float scale;
    Vec2 canvasSize;
    Vec2 topRightMin;  // a 100 × 50 widget 10 units in from the top-right corner
};

// Wider than 16:9 by the height, narrower by the width: never less than 1280 × 720 units.
TEST(Canvas, ScalesToShowTheWholeReferenceScreenEveryWay) {
    // The scale is the smaller of width / 1280 and height / 720. For 2400 × 1080 that is
    // min(1.875, 1.5) = 1.5, giving a canvas of 1600 × 720. The corner widget starts 110 units
    // from the right and 60 from the top, so at 2400 − 165 = 2235 and 1080 − 90 = 990.
    const std::vector<ScreenCase> cases = {
        {{1280, 720}, 1, {1280, 720}, {1170, 660}},
        {{2400, 1080}, 1.5f, {1600, 720}, {2235, 990}},
        {{1024, 768}, 0.8f, {1280, 960}, {936, 720}},
        {{720, 1280}, 0.5625f, {1280, 1280 / 0.5625f}, {658.125f, 1246.25f}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.screen.x);
        test::UiScene s;
        ui::Canvas::SetScreenSize(s.world, c.screen);
        ui::Rect& w = ui::CreateWidget(s.world, "corner", &s.root());
        w.SetAnchors({1, 1});
        w.pivot = {1, 1};
        w.anchoredPosition = {-10, -10};
        w.sizeDelta = {100, 50};
        EXPECT_FLOAT_EQ(s.canvas.scaleFactor(), c.scale);
        ExpectNear(s.canvas.size(), c.canvasSize);
        ExpectNear(s.root().ScreenBounds().size, c.screen);
        ExpectNear(w.ScreenBounds().min, c.topRightMin);
        ExpectNear(w.ScreenBounds().size, Vec2(100, 50) * c.scale);
        // Screen pixels back to canvas units: the screen's centre is the canvas's pivot.
        ExpectNear(*s.root().ScreenPointToLocalPoint(c.screen * 0.5f), {0, 0});
        // The screen's top-right corner is half the canvas away from the central pivot, in units:
        // {800, 360} for 2400 × 1080.
        ExpectNear(*s.root().ScreenPointToLocalPoint(c.screen), c.canvasSize * 0.5f);
    }
}

TEST(Canvas, SetScreenSizeReachesInactiveCanvasesToo) {
    test::UiScene s;
    ui::Canvas& hidden = ui::CreateCanvas(s.world, "hidden");
    // Hidden before the size changes, so a search that covered active canvases alone would leave
    // it with the old screen size.
    hidden.gameObject().SetActive(false);
    ui::Canvas::SetScreenSize(s.world, {1920, 1080});
    EXPECT_EQ(hidden.screenSize, Vec2(1920, 1080));
    EXPECT_EQ(s.canvas.screenSize, Vec2(1920, 1080));
}

}  // namespace
}  // namespace dm
