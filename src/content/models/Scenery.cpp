/*
 * Builds tugs, icebergs, mines, buoys and buildings as child objects under a given root. Most
 * builders gather triangles into one FlatMesh per material and hand each to MeshObject; the tug
 * instead adds a fender to a ship's Parts before EmitShip turns them into objects. Nothing is kept
 * between calls, and icebergs and buildings draw from an Rng of their own, so the same arguments
 * give the same shape.
 */
#include "content/models/Scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/models/HullForm.h"
#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "content/models/Parts.h"
#include "content/models/ShipBuild.h"
#include "core/GameObject.h"
#include "core/World.h"

namespace dm::models {

namespace p = palette;

ShipModelInfo BuildTugModel(World& world, GameObject& root, float length, Detail detail,
                            std::uint32_t seed) {
    HullShape shape;
    shape.kind = HullKind::Tug;
    shape.length = length;
    shape.beam = 0.36f * length;
    shape.draught = 0.14f * length;
    shape.freeboard = 0.08f * length;
    shape.bridgeAt = 0.1f;
    shape.bridgeEye = SuggestedBridgeEye(HullKind::Tug, length);
    shape.shafts = 2;
    shape.seed = seed;
    const HullShape s = Sanitized(shape);
    const ShipStyle style = StyleFor(s.kind);
    Parts parts = GatherShip(s, detail);
    // A rubber fender all round at deck level, heaviest at the pushing bow.
    const HullForm form(s, style.lines);
    // Half the fender's thickness: 0.36 for a length of 30, held at 0.2 below about 17 and at 0.6
    // above 50.
    const float f = std::clamp(0.012f * length, 0.2f, 0.6f);
    const std::array<Vec2, 4> profile{Vec2{-f, -f}, Vec2{-f, f}, Vec2{f, f}, Vec2{f, -f}};
    const int n = detail == Detail::High ? 24 : 12;
    std::vector<Vec3> path;
    // One continuous path: along +x with u rising from 0.02 to 0.98, then back along -x with k
    // counting down, so it crosses over at the high-u end and stays open at the low one. Counting
    // up on both sides would throw a segment diagonally across the deck.
    for (int side : {1, -1}) {
        for (int i = 0; i <= n; ++i) {
            const int k = side > 0 ? i : n - i;
            const float u = 0.02f + 0.96f * static_cast<float>(k) / static_cast<float>(n);
            // The centre line lies f/2 outside the deck edge, so a fender of half-width f reaches
            // f/2 into the hull and shows no gap. Running f below the sheer puts its top level
            // with it.
            const float half = form.HalfDeck(u) + f * 0.5f;
            path.push_back({static_cast<float>(side) * half, form.Sheer(u) - f, form.ZAtU(u)});
        }
    }
    Sweep(parts[Paint::Accent], path, profile, {0, 1, 0});
    // The pad's top is level with the sheer too (centre 2f down, half height 2f), and it stands
    // f/2 past length / 2.
    Box(parts[Paint::Accent], {0, form.Sheer(1) - 2 * f, length / 2 - f},
        {0.12f * s.beam, 2 * f, 1.5f * f});
    return EmitShip(world, root, parts, PaintsFor(style));
}

// The draws run in a fixed order, the peak first, then angle, push and height for each point;
// adding or moving one changes the berg a seed gives.
void BuildIcebergModel(World& world, GameObject& root, float size, std::uint32_t seed) {
    Rng rng(seed);
    FlatMesh ice;
    const int rings = 4, segments = 8;
    const float r = std::max(size, 1.f) / 2;
    // A lumpy ellipsoid: every point pushed in or out, flattened below, peaked above.
    std::vector<std::vector<Vec3>> grid(rings + 1, std::vector<Vec3>(segments));
    const float peak = rng.Range(0.7f, 1.2f);
    for (int i = 0; i <= rings; ++i) {
        const float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j < segments; ++j) {
            // A jitter of a fifth of a step each way leaves neighbours at least 0.6 of a step, or
            // 27 degrees, apart, so points never swap order round the ring.
            const float theta =
                2 * kPi * (static_cast<float>(j) + rng.Range(-0.2f, 0.2f)) / segments;
            // At the poles sin(phi) is practically zero, so there is nothing to push and no number
            // is drawn.
            const float k = (i == 0 || i == rings) ? 1.f : rng.Range(0.55f, 1.2f);
            const float up = std::cos(phi);
            // Above water the ice is broken into crags; below it stays a rounded mass.
            const float y = up > 0 ? up * r * peak * rng.Range(0.6f, 1.4f) : up * r * 0.9f;
            // With size 20 (r = 10) the bottom ends at -9 + 1.5 = -7.5, while the top lands
            // between 5.7 and 18.3.
            grid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                Vec3{std::sin(phi) * std::cos(theta) * r * k, y + r * 0.15f,
                     std::sin(phi) * std::sin(theta) * r * k};
        }
    }
    const Vec3 inside{0, r * 0.1f, 0};
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const auto& a = grid[static_cast<std::size_t>(i)];
            const auto& b = grid[static_cast<std::size_t>(i + 1)];
            // The modulo joins the last segment to the first through the same stored points, so
            // the jitter leaves no seam.
            const std::size_t j0 = static_cast<std::size_t>(j),
                              j1 = static_cast<std::size_t>((j + 1) % segments);
            ice.TriOut(a[j0], b[j0], b[j1], inside);
            ice.TriOut(a[j0], b[j1], a[j1], inside);
        }
    }
    MeshObject(world, root, "Ice", ice, LitMaterial("Ice", p::kIce, 0.7f));
}

// Needs no World, so the shape can be had without creating objects. Horns start at 0.9 r, sunk
// inside the body, and end at 1.35 r: 0.45 to 0.675 for a radius of 0.5. No horn points straight
// down, where the mooring stub goes; the stub shares the horns' mesh and so their steel.
MineShape GatherMine(float radius) {
    const float r = std::max(radius, 0.1f);
    MineShape mine;
    Ellipsoid(mine.body, {0, 0, 0}, Vec3{r}, 6, 10);
    const std::array<Vec3, 6> dirs{Vec3{1, 0, 0},  Vec3{-1, 0, 0}, Vec3{0, 0, 1},
                                   Vec3{0, 0, -1}, Vec3{0, 1, 0},  glm::normalize(Vec3{1, 1, 1})};
    for (const Vec3& d : dirs)
        Frustum(mine.horns, d * r * 0.9f, d * r * 1.35f, 0.14f * r, 0.08f * r, 6);
    // the mooring
    Frustum(mine.horns, {0, -r * 1.4f, 0}, {0, -r * 0.9f, 0}, 0.05f * r, 0.05f * r, 4);
    return mine;
}

void EmitMine(World& world, GameObject& root, const MineShape& shape) {
    MeshObject(world, root, "Body", shape.body, LitMaterial("Mine", p::kMineBody, 0.4f, 0.4f));
    MeshObject(world, root, "Horns", shape.horns, LitMaterial("MineHorns", p::kSteel, 0.4f, 0.6f));
}

void BuildMineModel(World& world, GameObject& root, float radius) {
    EmitMine(world, root, GatherMine(radius));
}

// All sizes follow from the height. For h = 2 the float runs from -0.6 to 0.3, the mark stands on
// it from 0.3, and the lamp is centred at 2. Port gets a red can, any other side a green cone. The
// lamp is unlit so that it reads at night.
void BuildBuoyModel(World& world, GameObject& root, MarkSide side, float height) {
    const float h = std::max(height, 0.5f);
    const float r = 0.35f * h;
    FlatMesh float_, mark, lamp;
    Frustum(float_, {0, -0.3f * h, 0}, {0, 0.15f * h, 0}, r * 0.8f, r, 10);
    if (side == MarkSide::Port) {
        Frustum(mark, {0, 0.15f * h, 0}, {0, 0.85f * h, 0}, 0.55f * r, 0.55f * r, 8);  // a can
    } else {
        Frustum(mark, {0, 0.15f * h, 0}, {0, 0.9f * h, 0}, 0.65f * r, 0.02f, 8);  // a cone
    }
    Box(lamp, {0, h, 0}, Vec3{0.08f * h});
    const Color colour = side == MarkSide::Port ? p::kBuoyRed : p::kBuoyGreen;
    const Color light = side == MarkSide::Port ? p::kLightRed : p::kLightGreen;
    MeshObject(world, root, "Float", float_, LitMaterial("BuoyFloat", colour, 0.3f));
    MeshObject(world, root, "Mark", mark, LitMaterial("BuoyMark", colour, 0.3f));
    MeshObject(world, root, "Lamp", lamp, UnlitMaterial("BuoyLamp", light));
}

namespace {

// Window panes on all four walls of a block, storey by storey.
void BlockWindows(FlatMesh& glass, float hx, float hz, float y0, float y1, float storey) {
    const float proud = 0.05f;
    // A row is kept only if its top stays below y1. An office 12 high starts at 1.52 and gets rows
    // at 1.52, 4.72 and 7.92; the next would reach 12.24. `storey` must be above zero or the loop
    // never advances.
    for (float y = y0 + storey * 0.35f; y + storey * 0.35f < y1; y += storey) {
        const float top = y + storey * 0.35f;
        for (float s : {1.f, -1.f}) {
            // Panes stand slightly off the wall so the two surfaces don't flicker against each
            // other, and stop 1 short of each corner. Half sizes must therefore be at least 1,
            // which the caller's minimum of 2 ensures.
            glass.QuadOut({s * (hx + proud), y, -hz + 1}, {s * (hx + proud), top, -hz + 1},
                          {s * (hx + proud), top, hz - 1}, {s * (hx + proud), y, hz - 1},
                          {0, y, 0});
            glass.QuadOut({-hx + 1, y, s * (hz + proud)}, {-hx + 1, top, s * (hz + proud)},
                          {hx - 1, top, s * (hz + proud)}, {hx - 1, y, s * (hz + proud)},
                          {0, y, 0});
        }
    }
}

}  // namespace

void BuildBuildingModel(World& world, GameObject& root, const BuildingShape& shape,
                        MaterialRef windows) {
    Rng rng(shape.seed);
    const float w = std::max(shape.width, 2.f), d = std::max(shape.depth, 2.f),
                h = std::max(shape.height, 2.f);
    FlatMesh walls, roof, glass, trim;
    Color wall = p::kConcrete;
    switch (shape.kind) {
        case BuildingKind::Warehouse: {
            wall = rng.Next() < 0.5f ? p::kBrick : p::kConcrete;
            Box(walls, {0, h / 2, 0}, {w / 2, h / 2, d / 2});
            // The gable prism: its cross-section in (z, y), extruded along x.
            const std::array<Vec2, 3> section{Vec2{h, -d / 2 - 0.3f}, Vec2{h, d / 2 + 0.3f},
                                              Vec2{h + 0.3f * d, 0}};
            // Roll(90) turns the outline's x into height and the extrusion axis into the
            // building's x, which is why the section stores height first. With d = 10 the eaves
            // lie 5.3 out at h and the ridge is at h + 3.
            Prism(roof, section, -w / 2 - 0.3f, w / 2 + 0.3f, {0, 0}, Place{{0, 0, 0}, Roll(90)});
            for (float s : {1.f, -1.f}) {
                Box(trim, {s * (w / 2 + 0.02f), 0.4f * h, 0},
                    {0.02f, 0.4f * h, 0.3f * d});  // the doors
            }
            // The arguments give exactly one row, from 0.675 h to 0.85 h; a second would start
            // above the wall.
            BlockWindows(glass, w / 2, d / 2, h * 0.5f, h, h * 0.5f);  // one high band
            break;
        }
        case BuildingKind::Office:
        case BuildingKind::Tower: {
            const float storey = 3.2f;
            wall = shape.kind == BuildingKind::Tower ? Color{0.55f, 0.6f, 0.65f} : p::kConcrete;
            Box(walls, {0, h / 2, 0}, {w / 2, h / 2, d / 2});
            Box(roof, {0, h + 0.3f, 0}, {w / 2 + 0.2f, 0.3f, d / 2 + 0.2f});
            // Braced values are evaluated left to right, so x is drawn before z. The block spans h
            // + 0.3 to h + 2.7, its foot sunk into the roof slab, which ends at h + 0.6.
            Box(trim, {rng.Range(-0.2f, 0.2f) * w, h + 1.5f, rng.Range(-0.2f, 0.2f) * d},
                {1.5f, 1.2f, 1.5f});
            BlockWindows(glass, w / 2, d / 2, 0.4f, h, storey);
            break;
        }
        // Takes nothing from the depth or the seed: width and height alone shape it.
        case BuildingKind::Lighthouse: {
            wall = p::kHouseWhite;
            const float r = w / 2;
            const int bands = 4;
            for (int i = 0; i < bands; ++i) {
                const float y0 = h * static_cast<float>(i) / bands,
                            y1 = h * static_cast<float>(i + 1) / bands;
                // The radius depends only on height, so each band starts where the last ended: for
                // w = 10 the edges measure 5, 4.5, 4, 3.5 and 3.
                const float r0 = r * (1 - 0.4f * y0 / h), r1 = r * (1 - 0.4f * y1 / h);
                Frustum(i % 2 == 0 ? walls : trim, {0, y0, 0}, {0, y1, 0}, r0, r1, 12);
            }
            Frustum(glass, {0, h, 0}, {0, h + 0.25f * w, 0}, 0.45f * r, 0.45f * r, 10);
            Frustum(roof, {0, h + 0.25f * w, 0}, {0, h + 0.45f * w, 0}, 0.55f * r, 0.02f, 10);
            break;
        }
    }
    MeshObject(world, root, "Walls", walls, LitMaterial("Walls", wall, 0.15f));
    MeshObject(world, root, "Roof", roof, LitMaterial("Roof", p::kRoofGrey, 0.2f));
    if (!trim.empty()) {
        const Color t = shape.kind == BuildingKind::Lighthouse ? p::kBuoyRed : p::kFittingDark;
        MeshObject(world, root, "Trim", trim, LitMaterial("Trim", t, 0.3f));
    }
    // Low blocks can end up without panes: an office 2 high has no room for a row, so it gets no
    // "Windows" child. A null `windows` falls back to day glass.
    if (!glass.empty()) {
        MeshObject(world, root, "Windows", glass, windows ? windows : WindowDayMaterial());
    }
}

}  // namespace dm::models
