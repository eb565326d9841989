/*
 * Builds the chart's flat shapes as meshes, and the templates for blocks and ship markers out of
 * those shapes. Each shape function gathers triangles or quads in a FlatMesh and hands it to Show,
 * which makes the child object with its mesh and material. The camera looks along +z, so a smaller
 * z is nearer to it, and every face is wound away from a point placed behind it. The paints are
 * see-through, so shapes that overlap at the same depth would show a darker or brighter patch. The
 * templates hold builder functions, which create the objects, colliders and handler components
 * when they are run.
 */
#include "content/sandbox/ChartKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "content/models/ModelKit.h"
#include "content/ships/ShipCatalog.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/sandbox/BlockHandler.h"
#include "game/sandbox/SandShip.h"
#include "game/sandbox/ShipHandler.h"
#include "physics2d/Collider2D.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"

namespace dm::content::chart {

namespace {

using models::FlatMesh;

// One step is 360 / 48 = 7.5 degrees. Disc and Ring share this count, so a ring's outer edge
// follows the edge of a disc of the same radius exactly.
constexpr int kSegments = 48;
constexpr Color kBlockIdle{0.62f, 0.6f, 0.55f, 0.95f};
constexpr Color kHullLine{0.95f, 0.95f, 0.9f, 1};
constexpr Color kHullFill{1, 0.2f, 0.15f, 0.6f};
constexpr Color kWaterLine{0.45f, 0.85f, 0.55f, 0.9f};
constexpr Color kWaterFill{0, 1, 0, 0.75f};
constexpr Color kGridFine{0.6f, 0.78f, 0.9f, 0.13f};
constexpr Color kGridBold{0.6f, 0.78f, 0.9f, 0.3f};
constexpr float kFineReach = 1000, kBoldReach = 10000;
constexpr float kOutline = 2;  // chart units

// A face toward the camera, which looks along +z.
void Face(FlatMesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // The last argument is a point one unit behind the middle of the quad. The quad is turned away
    // from it, toward -z and the camera, so callers need not care about the order in which they go
    // round the corners.
    m.QuadOut(a, b, c, d, (a + c) * 0.5f + Vec3{0, 0, 1});
}

// half holds half extents, not the full size: {50, 2} gives a square 100 wide and 4 high.
void Square(FlatMesh& m, Vec2 centre, Vec2 half, float z) {
    Face(m, {centre.x - half.x, centre.y - half.y, z}, {centre.x - half.x, centre.y + half.y, z},
         {centre.x + half.x, centre.y + half.y, z}, {centre.x + half.x, centre.y - half.y, z});
}

MeshRenderer& Show(World& world, GameObject& parent, std::string name, const FlatMesh& mesh,
                   MaterialRef paint) {
    GameObject& o = world.CreateObject(std::move(name), &parent.transform());
    o.AddComponent<MeshFilter>().mesh = mesh.ToMesh();
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.SetSharedMaterial(std::move(paint));
    return r;
}

// Point k of the circle, starting on +x and going toward +y; k = 12 gives (0, r). k may equal
// kSegments, which comes round to point 0, so loops can use k + 1 without wrapping.
Vec2 OnCircle(float r, int k) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / kSegments;
    return {r * std::cos(a), r * std::sin(a)};
}

// The outline of a hull: a box with a pointed bow at +x and a rounded stern at -x.
std::vector<Vec2> HullOutline(float length, float beam) {
    // Seven points, bow first, with no repeat of the first at the end. Length 200 and beam 20 give
    // hl 100, hb 10 and bow 44: (100, 0), (56, 10), (-95, 10), (-100, 6), then the mirror of the
    // last three. The order holds while the beam stays below about three times the length.
    const float hl = length / 2, hb = beam / 2, bow = std::min(length * 0.22f, length / 2);
    return {{hl, 0},           {hl - bow, hb},         {-hl + hb * 0.5f, hb}, {-hl, hb * 0.6f},
            {-hl, -hb * 0.6f}, {-hl + hb * 0.5f, -hb}, {hl - bow, -hb}};
}

}  // namespace

// Every call makes a new material, so recolouring one shape's paint leaves the others alone unless
// the caller passes the same reference to several shapes.
MaterialRef Paint(std::string name, const Color& colour) {
    auto m = std::make_shared<Material>(std::move(name), "Unlit/Transparent");
    m->SetColor(colour);
    return m;
}

MeshRenderer& Rectangle(World& world, GameObject& parent, std::string name, Vec2 centre, Vec2 size,
                        float z, MaterialRef paint) {
    FlatMesh m;
    Square(m, centre, size * 0.5f, z);
    return Show(world, parent, std::move(name), m, std::move(paint));
}

MeshRenderer& Disc(World& world, GameObject& parent, std::string name, float radius, float z,
                   MaterialRef paint) {
    FlatMesh m;
    for (int k = 0; k < kSegments; ++k) {
        const Vec2 a = OnCircle(radius, k), b = OnCircle(radius, k + 1);
        // One wedge from the centre to two neighbouring rim points, turned to the camera by the
        // reference point at z + 1.
        m.TriOut({0, 0, z}, {a, z}, {b, z}, {0, 0, z + 1});
    }
    return Show(world, parent, std::move(name), m, std::move(paint));
}

// The radius is the outer edge and the width is taken inward: radius 50 and width 2 cover 48 to
// 50. The width must not exceed the radius.
MeshRenderer& Ring(World& world, GameObject& parent, std::string name, float radius, float width,
                   float z, MaterialRef paint) {
    FlatMesh m;
    for (int k = 0; k < kSegments; ++k) {
        const Vec2 a = OnCircle(radius, k), b = OnCircle(radius, k + 1);
        const Vec2 c = OnCircle(radius - width, k + 1), d = OnCircle(radius - width, k);
        Face(m, {a, z}, {b, z}, {c, z}, {d, z});
    }
    return Show(world, parent, std::move(name), m, std::move(paint));
}

MeshRenderer& Frame(World& world, GameObject& parent, std::string name, Vec2 size, float width,
                    float z, MaterialRef paint) {
    FlatMesh m;
    const Vec2 h = size * 0.5f;
    Square(m, {0, h.y - width / 2}, {h.x, width / 2}, z);
    Square(m, {0, -h.y + width / 2}, {h.x, width / 2}, z);
    // The side strips stop short of the top and bottom ones so that the corners are not painted
    // twice. For size 100 × 100 and width 4, the top strip covers y from 46 to 50 and the sides
    // cover -46 to 46.
    Square(m, {h.x - width / 2, 0}, {width / 2, h.y - width}, z);
    Square(m, {-h.x + width / 2, 0}, {width / 2, h.y - width}, z);
    return Show(world, parent, std::move(name), m, std::move(paint));
}

MeshRenderer& Hull(World& world, GameObject& parent, std::string name, float length, float beam,
                   float z, MaterialRef paint, bool filled) {
    const std::vector<Vec2> outline = HullOutline(length, beam);
    FlatMesh m;
    if (filled) {
        std::vector<Vec3> ring;
        for (const Vec2 p : outline)
            ring.push_back({p, z});
        // A single fan over the outline works because the hull has no inward corners.
        m.FanOut(ring, {0, 0, z + 1});
    } else {
        for (std::size_t i = 0; i < outline.size(); ++i) {
            // The remainder brings the last edge back to the bow and closes the line. Length and
            // beam must be above zero, since a zero-length edge cannot be normalized on the next
            // line.
            const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
            const Vec2 along = glm::normalize(b - a), across{-along.y, along.x};
            // Half the line's width goes to each side of the edge, so the drawn line reaches one
            // unit beyond the true hull.
            const Vec2 w = across * (kOutline / 2);
            Face(m, {a - w, z}, {a + w, z}, {b + w, z}, {b - w, z});
        }
    }
    return Show(world, parent, std::move(name), m, std::move(paint));
}

void Grid(World& world, GameObject& parent) {
    FlatMesh fine, bold;
    for (float v = -kFineReach; v <= kFineReach; v += 10) {
        // Multiples of 100 are left to the bold grid, which would otherwise blend over a fine
        // line. That skips 21 of the 201 positions. Steps of 10 are exact in a float at this
        // range, so the loop does reach its end value.
        if (std::fmod(std::abs(v), 100.f) < 0.5f) continue;
        Square(fine, {v, 0}, {0.9f, kFineReach}, 0);
        Square(fine, {0, v}, {kFineReach, 0.9f}, 0);
    }
    for (float v = -kBoldReach; v <= kBoldReach; v += 100) {
        Square(bold, {v, 0}, {1.2f, kBoldReach}, 0);
        Square(bold, {0, v}, {kBoldReach, 1.2f}, 0);
    }
    Show(world, parent, "GridFine", fine, Paint("GridFine", kGridFine));
    Show(world, parent, "GridBold", bold, Paint("GridBold", kGridBold));
}

Template BlockTemplate() {
    return Template("ChartBlock", [](World& world) -> GameObject& {
        GameObject& root = world.CreateObject("ChartBlock");
        // The collider and the picture are both 1 × 1 in local units, so this scale alone sets the
        // size of the two together.
        root.transform().localScale = {kBlockUnit, kBlockUnit, 1};
        BlockHandler& block = root.AddComponent<BlockHandler>();
        block.box = &root.AddComponent<BoxCollider2D>(Vec2{1, 1});
        MeshRenderer& picture =
            Rectangle(world, root, "Sprite", {0, 0}, {1, 1}, 0, Paint("BlockOff", kBlockIdle));
        block.sprite = &picture.transform();
        block.spriteRenderer = &picture;
        return root;
    });
}

std::vector<Template> ShipMarkerTemplates() {
    std::vector<Template> markers;
    for (const ShipParticulars& p : ShipCatalog()) {
        // The chart is drawn at half the level's scale.
        const float length = p.length / 2, beam = p.beam / 2;
        // The circle's radius is a quarter of the length: half for the chart's scale, half again
        // from diameter to radius. A ship of 200 within the limits gets a hull of 100 and a radius
        // of 50, so the circle just spans it. Outside the limits the circle stops following the
        // hull.
        const float water = std::clamp(p.length, SandShip::kMinLength, SandShip::kMaxLength) / 4;
        const std::string name = "ShipMarker" + std::string(p.name);
        // Captures by value, because the builder runs after this loop has moved on. The name is
        // already a string of its own.
        markers.emplace_back(name, [=](World& world) -> GameObject& {
            GameObject& root = world.CreateObject(name);
            ShipHandler& ship = root.AddComponent<ShipHandler>();
            ship.hullCollider = &root.AddComponent<BoxCollider2D>(Vec2{length, beam});
            ship.circleCollider = &root.AddComponent<CircleCollider2D>(water);
            ship.circleFill =
                &Disc(world, root, "CircleFill", water, 0.3f, Paint("WaterFill", kWaterFill))
                     .gameObject();
            ship.circleFrame = &Ring(world, root, "CircleFrame", water, kOutline, 0.2f,
                                     Paint("WaterLine", kWaterLine))
                                    .gameObject();
            ship.shipFill = &Hull(world, root, "ShipFill", length, beam, -0.1f,
                                  Paint("HullFill", kHullFill), true)
                                 .gameObject();
            ship.shipFrame = &Hull(world, root, "ShipFrame", length, beam, -0.2f,
                                   Paint("HullLine", kHullLine), false);
            return root;
        });
    }
    return markers;
}

}  // namespace dm::content::chart
