/*
 * Paints images and lays out text without a real window, then compares the polygons, colours and
 * line positions with worked numbers. Painted gives one window size both to the canvas and to
 * PaintImage, so layout, drawing and pointer hits agree on the scale. Widgets are placed in
 * reference units with y up, while polygons come out in window pixels with y down, so drawn points
 * go through WindowToScreen before they are used for a hit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/UiScene.h"
#include "ui/Button.h"
#include "ui/WindowSpace.h"
#include "ui/draw/WidgetPaint.h"

namespace dm {
namespace {

using ui::draw::FilledPolygon;

// Wider in proportion than the 1280 × 720 reference. The height sets the scale here, 1080 / 720 =
// 1.5, and not the width, which would give 1.875.
constexpr Vec2 kWide{2400, 1080};

struct Painted : test::UiScene {
    // The canvas must learn the size before anything is painted; otherwise it would be laid out
    // for one size and drawn for another.
    explicit Painted(Vec2 window = kWide) : window(window) {
        ui::Canvas::SetScreenSize(world, window);
    }
    Vec2 window;

    std::vector<FilledPolygon> Paint(const ui::Image& image) const {
        return ui::draw::PaintImage(image, window);
    }
};

// Positive angles turn counter-clockwise as seen on the screen, where y points up.
Quat TurnZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1));
}

// Orders corners by x, then y, so a quad can be compared whatever its first corner or winding.
std::vector<Vec2> Sorted(std::vector<Vec2> points) {
    std::sort(points.begin(), points.end(),
              [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return points;
}

TEST(PaintImage, ATurnedRectIsATurnedQuadInWindowPixels) {
    Painted p;
    ui::Image& image = p.Panel("pan", p.root(), {100, 40}, {200, 100});
    image.transform().localRotation = TurnZ(90);
    const auto painted = p.Paint(image);
    ASSERT_EQ(painted.size(), 1u);
    // Centre (1200 + 200 × 1.5, 540 + 100 × 1.5) on screen, y flipped into the window; a
    // quarter turn stands the 150 × 60 pixel rect on its end.
    const std::vector<Vec2> expected = {{1470, 315}, {1470, 465}, {1530, 315}, {1530, 465}};
    // The centre is (1500, 690) on the screen and 1080 - 690 = 390 down in the window. Half of 60
    // across and half of 150 in height then give x 1470 to 1530 and y 315 to 465.
    const std::vector<Vec2> got = Sorted(painted[0].points);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-2f);
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-2f);
    }
}

TEST(PaintImage, WhatIsDrawnIsWhereThePointerHits) {
    struct Case {
        const char* what;
        Vec2 window;
        float turn;
        Vec3 scale;
    };
    // A scale of -1 reverses the order of the corners, so the mirrored row passes the winding
    // check below only if the painter restores that order.
    const std::vector<Case> cases = {
        {"reference window", {1280, 720}, 0, {1, 1, 1}},
        {"wide phone, turned dial", kWide, 30, {1, 1, 1}},
        {"mirrored", kWide, 0, {-1, 1, 1}},
        {"scaled and turned", {1920, 1080}, -120, {1.5f, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Painted p(c.window);
        ui::Image& image = p.Panel("dial", p.root(), {120, 60}, {-300, 150});
        image.transform().localRotation = TurnZ(c.turn);
        image.transform().localScale = c.scale;
        const auto painted = p.Paint(image);
        ASSERT_EQ(painted.size(), 1u);
        const ui::draw::Polygon& quad = painted[0].points;
        // Clockwise on the screen, the winding ImGui's anti-aliased fill needs.
        EXPECT_GT(ui::draw::SignedArea(quad), 0);
        Vec2 centre{0, 0};
        for (Vec2 q : quad) centre += q / static_cast<float>(quad.size());
        EXPECT_EQ(p.HitName(ui::WindowToScreen(centre, c.window)), "dial");
        for (Vec2 corner : quad) {
            // Points 5 percent inside and outside each corner bracket the drawn edge; the corner
            // itself could round to either side.
            const Vec2 inside = centre + (corner - centre) * 0.95f;
            const Vec2 outside = centre + (corner - centre) * 1.05f;
            EXPECT_EQ(p.HitName(ui::WindowToScreen(inside, c.window)), "dial");
            EXPECT_EQ(p.HitName(ui::WindowToScreen(outside, c.window)), "");
        }
    }
}

TEST(PaintImage, WindowAndScreenPointsRoundTrip) {
    for (Vec2 window : {Vec2(1280, 720), kWide}) {
        for (Vec2 p : {Vec2(0, 0), Vec2(17.5f, 900), window}) {
            // Equality can be exact because the points are whole or half numbers, which the flip
            // of y does not round.
            EXPECT_EQ(ui::WindowToScreen(ui::ScreenToWindow(p, window), window), p);
        }
        EXPECT_EQ(ui::WindowToScreen({0, 0}, window), Vec2(0, window.y));  // top-left corner
    }
}

TEST(PaintImage, AHorizontalFillShowsItsShareOnly) {
    Painted p({1280, 720});
    ui::Image& bar = p.Panel("bar", p.root(), {200, 20});
    bar.type = ui::ImageType::Filled;
    bar.fillMethod = ui::FillMethod::Horizontal;
    bar.fillOrigin = ui::FillOrigin::Left;
    bar.SetFillAmount(0.3f);
    const auto painted = p.Paint(bar);
    ASSERT_EQ(painted.size(), 1u);
    // Both start far beyond the window, so the first vertex replaces them.
    float lo = 1e9f, hi = -1e9f;
    for (Vec2 q : painted[0].points) {
        lo = std::min(lo, q.x);
        hi = std::max(hi, q.x);
    }
    // The bar is 200 wide and centred on 640, so it starts at 540; 30 percent of it is 60 pixels
    // and ends at 600.
    EXPECT_NEAR(lo, 540, 1e-3f);
    EXPECT_NEAR(hi, 600, 1e-3f);
    bar.SetFillAmount(0);
    // An empty fill yields no polygon at all, not one of zero width.
    EXPECT_TRUE(p.Paint(bar).empty());
}

TEST(PaintImage, AButtonLooksHeldAndDisabled) {
    struct Case {
        const char* what;
        bool interactable;
        bool held;
        Color expected;
    };
    const Color face{0.5f, 0.6f, 1, 1};
    // Holding multiplies red, green and blue by 0.78, as in 0.5 × 0.78 = 0.39, and leaves alpha
    // alone. Disabling keeps the colour and halves alpha.
    const std::vector<Case> cases = {
        {"at rest", true, false, face},
        {"held", true, true, {0.39f, 0.468f, 0.78f, 1}},
        {"cannot be pressed", false, false, {0.5f, 0.6f, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Painted p({1280, 720});
        ui::Image& image = p.Panel("key", p.root(), {100, 50});
        image.color = face;
        auto& button = image.gameObject().AddComponent<ui::Button>();
        // No PointerUp follows, so the button is still held when it is painted.
        if (c.held) p.events.PointerDown(0, {640, 360});
        button.interactable = c.interactable;
        const auto painted = p.Paint(image);
        ASSERT_EQ(painted.size(), 1u);
        EXPECT_NEAR(painted[0].color.r, c.expected.r, 1e-4f);
        EXPECT_NEAR(painted[0].color.g, c.expected.g, 1e-4f);
        EXPECT_NEAR(painted[0].color.b, c.expected.b, 1e-4f);
        EXPECT_NEAR(painted[0].color.a, c.expected.a, 1e-4f);
    }
}

TEST(PaintText, FontSizeFollowsTheCanvasAndTheWidgetScale) {
    Painted p;  // 1080 high: 1.5 pixels per reference unit
    ui::Rect& label = p.Widget("label", p.root(), {100, 20});
    EXPECT_NEAR(ui::draw::PixelsPerUnit(label), 1.5f, 1e-5f);
    // Only the vertical scale is doubled, and 1.5 × 2 = 3, so the font size follows the widget's
    // height scale.
    label.transform().localScale = {1, 2, 1};
    EXPECT_NEAR(ui::draw::PixelsPerUnit(label), 3, 1e-5f);
}

TEST(PaintText, LinesAlignEachOnTheirOwn) {
    struct Case {
        ui::TextAlignment alignment;
        Vec2 first, second;  // top-left of each line
    };
    using enum ui::TextAlignment;
    // A 200 × 100 box at (100, 50), lines 20 high, 10 pixels a character.
    const std::vector<Case> cases = {
        {UpperLeft, {100, 50}, {100, 70}},
        {MiddleCenter, {190, 80}, {180, 100}},
        {LowerRight, {280, 110}, {260, 130}},
        {UpperRight, {280, 50}, {260, 70}},
    };
    // A fixed width per character takes the place of a font, so each line's position can be worked
    // out by hand.
    const auto measure = [](std::string_view s) { return 10.f * static_cast<float>(s.size()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        // In the MiddleCenter row the two lines are 40 high and start at 50 + (100 - 40) / 2 = 80.
        // "ab" is 20 wide and starts at 100 + (200 - 20) / 2 = 190, "abcd" at 180. A carriage
        // return left in the first line would widen it to 30 and shift it.
        const auto lines =
            ui::draw::LayoutText("ab\r\nabcd", {{100, 50}, {200, 100}}, 20, c.alignment, measure);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, "ab");
        EXPECT_EQ(lines[1].text, "abcd");
        EXPECT_EQ(lines[0].topLeft, c.first);
        EXPECT_EQ(lines[1].topLeft, c.second);
    }
}

}  // namespace
}  // namespace dm
