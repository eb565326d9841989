/*
 * Checks which part of a UI image its fill settings leave showing, and what a canvas hands over to
 * be drawn. A radial fill is read back as an arc, a linear one as a rectangle relative to the
 * pivot. The last test builds a small tree of graphics and reads its draw list for order, skipped
 * objects and clip rectangles. Each case sets up its own scene, so no setting carries over to the
 * next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UiScene.h"
#include "ui/Text.h"

namespace dm {
namespace {

TEST(Image, RadialFillIsASliceFromItsOriginSide) {
    struct Case {
        ui::FillOrigin origin;
        bool clockwise;
        float amount;
        float start, sweep;  // degrees, counter-clockwise from +x
    };
    // The origin gives the start angle, and the sweep is 360 times the amount, negative when
    // clockwise: 90 / 360 from the bottom runs from -90 by -90. A full circle stays -360 and does
    // not wrap to 0.
    const std::vector<Case> cases = {
        // 90 degrees of helm on a 360-degree gauge: a quarter circle.
        {ui::FillOrigin::Bottom, true, 90.f / 360, -90, -90},
        {ui::FillOrigin::Top, false, 0.5f, 90, 180},
        {ui::FillOrigin::Right, true, 1, 0, -360},
        {ui::FillOrigin::Left, false, 0, 180, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.origin));
        test::UiScene s;
        ui::Image& gauge = s.Panel("gauge", s.root(), {100, 100});
        gauge.type = ui::ImageType::Filled;
        gauge.fillMethod = ui::FillMethod::Radial360;
        gauge.fillOrigin = c.origin;
        gauge.fillClockwise = c.clockwise;
        gauge.SetFillAmount(c.amount);
        // Still a radial fill at amounts 0 and 1, not only part way.
        EXPECT_TRUE(gauge.IsRadialFill());
        EXPECT_FLOAT_EQ(gauge.RadialArc().startDegrees, c.start);
        EXPECT_FLOAT_EQ(gauge.RadialArc().sweepDegrees, c.sweep);
    }
}

TEST(Image, FillAmountStaysWithinAWholeFill) {
    test::UiScene s;
    ui::Image& gauge = s.Panel("gauge", s.root(), {100, 100});
    // A new image starts out whole; later amounts are held to 0..1.
    EXPECT_EQ(gauge.fillAmount(), 1);
    gauge.SetFillAmount(1.5f);
    EXPECT_EQ(gauge.fillAmount(), 1);
    gauge.SetFillAmount(-0.2f);
    EXPECT_EQ(gauge.fillAmount(), 0);
}

TEST(Image, LinearFillsShowAShareOfTheRect) {
    using enum ui::ImageType;
    using enum ui::FillMethod;
    using enum ui::FillOrigin;
    struct Case {
        ui::ImageType type;
        ui::FillMethod method;
        ui::FillOrigin origin;
        Vec2 min, size;  // of a 200 × 20 rect pivoted at its centre, 0.25 filled
    };
    // The rect spans -100..100 by -10..10 with y upwards. A quarter of the width is 50, so a fill
    // from the right begins at 100 - 50 = 50; a quarter of the height is 5, so one from the top
    // begins at 10 - 5 = 5. A simple image ignores the amount.
    const std::vector<Case> cases = {
        {Filled, Horizontal, Left, {-100, -10}, {50, 20}},
        {Filled, Horizontal, Right, {50, -10}, {50, 20}},
        {Filled, Vertical, Top, {-100, 5}, {200, 5}},
        // A side that does not fit the method starts from the method's first side.
        {Filled, Vertical, Left, {-100, -10}, {200, 5}},
        {Simple, Horizontal, Left, {-100, -10}, {200, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.origin));
        test::UiScene s;
        ui::Image& bar = s.Panel("bar", s.root(), {200, 20});
        bar.type = c.type;
        bar.fillMethod = c.method;
        bar.fillOrigin = c.origin;
        bar.SetFillAmount(0.25f);
        // Exact comparison holds because 0.25 and its products here have exact float values.
        EXPECT_EQ(bar.VisibleRect().min, c.min);
        EXPECT_EQ(bar.VisibleRect().size, c.size);
    }
}

TEST(Canvas, DrawListIsInDrawOrderAndClippedByMasks) {
    test::UiScene s;
    ui::Image& back = s.Panel("back", s.root(), {400, 400});
    ui::Image& inner = s.Panel("inner", *back.rect(), {100, 100});
    ui::Image& hidden = s.Panel("hidden", *back.rect(), {100, 100});
    hidden.gameObject().SetActive(false);
    ui::Text& label = s.Widget("label", s.root(), {50, 20}).gameObject().AddComponent<ui::Text>();
    // The mask comes after the children and still clips them, as the list is asked for later.
    back.gameObject().AddComponent<ui::RectMask>();

    const std::vector<ui::DrawItem> items = s.canvas.DrawList();
    // The inactive panel yields no item. A parent comes before its child, and the label, a later
    // sibling of the parent, comes last.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic, &back);
    EXPECT_EQ(items[1].graphic, &inner);
    EXPECT_EQ(items[2].graphic, &label);
    EXPECT_FALSE(items[0].clip.has_value());  // a mask clips what is inside it, not itself
    ASSERT_TRUE(items[1].clip.has_value());
    // The clip is the masked panel's own rect in canvas coordinates: 440 + 200 and 160 + 200 put
    // its centre at (640, 360).
    EXPECT_EQ(items[1].clip->min, Vec2(440, 160));
    EXPECT_EQ(items[1].clip->size, Vec2(400, 400));
    EXPECT_FALSE(items[2].clip.has_value());
}

}  // namespace
}  // namespace dm
