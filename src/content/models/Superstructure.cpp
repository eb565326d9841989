/*
 * Turns a ship's plan into geometry for everything that stands on the hull. The entry point walks
 * the plan's lists and hands each item to a small builder, which appends boxes, prisms and tapered
 * tubes to the mesh of the paint it should wear. Nothing is returned: the result gathers in the
 * parts passed in. Heights in the plan are absolute, so most builders never ask where the deck is;
 * hatches, tanker pipes and the working deck read it from the hull form. Only the container stacks
 * draw from the random generator, so the order of the bays decides the cargo a seed gives.
 */
#include "content/models/Superstructure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace dm::models {

namespace {

constexpr float kGlassProud = 0.04f;  // windows stand this far off the wall so they never flicker

bool High(Detail d) {
    return d == Detail::High;
}

// A pane on the wall x = ±wall (side) facing out.
void SidePane(FlatMesh& m, float x, float y0, float y1, float z0, float z1) {
    // The last point lies on the centre line, inboard of the wall. The corners come in the same
    // order for either side, so it is this point that tells the quad which way is out.
    m.QuadOut({x, y0, z0}, {x, y1, z0}, {x, y1, z1}, {x, y0, z1},
              {0, (y0 + y1) / 2, (z0 + z1) / 2});
}
// A pane on the wall z = front facing +z (or -z when `aft`).
void FrontPane(FlatMesh& m, float z, float y0, float y1, float x0, float x1, bool aft) {
    // A point one metre behind the pane, inside the house, from which the pane must face away.
    const float in = aft ? z + 1 : z - 1;
    m.QuadOut({x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z},
              {(x0 + x1) / 2, (y0 + y1) / 2, in});
}

// A band of windows along both sides of a wall: one long pane in the low model, single
// windows in the high one.
void WindowBand(FlatMesh& glass, float half, float y0, float y1, float zAft, float zFwd, Detail d) {
    // Also catches limits that have crossed, as on a house shorter than its own margins.
    if (zFwd - zAft < 0.8f) return;
    const float x = half + kGlassProud;
    if (!High(d)) {
        for (float s : {1.f, -1.f})
            SidePane(glass, s * x, y0, y1, zAft, zFwd);
        return;
    }
    const float pitch = 2.2f, width = 1.3f;
    // As many whole pitches as fit, but at least one: 10 m gives 4 windows.
    const int n = std::max(1, static_cast<int>((zFwd - zAft) / pitch));
    // Centres the row: 4 windows span 3 pitches, so the first sits 3.3 m aft of the middle. A lone
    // window on the shortest allowed wall of 0.8 m overhangs its limits by 0.25 m at each end,
    // which the 0.6 m margin of a house absorbs.
    const float start = (zAft + zFwd) / 2 - pitch * static_cast<float>(n - 1) / 2;
    for (int i = 0; i < n; ++i) {
        const float zc = start + pitch * static_cast<float>(i);
        for (float s : {1.f, -1.f})
            SidePane(glass, s * x, y0, y1, zc - width / 2, zc + width / 2);
    }
}

// Draws one band of glass per house whatever its height, so a house several decks high has to be
// planned as several houses to show several rows.
void HouseBlock(Parts& parts, const House& h, Detail d) {
    const std::vector<Vec2> outline =
        RoundedRect(h.half, h.zAft, h.zFwd, h.chamferFwd, h.chamferAft);
    // The offset moves the top outline aft by the rake while the foot stays in place.
    Prism(parts[h.paint], outline, h.y0, h.y1, {0, -h.rake});
    if (!h.windows) return;
    const float height = h.y1 - h.y0;
    // The glass is set as a share of the height: on a 2.7 m tier it runs from 1.13 to 1.94 m above
    // the floor.
    const float y0 = h.y0 + 0.42f * height, y1 = h.y0 + 0.72f * height;
    WindowBand(parts[Paint::Windows], h.half, y0, y1, h.zAft + h.chamferAft + 0.6f,
               h.zFwd - h.chamferFwd - 0.6f, d);
    // Half the flat part of the front, less a margin, so the pane never reaches the chamfered
    // corners. A front too narrow for a pane over 1 m wide gets none.
    const float across = h.half - h.chamferFwd - 0.4f;
    if (across > 0.5f) {
        FrontPane(parts[Paint::Windows], h.zFwd + kGlassProud, y0, y1, -across, across, false);
    }
}

// Built around the bridge's eye position, with the floor and the shared roof height as its limits.
void Wheelhouse(Parts& parts, const Bridge& b, Detail d) {
    const float roof = BridgeRoofY(b);
    const float zA = b.z - b.depth / 2, zF = b.z + b.depth / 2;
    // Boxes here are given by centre and half sizes, hence the halving of height and depth.
    Box(parts[Paint::House], {0, (b.floorY + roof) / 2, b.z},
        {b.half, (roof - b.floorY) / 2, b.depth / 2});
    // A roof that overhangs a little: the wheelhouse reads as one at a glance.
    Box(parts[Paint::House], {0, roof + 0.12f, b.z + 0.2f},
        {b.half + 0.3f, 0.12f, b.depth / 2 + 0.4f});
    // Fixed heights above the floor, so the glass stays under the 2.8 m roof.
    const float y0 = b.floorY + 1.2f, y1 = b.floorY + 2.3f;
    FlatMesh& glass = parts[Paint::Windows];
    FrontPane(glass, zF + kGlassProud, y0, y1, -b.half + 0.2f, b.half - 0.2f, false);
    if (b.allRound) {
        FrontPane(glass, zA - kGlassProud, y0, y1, -b.half + 0.2f, b.half - 0.2f, true);
        // Low is passed on purpose whatever the detail: it gives one unbroken pane in place of
        // separate windows.
        WindowBand(glass, b.half, y0, y1, zA + 0.3f, zF - 0.3f, Detail::Low);
    } else {
        // Side glass covers only the forward part of the wall. A depth of 4 m gives 1.6 - 0.3 =
        // 1.3 m of it; below 2.75 m of depth the strip is under 0.8 m and WindowBand leaves it
        // out.
        WindowBand(glass, b.half, y0, y1, zF - std::min(2.f, b.depth * 0.4f), zF - 0.3f,
                   Detail::Low);
    }
    if (b.wingHalf <= b.half) return;
    // Open wings out to the ship's side, with a solid dodger.
    const float wingDepth = std::min(2.5f, b.depth * 0.8f);
    // Sets the wings' front edge flush with the front of the wheelhouse.
    const float zc = zF - wingDepth / 2;
    for (float s : {1.f, -1.f}) {
        // Each wing fills the gap from the wheelhouse wall to the wing's end: with half-widths of
        // 3 and 8 it is centred at 5.5 and reaches 2.5 either way.
        const float xc = s * (b.half + b.wingHalf) / 2, hx = (b.wingHalf - b.half) / 2;
        // The slab hangs below the floor level, so its top is flush with the wheelhouse floor.
        Box(parts[Paint::House], {xc, b.floorY - 0.15f, zc}, {hx, 0.15f, wingDepth / 2});
        Box(parts[Paint::House], {xc, b.floorY + 0.55f, zF - 0.08f}, {hx, 0.55f, 0.08f});
        Box(parts[Paint::House], {s * (b.wingHalf - 0.08f), b.floorY + 0.55f, zc},
            {0.08f, 0.55f, wingDepth / 2});
    }
    if (High(d)) {
        // A radar mast on the roof.
        Frustum(parts[Paint::Fittings], {0, roof + 0.2f, b.z - b.depth * 0.2f},
                {0, roof + 2.4f, b.z - b.depth * 0.2f}, 0.15f, 0.1f, 6);
        Box(parts[Paint::Fittings], {0, roof + 2.5f, b.z - b.depth * 0.2f},
            {std::min(2.f, b.half), 0.08f, 0.2f});
    }
}

// Stacks prisms that share one outline, each shifted so that the whole follows a single leaning
// axis. The outline is centred on the origin and moved to the funnel's place at the end.
void FunnelStack(Parts& parts, const Funnel& f, Detail d) {
    const int sides = High(d) ? 16 : 8;
    const float height = f.topY - f.baseY;
    // Metres aft per metre of height: a rake of 6 degrees gives about 0.105, or 1.05 m over a 10 m
    // funnel.
    const float lean = std::tan(f.rake * kDeg2Rad);
    const std::vector<Vec2> outline = f.casing
                                          ? RoundedRect(f.halfWidth, -f.halfLength, f.halfLength,
                                                        f.halfWidth * 0.4f, f.halfWidth * 0.2f)
                                          : EllipseOutline(f.halfWidth, f.halfLength, sides);
    // Body, an optional band, the top: each piece leans aft with the rake.
    std::vector<std::pair<float, Paint>> pieces;
    // The numbers are the upper ends of the pieces as shares of the height. They must rise and
    // finish at 1. On a 10 m funnel the band lies between 6.2 and 7.4 m.
    if (f.band) {
        pieces = {{0.62f, Paint::Funnel},
                  {0.74f, Paint::FunnelBand},
                  {0.86f, Paint::Funnel},
                  {1.f, Paint::FunnelTop}};
    } else {
        pieces = {{0.84f, Paint::Funnel}, {1.f, Paint::FunnelTop}};
    }
    float from = 0;
    for (const auto& [to, paint] : pieces) {
        const float y0 = f.baseY + from * height, y1 = f.baseY + to * height;
        const float z0 = -lean * (y0 - f.baseY), z1 = -lean * (y1 - f.baseY);
        // The outline is a plan view, so its y is the ship's z. Moving the foot by z0 and the top
        // by a further z1 - z0 makes a piece start exactly where the one below ended.
        std::vector<Vec2> shifted = outline;
        for (Vec2& p : shifted)
            p.y += z0;
        Prism(parts[paint], shifted, y0, y1, {0, z1 - z0}, Place{{f.x, 0, f.z}});
        // Carries the end of this piece to the start of the next, which leaves no gap between
        // them.
        from = to;
    }
    if (High(d) && !f.casing) {
        // The dark mouth: a cap just inside the rim.
        std::vector<Vec2> mouth = EllipseOutline(f.halfWidth * 0.85f, f.halfLength * 0.85f, sides);
        const float zTop = -lean * height;
        for (Vec2& p : mouth)
            p.y += zTop;
        // Ends 0.02 m above the funnel's top so that the two faces do not lie in one plane and
        // flicker.
        Prism(parts[Paint::Fittings], mouth, f.topY - 0.3f, f.topY + 0.02f, {0, 0},
              Place{{f.x, 0, f.z}});
    }
}

// The pole thins to half its radius at the top and leans aft about its foot. Legs and yard are
// placed along that leaning line, so they follow any rake.
void MastPole(Parts& parts, const Mast& m, float beam, Detail d) {
    const float lean = std::tan(m.rake * kDeg2Rad) * (m.topY - m.baseY);
    const Vec3 foot{0, m.baseY, m.z}, top{0, m.topY, m.z - lean};
    const int sides = High(d) ? 8 : 5;
    Frustum(parts[Paint::Fittings], foot, top, m.radius, m.radius * 0.5f, sides);
    if (m.tripod) {
        const Vec3 knee = foot + (top - foot) * 0.55f;
        // Limits the legs by both beam and height: a 20 m mast on a 30 m beam spreads them min(6,
        // 7) = 6 m each way and sets their feet 3.6 m aft.
        const float spread = std::min(0.2f * beam, 0.35f * (m.topY - m.baseY));
        for (float s : {1.f, -1.f}) {
            Frustum(parts[Paint::Fittings], {s * spread, m.baseY, m.z - spread * 0.6f}, knee,
                    m.radius * 0.8f, m.radius * 0.6f, sides);
        }
    }
    if (m.yard > 0) {
        const Vec3 at = foot + (top - foot) * 0.8f;
        Box(parts[Paint::Fittings], at, {m.yard, m.radius * 0.35f, m.radius * 0.35f});
    }
}

// The first and last boats stand exactly on the row's ends, the rest evenly between. A count below
// one still gives one boat, in the middle of the row.
void BoatRowOf(Parts& parts, const BoatRow& row, Detail d) {
    const int rings = High(d) ? 4 : 2, segments = High(d) ? 8 : 6;
    const float len = row.length;
    const int n = std::max(1, row.count);
    // With n boats there are n - 1 gaps; the test keeps a single boat from dividing by zero.
    const float pitch = n > 1 ? (row.zFwd - row.zAft) / static_cast<float>(n - 1) : 0.f;
    const float zStart = n > 1 ? row.zAft : (row.zAft + row.zFwd) / 2;
    const float sidesAt[2] = {row.x, -row.x};
    // A row on the centre line is drawn once, since its mirror image would fall on top of it.
    const int sides = row.x <= 0.01f ? 1 : 2;
    for (int i = 0; i < n; ++i) {
        const float z = zStart + pitch * static_cast<float>(i);
        for (int s = 0; s < sides; ++s) {
            const float x = sidesAt[s];
            // Adding the ellipsoid's own half-height leaves the keel 0.6 m above the row's level.
            const Vec3 c{x, row.y + 0.6f + 0.12f * len, z};
            Ellipsoid(parts[Paint::Boats], c, {0.16f * len, 0.12f * len, 0.5f * len}, rings,
                      segments);
            if (High(d)) {
                for (float e : {-0.3f, 0.3f}) {
                    // The posts start at the row's level and stand 0.8 + 0.3 * length high: 3.2 m
                    // for an 8 m boat, whose top is at 2.52 m.
                    Box(parts[Paint::Fittings], {x, row.y + 0.4f + 0.15f * len, z + e * len},
                        {0.05f, 0.4f + 0.15f * len, 0.05f});
                }
            }
        }
    }
}

void CraneOf(Parts& parts, const Crane& c, Detail d) {
    // Turns and moves the crane in plan only. The height stays 0, so the coordinates below carry
    // absolute heights.
    const Place at{{c.x, 0, c.z}, Yaw(c.yawDegrees)};
    FlatMesh& m = parts[Paint::Cranes];
    Frustum(m, {0, c.baseY, 0}, {0, c.baseY + c.height, 0}, 0.9f, 0.7f, High(d) ? 8 : 5, at);
    Box(m, {0, c.baseY + c.height + 1, 0.5f}, {1.2f, 1.f, 1.5f}, at);
    // The jib, raised 25 degrees, from the top of the pedestal.
    const Place jib = at.Then(Place{{0, c.baseY + c.height + 0.6f, 0.5f}, Pitch(-25)});
    // Centred half its length out, which puts the inner end at the pivot.
    Box(m, {0, 0, c.jib / 2}, {0.35f, 0.45f, c.jib / 2}, jib);
}

void TurretOf(Parts& parts, const Turret& t, Detail d) {
    // A half turn is all an after turret needs; the guns are modelled pointing ahead.
    const Place at{{0, 0, t.z}, Yaw(t.facesAft ? 180.f : 0.f)};
    const float r = t.radius;
    // The barbette reaches down into the deck, so a superfiring turret stands on it.
    Frustum(parts[Paint::House], {0, t.baseY - 2.5f, 0}, {0, t.baseY + 0.5f, 0}, r, r,
            High(d) ? 12 : 8, at);
    TaperedBox(parts[Paint::House], {0, t.baseY + 0.5f + 0.35f * r, 0},
               {0.8f * r, 0.35f * r, 0.9f * r}, {0, -0.1f * r}, {0.85f, 0.8f}, at);
    const int guns = std::max(1, t.guns);
    for (int g = 0; g < guns; ++g) {
        // Spreads the guns over 0.6 of the radius: three stand at -0.3 r, 0 and 0.3 r. A single
        // gun is handled apart, as guns - 1 would be a zero divisor.
        const float x =
            guns == 1 ? 0.f
                      : (static_cast<float>(g) / static_cast<float>(guns - 1) - 0.5f) * 0.6f * r;
        const float len = 2.4f * r;
        // The barrel begins inside the gunhouse, whose half-length is 0.9 r, so no gap shows, and
        // rises slightly toward the muzzle.
        Frustum(parts[Paint::Fittings], {x, t.baseY + 0.5f + 0.35f * r, 0.6f * r},
                {x, t.baseY + 0.5f + 0.42f * r, 0.6f * r + len}, 0.1f * r, 0.07f * r, 6, at);
    }
}

// Fills the bay with rows across and bays along, both centred, then trims the rows to the hull.
// The random draws happen in loop order, so adding or moving one changes all the cargo after it.
void ContainerStacks(Parts& parts, const ContainerBay& bay, const HullForm& form, Detail d,
                     Rng& rng) {
    constexpr float kLength = 12.2f, kWidth = 2.44f, kHeight = 2.6f, kGap = 0.5f;
    // The plan's row count is only an upper limit: a half-width of 12 m holds 24 / 2.54, so 9
    // rows.
    const int rows =
        std::max(1, std::min(bay.rows, static_cast<int>(2 * bay.half / (kWidth + 0.1f))));
    // 50 m takes 3 bays of 12.7 m, and what is left over is split between the ends. A space too
    // short for one container still gets one bay.
    const int bays = std::max(1, static_cast<int>((bay.zFwd - bay.zAft) / (kLength + kGap)));
    const float z0 = (bay.zAft + bay.zFwd) / 2 - (kLength + kGap) * static_cast<float>(bays) / 2;
    for (int b = 0; b < bays; ++b) {
        const float zc = z0 + (kLength + kGap) * (static_cast<float>(b) + 0.5f);
        // Toward the ends the hull narrows: fewer rows fit.
        const float room =
            std::min(form.DeckHalf(zc - kLength / 2), form.DeckHalf(zc + kLength / 2)) - 0.6f;
        // Can come out as zero or less where the deck is very narrow; the loop then does not run
        // and that bay stays empty.
        const int fit = std::min(rows, static_cast<int>(2 * room / (kWidth + 0.1f)));
        for (int r = 0; r < fit; ++r) {
            const float xc =
                (static_cast<float>(r) - static_cast<float>(fit - 1) / 2) * (kWidth + 0.1f);
            // Stacks are not all as high: a deck load looks loaded by hand.
            const int tiers = std::max(1, bay.tiers - rng.Below(2));
            // The low model draws a whole stack as one box in one colour, the high one a box per
            // container.
            if (!High(d)) {
                const auto paint =
                    static_cast<Paint>(static_cast<int>(Paint::Cargo0) + rng.Below(5));
                Box(parts[paint], {xc, bay.baseY + kHeight * static_cast<float>(tiers) / 2, zc},
                    {kWidth / 2, kHeight * static_cast<float>(tiers) / 2, kLength / 2});
                continue;
            }
            for (int t = 0; t < tiers; ++t) {
                const auto paint =
                    static_cast<Paint>(static_cast<int>(Paint::Cargo0) + rng.Below(5));
                // Drawn 0.03 m short on the sides, top and bottom, which leaves a 0.06 m seam
                // between tiers.
                Box(parts[paint], {xc, bay.baseY + kHeight * (static_cast<float>(t) + 0.5f), zc},
                    {kWidth / 2 - 0.03f, kHeight / 2 - 0.03f, kLength / 2});
            }
        }
    }
}

void TankerDeck(Parts& parts, const ShipPlan& plan, const HullForm& form, Detail d) {
    // One height, read amidships, serves the full run, so pipes and catwalk stay level whatever
    // the sheer.
    const float deck = form.DeckY(0);
    const float zA = plan.cargoDeckAft, zF = plan.cargoDeckFwd;
    const int sides = High(d) ? 8 : 4;
    const float r = 0.35f + form.beam() * 0.004f;
    for (float x : {-0.06f, 0.06f}) {
        Frustum(parts[Paint::Metal], {x * form.beam(), deck + 0.8f, zA},
                {x * form.beam(), deck + 0.8f, zF}, r, r, sides);
    }
    // The catwalk on its posts, the manifold across midships.
    Box(parts[Paint::Metal], {0, deck + 2.4f, (zA + zF) / 2}, {0.7f, 0.08f, (zF - zA) / 2});
    const int posts = High(d) ? 24 : 8;
    // The loop includes both ends, so it sets one post more than the count: 25 or 9. The same
    // steps make the first and last fall at the ends of the catwalk.
    for (int i = 0; i <= posts; ++i) {
        const float z = zA + (zF - zA) * static_cast<float>(i) / static_cast<float>(posts);
        Box(parts[Paint::Metal], {0, deck + 1.2f, z}, {0.12f, 1.2f, 0.12f});
    }
    Box(parts[Paint::Metal], {0, deck + 1.2f, (zA + zF) / 2 - 0.1f * (zF - zA)},
        {0.42f * form.beam(), 0.6f, 1.5f});
}

// A supply ship's open after deck: crash rails along both sides.
void WorkingDeck(Parts& parts, const ShipPlan& plan, const HullForm& form) {
    const float zA = plan.cargoDeckAft + 1, zF = plan.cargoDeckFwd;
    // Width and height are read once, at the middle of the deck, for one straight rail per side;
    // this suits a deck with nearly parallel sides.
    const float half = form.DeckHalf((zA + zF) / 2) - 0.6f;
    const float deck = form.DeckY((zA + zF) / 2);
    for (float s : {1.f, -1.f}) {
        Box(parts[Paint::Fittings], {s * half, deck + 1.3f, (zA + zF) / 2},
            {0.25f, 1.3f, (zF - zA) / 2});
    }
}

}  // namespace

// The one place that fixes the wheelhouse's height. The window heights in Wheelhouse assume that
// it stays above 2.3 m.
float BridgeRoofY(const Bridge& bridge) {
    return bridge.floorY + 2.8f;
}

void BuildSuperstructure(Parts& parts, const ShipPlan& plan, const HullForm& form, Detail detail,
                         Rng& rng) {
    for (const House& h : plan.houses)
        HouseBlock(parts, h, detail);
    Wheelhouse(parts, plan.bridge, detail);
    for (const Funnel& f : plan.funnels)
        FunnelStack(parts, f, detail);
    for (const Mast& m : plan.masts)
        MastPole(parts, m, form.beam(), detail);
    for (const BoatRow& b : plan.boats)
        BoatRowOf(parts, b, detail);
    for (const Hatch& h : plan.hatches) {
        const float deck = form.DeckY((h.zAft + h.zFwd) / 2);
        // The extra 0.05 m sinks the foot slightly into the deck, and raises the top by as much.
        Box(parts[Paint::Hatches], {0, deck + h.height / 2, (h.zAft + h.zFwd) / 2},
            {h.half, h.height / 2 + 0.05f, (h.zFwd - h.zAft) / 2});
    }
    for (const Crane& c : plan.cranes)
        CraneOf(parts, c, detail);
    for (const Turret& t : plan.turrets)
        TurretOf(parts, t, detail);
    for (const ContainerBay& b : plan.bays)
        ContainerStacks(parts, b, form, detail, rng);
    // Pipes take precedence over a working deck, since a tanker uses the same z range for its pipe
    // run. With the range left at its defaults of 0 and 0 neither rails nor pipes are drawn unless
    // the pipes are asked for.
    if (plan.deckPipes) {
        TankerDeck(parts, plan, form, detail);
    } else if (plan.cargoDeckFwd > plan.cargoDeckAft) {
        WorkingDeck(parts, plan, form);
    }
}

}  // namespace dm::models
