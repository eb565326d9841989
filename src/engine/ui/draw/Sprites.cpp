/*
 * Holds a constant table from sprite names to layer recipes and turns one layer at a time into
 * convex pieces. A caller looks up the layers by name, then asks for the pieces of each in the
 * widget's local rect. Shapes whose size is in reference units are built at their final size,
 * while the others are made in a unit square, turned there and then stretched over the layer's
 * area. The table is fixed at compile time, so the spans and names handed out stay valid for the
 * whole run.
 */
#include "ui/draw/Sprites.h"

#include <algorithm>
#include <cmath>

namespace dm::ui::draw {

namespace {

// Position and size as shares of the widget's rect, measured from its lower-left corner with y up.
constexpr Box Area(float x, float y, float w, float h) {
    return {{x, y}, {w, h}};
}
// A grey factor for the image's colour. Results above 1 are cut off later, so on a white image a
// factor over 1 changes nothing.
constexpr Color Shade(float k, float alpha = 1) {
    return {k, k, k, alpha};
}
constexpr float kCapsule = 1e4f;  // a radius past half of any side: round ends

// One layer with every default: an untinted box over the whole rect. It is also the answer for
// names the table lacks.
constexpr SpriteLayer kPlain[] = {{}};
constexpr SpriteLayer kCircle[] = {{.shape = Shape::Ellipse}};
constexpr SpriteLayer kRing[] = {{.shape = Shape::Ring, .size = 0.2f}};
constexpr SpriteLayer kRoundedBox[] = {{.shape = Shape::RoundedBox, .size = 8}};
constexpr SpriteLayer kTriangle[] = {{.shape = Shape::Triangle}};
constexpr SpriteLayer kArrow[] = {{.shape = Shape::Arrow}};
constexpr SpriteLayer kNeedle[] = {{.shape = Shape::Needle}};
// Disc, then rim, then a dark mark running from 0.55 to 0.95 of the height, which shows which way
// the knob is turned.
constexpr SpriteLayer kKnob[] = {
    {.shape = Shape::Ellipse},
    {.shape = Shape::Ring, .tint = Shade(1.35f), .size = 0.12f},
    {.shape = Shape::Box, .area = Area(0.46f, 0.55f, 0.08f, 0.4f), .tint = Shade(0.45f)},
};

// The bridge consoles.
constexpr SpriteLayer kButton[] = {
    {.shape = Shape::RoundedBox, .size = 6},
    // A lighter upper half reads as a raised key.
    {.shape = Shape::RoundedBox, .area = Area(0.03f, 0.5f, 0.94f, 0.45f), .tint = Shade(1.12f),
     .size = 5},
};
constexpr SpriteLayer kConsole[] = {{.shape = Shape::RoundedBox, .size = 14}};
constexpr SpriteLayer kLeverBack[] = {{.shape = Shape::RoundedBox, .size = 8}};
constexpr SpriteLayer kLinerFace[] = {{.shape = Shape::RoundedBox, .size = 18}};
constexpr SpriteLayer kCapsuleBar[] = {{.shape = Shape::RoundedBox, .size = kCapsule}};
constexpr SpriteLayer kOrderFrame[] = {{.shape = Shape::Frame, .size = 4}};
// Half a turn about the middle of the unit square, so the tip points down and the triangle still
// fills its area.
constexpr SpriteLayer kOrderTriangle[] = {{.shape = Shape::Triangle, .turn = 180}};
// The handle swings about its hub near the bottom end (the widgets pivot there).
constexpr SpriteLayer kHandle[] = {
    {.shape = Shape::RoundedBox, .size = kCapsule},
    {.shape = Shape::Ellipse, .area = Area(-0.3f, -0.1f, 1.6f, 0.4f), .tint = Shade(0.8f)},
};
// Has the same geometry as the full-power plate below and differs only in the window's tint, so
// swapping the two sprites moves no edge. Keep the two in step.
constexpr SpriteLayer kSidePlate[] = {
    {.shape = Shape::RoundedBox, .size = 6},
    {.shape = Shape::RoundedBox, .area = Area(0.18f, 0.1f, 0.64f, 0.8f), .tint = Shade(0.6f),
     .size = 4},
};
// Full power: the plate's window lights up.
constexpr SpriteLayer kSidePlateFull[] = {
    {.shape = Shape::RoundedBox, .size = 6},
    {.shape = Shape::RoundedBox, .area = Area(0.18f, 0.1f, 0.64f, 0.8f), .tint = Shade(1.6f),
     .size = 4},
};
// The body reaches up to 0.72 and the triangle starts at 0.68; the overlap hides any gap between
// them.
constexpr SpriteLayer kPod[] = {
    {.shape = Shape::RoundedBox, .area = Area(0.2f, 0, 0.6f, 0.72f), .size = kCapsule},
    {.shape = Shape::Triangle, .area = Area(0, 0.68f, 1, 0.32f)},
};
constexpr SpriteLayer kPodDial[] = {
    {.shape = Shape::Ellipse},
    {.shape = Shape::Ring, .tint = Shade(1.8f), .size = 0.04f},
    {.shape = Shape::Ticks, .tint = Shade(1.8f), .size = 0.1f, .count = 12},
};
constexpr SpriteLayer kHelmDial[] = {
    {.shape = Shape::HalfEllipse},
    // Amidships, where both gauges start.
    {.shape = Shape::Box, .area = Area(0.494f, 0.88f, 0.012f, 0.12f), .tint = Shade(2.2f)},
};
constexpr SpriteLayer kHelmGauge[] = {{.shape = Shape::Ring, .size = 0.16f}};
// The disc's alpha of 0.25 multiplies the image's own, leaving it faint behind the blades. The hub
// comes last to cover the point where the blades meet.
constexpr SpriteLayer kPropellerDial[] = {
    {.shape = Shape::Ellipse, .tint = Shade(1, 0.25f)},
    {.shape = Shape::Blades, .count = 3},
    {.shape = Shape::Ellipse, .area = Area(0.4f, 0.4f, 0.2f, 0.2f)},
};
// The lamps carry their own colours, which show unchanged only when the image's colour is white.
constexpr SpriteLayer kLampOff[] = {
    {.shape = Shape::Ellipse, .tint = {0.28f, 0.27f, 0.24f, 1}},
    {.shape = Shape::Ring, .tint = {0.5f, 0.45f, 0.35f, 1}, .size = 0.12f},
};
// The glow comes first and spills past the rect by a fifth of its size on each side, from -0.2 to
// 1.2. The small pale ellipse on top is the highlight.
constexpr SpriteLayer kLampOn[] = {
    {.shape = Shape::Ellipse, .area = Area(-0.2f, -0.2f, 1.4f, 1.4f), .tint = {1, 0.75f, 0.25f, 0.3f}},
    {.shape = Shape::Ellipse, .tint = {1, 0.8f, 0.3f, 1}},
    {.shape = Shape::Ellipse, .area = Area(0.28f, 0.5f, 0.24f, 0.24f), .tint = {1, 1, 0.9f, 0.7f}},
};

// The menu: a windsock streaming to the right from its mast, and the two sky choices.
constexpr SpriteLayer kWindSock[] = {
    {.shape = Shape::Triangle, .turn = -90},
    {.shape = Shape::Box, .area = Area(0.3f, 0.28f, 0.14f, 0.44f), .tint = Shade(3)},
    {.shape = Shape::Box, .area = Area(0.62f, 0.38f, 0.12f, 0.24f), .tint = Shade(3)},
};
// The rays span 0.375 to 0.5 from the centre and the disc ends at 0.28, which leaves a clear ring
// between them.
constexpr SpriteLayer kSkyClear[] = {
    {.shape = Shape::Ticks, .tint = Shade(1, 0.8f), .size = 0.25f, .count = 12},
    {.shape = Shape::Ellipse, .area = Area(0.22f, 0.22f, 0.56f, 0.56f)},
};
constexpr SpriteLayer kSkyOvercast[] = {
    {.shape = Shape::Ellipse, .area = Area(0.05f, 0.2f, 0.5f, 0.42f), .tint = Shade(2.6f)},
    {.shape = Shape::Ellipse, .area = Area(0.28f, 0.32f, 0.5f, 0.5f), .tint = Shade(3.2f)},
    {.shape = Shape::Ellipse, .area = Area(0.5f, 0.2f, 0.45f, 0.38f), .tint = Shade(2.8f)},
    {.shape = Shape::RoundedBox, .area = Area(0.1f, 0.2f, 0.8f, 0.2f), .tint = Shade(2.9f),
     .size = kCapsule},
};

struct Entry {
    std::string_view name;
    std::span<const SpriteLayer> layers;
};

// Several names may share one recipe, as the plain and old consoles do. The search takes the first
// match, so a repeated name further down would never be reached.
constexpr Entry kSprites[] = {
    {"circle", kCircle},
    {"ring", kRing},
    {"rounded_box", kRoundedBox},
    {"triangle", kTriangle},
    {"arrow", kArrow},
    {"needle", kNeedle},
    {"knob", kKnob},
    {"button", kButton},
    {"console", kConsole},
    {"old_console", kConsole},
    {"lever_back", kLeverBack},
    {"old_lever_back", kLeverBack},
    {"liner_face", kLinerFace},
    {"lock_bar", kCapsuleBar},
    {"helm_lever", kCapsuleBar},
    {"order_frame", kOrderFrame},
    {"order_triangle", kOrderTriangle},
    {"liner_handle", kHandle},
    {"old_handle", kHandle},
    {"old_side", kSidePlate},
    {"old_side_full", kSidePlateFull},
    {"pod", kPod},
    {"pod_dial", kPodDial},
    {"helm_dial", kHelmDial},
    {"helm_gauge", kHelmGauge},
    {"propeller_dial", kPropellerDial},
    {"lamp_off", kLampOff},
    {"lamp_on", kLampOn},
    {"windsock", kWindSock},
    {"sky_clear", kSkyClear},
    {"sky_overcast", kSkyOvercast},
};

// Exact, case-sensitive search from the top. The pointer leads into the constant table, and null
// means the name is not there.
const Entry* Find(std::string_view name) {
    for (const Entry& e : kSprites) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr Box kUnit{{0, 0}, {1, 1}};

// Marks round the rim of the unit square's circle, the first at the top.
std::vector<Polygon> TickPieces(int count, float length) {
    std::vector<Polygon> ticks;
    const float halfWidth = 0.012f;
    // Length is a share of the radius: 0.1 gives marks from 0.45 to 0.5 out from the centre.
    const float r1 = 0.5f, r0 = 0.5f * (1 - std::clamp(length, 0.f, 1.f));
    for (int k = 0; k < count; ++k) {
        const Polygon upright = {{0.5f - halfWidth, 0.5f + r0},
                                 {0.5f + halfWidth, 0.5f + r0},
                                 {0.5f + halfWidth, 0.5f + r1},
                                 {0.5f - halfWidth, 0.5f + r1}};
        // Twelve marks stand 30 degrees apart. A count of zero or less never enters the loop and
        // gives no marks.
        ticks.push_back(Rotated(upright, kMiddle, 360.f * static_cast<float>(k) /
                                                      static_cast<float>(std::max(count, 1))));
    }
    return ticks;
}

std::vector<Polygon> BladePieces(int count) {
    std::vector<Polygon> blades;
    // One upright blade, 0.2 wide and reaching from the centre to the top of the unit square; the
    // others are turned copies of it.
    const Polygon upright = EllipsePolygon(Area(0.4f, 0.5f, 0.2f, 0.5f), 20);
    for (int k = 0; k < count; ++k) {
        blades.push_back(Rotated(upright, kMiddle, 360.f * static_cast<float>(k) /
                                                       static_cast<float>(std::max(count, 1))));
    }
    return blades;
}

// The shapes drawn in the unit square, before they are stretched over their area.
std::vector<Polygon> UnitPieces(const SpriteLayer& layer) {
    switch (layer.shape) {
        case Shape::Ellipse:
            return {EllipsePolygon(kUnit)};
        case Shape::HalfEllipse:
            // The box is twice the unit height and centred on the bottom edge, so its upper half
            // exactly fills the unit square.
            return {EllipseArcPolygon(Area(0, -1, 1, 2), 0, 180, 36)};
        case Shape::Ring:
            return RingPieces(kUnit, layer.size);
        case Shape::Ticks:
            return TickPieces(layer.count, layer.size);
        case Shape::Triangle:
            return {{{0, 0}, {1, 0}, {0.5f, 1}}};
        case Shape::Arrow:
            // The whole arrow is dented at its shoulders and would break the convex rule, so shaft
            // and head are separate pieces meeting at 0.55.
            return {{{0.35f, 0}, {0.65f, 0}, {0.65f, 0.55f}, {0.35f, 0.55f}},
                    {{0, 0.55f}, {1, 0.55f}, {0.5f, 1}}};
        case Shape::Needle:
            return {{{0.5f, 0}, {1, 0.12f}, {0.5f, 1}, {0, 0.12f}}};
        case Shape::Blades:
            return BladePieces(layer.count);
        case Shape::Box:
        case Shape::RoundedBox:
        case Shape::Frame:
            // LayerPieces builds these three itself before it would come here; the box below is
            // what they would fall back to.
            break;
    }
    return {BoxPolygon(kUnit)};
}

std::vector<Polygon> FramePieces(const Box& b, float width) {
    // A border wider than half the shorter side would make opposite strips overlap, so it stops
    // there. With no width the frame becomes a filled box.
    const float w = std::min(width, std::min(b.size.x, b.size.y) * 0.5f);
    if (!(w > 0)) return {BoxPolygon(b)};
    const Vec2 lo = b.min, hi = b.max();
    // The bottom and top strips take the full width and the side strips only the height between
    // them. No corner is covered twice, which would show as a darker patch in a translucent
    // colour.
    return {BoxPolygon(Box::FromCorners(lo, {hi.x, lo.y + w})),
            BoxPolygon(Box::FromCorners({lo.x, hi.y - w}, hi)),
            BoxPolygon(Box::FromCorners({lo.x, lo.y + w}, {lo.x + w, hi.y - w})),
            BoxPolygon(Box::FromCorners({hi.x - w, lo.y + w}, {hi.x, hi.y - w}))};
}

}  // namespace

std::span<const SpriteLayer> SpriteLayers(std::string_view name) {
    const Entry* e = Find(name);
    return e ? e->layers : std::span<const SpriteLayer>(kPlain);
}

// Tells a missing name apart from a plain one, which the layer lookup cannot do since it answers
// both with a rectangle.
bool IsKnownSprite(std::string_view name) {
    return Find(name) != nullptr;
}

std::vector<std::string_view> SpriteNames() {
    std::vector<std::string_view> names;
    for (const Entry& e : kSprites) names.push_back(e.name);
    return names;
}

std::vector<Polygon> LayerPieces(const SpriteLayer& layer, const Box& rect) {
    // A rect with a negative size covers the same ground; the pieces keep their winding.
    const Box r = Box::FromCorners(rect.min, rect.max());
    // In a 200 by 100 rect at the origin, the button's upper layer covers x from 6 to 194 and y
    // from 50 to 95.
    const Box area = Box::FromCorners(r.min + layer.area.min * r.size,
                                      r.min + layer.area.max() * r.size);
    // Corner radii and border widths must not stretch with the widget, so these shapes are made
    // straight at the final size.
    switch (layer.shape) {
        case Shape::Box:
            return {BoxPolygon(area)};
        case Shape::RoundedBox:
            return {RoundedBoxPolygon(area, layer.size)};
        case Shape::Frame:
            return FramePieces(area, layer.size);
        default:
            break;
    }
    std::vector<Polygon> pieces = UnitPieces(layer);
    for (Polygon& p : pieces) {
        // The turn comes before the stretch. A triangle turned by -90 still spans the unit square
        // and so fills its area exactly; turned afterwards, it would stick out of any area that is
        // not square.
        if (layer.turn != 0) p = Rotated(p, kMiddle, layer.turn);
        for (Vec2& q : p) q = area.min + q * area.size;
    }
    return pieces;
}

}  // namespace dm::ui::draw
