/*
 * Checks the polygons that radial fills, box clipping and sprites are made of. MassOf reduces a
 * list of pieces to one area and one centroid, so the tests can ask how much is left and on which
 * side without depending on how a shape was cut up or where its vertices start. Pieces of fills
 * and sprites are also held to be convex and counter-clockwise, which shows as a positive signed
 * area.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ui/Image.h"
#include "ui/draw/Geometry.h"
#include "ui/draw/Sprites.h"

namespace dm {
namespace {

using ui::draw::Polygon;

// The centroid means something only when the area is not zero; otherwise it stays at the origin.
struct Mass {
    float area = 0;
    Vec2 centroid{0, 0};
};

// Sums, for each edge, the signed triangle it forms with the origin: the area is cross / 2 and the
// centroid (a + b) / 3, hence the 6 in the moment. For a 10 × 10 square with a corner at the
// origin, two edges give 0 and two give 50, so the area is 100 and the centroid (5, 5). Clockwise
// pieces count as negative, and overlapping ones count twice.
Mass MassOf(const std::vector<Polygon>& pieces) {
    Mass m;
    Vec2 moment{0, 0};
    for (const Polygon& p : pieces) {
        for (std::size_t i = 0; i < p.size(); ++i) {
            // The modulo joins the last vertex back to the first, closing the outline.
            const Vec2 a = p[i], b = p[(i + 1) % p.size()];
            const float cross = a.x * b.y - b.x * a.y;
            m.area += cross * 0.5f;
            moment += (a + b) * cross / 6.f;
        }
    }
    if (m.area != 0) m.centroid = moment / m.area;
    return m;
}

// Offsets within a thousandth count as centred, so rounding in a symmetric fill is not taken for a
// side.
int Sign(float v) {
    return v > 1e-3f ? 1 : (v < -1e-3f ? -1 : 0);
}

TEST(RadialFill, SliceCoversItsShareFromTheOriginSide) {
    using enum ui::FillOrigin;
    struct Case {
        ui::FillOrigin origin;
        bool clockwise;
        float amount;
        float share;       // of the frame's area
        int sideX, sideY;  // where the filled part's centroid lies from the centre
    };
    // Half a turn clockwise from the bottom passes the left side on its way to the top. It fills
    // the left half, whose centroid lies at -1 across and 0 in height.
    const std::vector<Case> cases = {
        {Top, true, 0, 0, 0, 0},
        {Top, true, 0.25f, 0.25f, 1, 1},    // amidships toward starboard
        {Top, false, 0.25f, 0.25f, -1, 1},  // and toward port
        {Bottom, true, 0.5f, 0.5f, -1, 0},
        {Bottom, false, 0.5f, 0.5f, 1, 0},
        {Right, false, 0.75f, 0.75f, -1, 1},  // all but the lower-right quarter
        {Left, true, 1, 1, 0, 0},
    };
    // A square dial and a wide bar: the share follows the fill, whatever the proportions.
    const std::vector<ui::Box> frames = {{{-50, -50}, {100, 100}}, {{10, 20}, {300, 60}}};
    for (const ui::Box& frame : frames) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "origin " << static_cast<int>(c.origin) << " cw "
                                            << c.clockwise << " amount " << c.amount
                                            << " frame width " << frame.size.x);
            ui::Image image;
            image.fillOrigin = c.origin;
            image.fillClockwise = c.clockwise;
            image.SetFillAmount(c.amount);
            const auto pieces =
                ui::draw::ClipToArc(ui::draw::BoxPolygon(frame), frame, image.RadialArc());
            const Mass m = MassOf(pieces);
            EXPECT_NEAR(m.area, c.share * frame.size.x * frame.size.y, 1e-2f);
            // An empty fill has no centroid to compare.
            if (c.amount > 0) {
                // Dividing by the frame's size turns the offset into a fraction of the frame, so
                // Sign's tolerance means the same for the square and the wide bar.
                const Vec2 off = (m.centroid - frame.center()) / frame.size;
                EXPECT_EQ(Sign(off.x), c.sideX);
                EXPECT_EQ(Sign(off.y), c.sideY);
            }
            // A fill of three quarters is a shape with a dent, so it has to arrive as several
            // convex pieces.
            for (const Polygon& p : pieces) {
                EXPECT_TRUE(ui::draw::IsConvex(p));
                EXPECT_GT(ui::draw::SignedArea(p), 0);
            }
        }
    }
}

TEST(RadialFill, ASliceOfARingKeepsTheHole) {
    const ui::Box frame{{-100, -100}, {200, 200}};
    const auto ring = ui::draw::RingPieces(frame, 0.25f, 64);
    const ui::Image::Arc quarter{90, -90};  // from the top, clockwise
    std::vector<Polygon> slice;
    for (const Polygon& p : ring) {
        for (Polygon& q : ui::draw::ClipToArc(p, frame, quarter)) slice.push_back(q);
    }
    EXPECT_NEAR(MassOf(slice).area, MassOf(ring).area / 4, 1.f);
    for (const Polygon& p : slice) {
        for (Vec2 q : p) {
            // The hole has a radius of 75, but its rim is made of 64 straight chords. The middle
            // of a chord lies closer to the centre, at 75 × cos(π / 64), about 74.91.
            EXPECT_GE(glm::length(q), 75 * std::cos(kPi / 64) - 1e-2f);  // nothing in the hole
            EXPECT_GE(q.x, -1e-3f);
            EXPECT_GE(q.y, -1e-3f);
        }
    }
}

TEST(ClipToBox, KeepsTheOverlapOnly) {
    const Polygon square = ui::draw::BoxPolygon({{0, 0}, {10, 10}});
    // A box is its lower-left corner and its size, so this one spans x 5 to 25 and y -5 to 5 and
    // shares 5 × 5 = 25 with the square.
    EXPECT_NEAR(MassOf({ui::draw::ClipToBox(square, {{5, -5}, {20, 10}})}).area, 25, 1e-4f);
    EXPECT_TRUE(ui::draw::ClipToBox(square, {{20, 20}, {5, 5}}).empty());
    EXPECT_TRUE(ui::draw::ClipToBox(square, {{10, 0}, {5, 10}}).empty());  // edge contact only
}

TEST(Sprites, EveryPieceIsAConvexCounterClockwiseFill) {
    // The painter fills each piece as one fan; a dent or a reversed piece would draw wrong.
    const std::vector<ui::Box> rects = {{{-50, -50}, {100, 100}}, {{0, 0}, {240, 36}},
                                        {{-5, -4}, {10, 120}}};
    for (std::string_view name : ui::draw::SpriteNames()) {
        for (const ui::Box& rect : rects) {
            SCOPED_TRACE(testing::Message() << name << " " << rect.size.x << "x" << rect.size.y);
            std::size_t pieces = 0;
            for (const ui::draw::SpriteLayer& layer : ui::draw::SpriteLayers(name)) {
                for (const Polygon& p : ui::draw::LayerPieces(layer, rect)) {
                    ++pieces;
                    EXPECT_TRUE(ui::draw::IsConvex(p));
                    EXPECT_GT(ui::draw::SignedArea(p), 0);
                }
            }
            // Without this count a sprite that yields no pieces would pass, since the checks above
            // would not run.
            EXPECT_GT(pieces, 0u);
        }
    }
}

TEST(Sprites, AnUnknownNameIsThePlainRectangle) {
    EXPECT_FALSE(ui::draw::IsKnownSprite("no_such_sprite"));
    for (std::string_view name : {"", "no_such_sprite"}) {
        const auto layers = ui::draw::SpriteLayers(name);
        ASSERT_EQ(layers.size(), 1u);
        const auto pieces = ui::draw::LayerPieces(layers[0], {{-10, -5}, {20, 10}});
        ASSERT_EQ(pieces.size(), 1u);
        // The single piece has the rect's full area, 20 × 10 = 200, so nothing is cut off or
        // rounded.
        EXPECT_NEAR(ui::draw::SignedArea(pieces[0]), 200, 1e-4f);
    }
}

}  // namespace
}  // namespace dm
