// The moving parts a ship template makes, dressed: screws, rudders, pods and shaft lines, plus
// the night lights, the deck lamps and the smoke put on the funnel.

#include <algorithm>
#include <cmath>
#include <string>

#include "content/models/HullForm.h"
#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "content/models/Parts.h"
#include "content/models/ShipModel.h"
#include "content/models/ShipPlan.h"
#include "content/models/ShipStyle.h"
#include "content/models/Superstructure.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"

namespace dm::models {

namespace {

// Searches depth first and returns the first match, testing a child before going down into it. The
// root itself is not tested. Null means the template has no such part, and the callers here then
// skip it.
Transform* FindDeep(Transform& root, std::string_view name) {
    for (Transform* child : root.children()) {
        if (child->gameObject().name == name) return child;
        if (Transform* t = FindDeep(*child, name)) return t;
    }
    return nullptr;
}

// A screw about its local x axis, the axis the game turns it about.
FlatMesh Screw(float radius, int blades) {
    FlatMesh m;
    // The hub: two frustums sharing the 0.17 radius at x = 0.25, so the cone carries on from the
    // barrel without a step and tapers towards +x.
    Frustum(m, {-0.3f * radius, 0, 0}, {0.25f * radius, 0, 0}, 0.12f * radius, 0.17f * radius, 8);
    Frustum(m, {0.25f * radius, 0, 0}, {0.5f * radius, 0, 0}, 0.17f * radius, 0.02f * radius, 8);
    for (int b = 0; b < blades; ++b) {
        const float around = 360.f * static_cast<float>(b) / static_cast<float>(blades);
        // The right-hand turn is applied first: the blade is pitched 30 degrees about its own long
        // axis while it still stands upright, then swung round the shaft. Swapped, the pitch would
        // be about one fixed axis and differ from blade to blade.
        const Quat turn = glm::angleAxis(around * kDeg2Rad, Vec3{1, 0, 0}) *
                          glm::angleAxis(30 * kDeg2Rad, Vec3{0, 1, 0});
        // Centred at 0.58 with a half height of 0.42, the blade runs from 0.16 to 1.0 of the
        // radius, so its tip lies at the screw's stated radius.
        TaperedBox(m, {0, 0.58f * radius, 0}, {0.03f * radius, 0.42f * radius, 0.2f * radius},
                   {0, 0}, {1, 0.7f}, Place{{0, 0, 0}, turn});
    }
    return m;
}

struct GearPaints {
    MaterialRef bronze, bottom, steel, red, green, white, lamp;
};
GearPaints MakeGearPaints(const ShipStyle& style) {
    namespace p = palette;
    // Filled by position, so this list must keep the order of the fields in GearPaints. Two
    // entries swapped would still compile and paint the wrong part.
    return {LitMaterial("Propeller", p::kPropellerBronze, 0.6f, 0.7f),
            LitMaterial("Appendage", style.colours.bottom, 0.15f),
            LitMaterial("Shaft", p::kSteel, 0.5f, 0.6f),
            UnlitMaterial("SideLightPort", p::kLightRed),
            UnlitMaterial("SideLightStarboard", p::kLightGreen),
            UnlitMaterial("WhiteLight", p::kLightWhite),
            UnlitMaterial("DeckLamp", p::kLightAmber)};
}

void DressScrews(World& world, Transform& gear, const HullShape& s, const ShipStyle& style,
                 const GearPaints& paints) {
    const float radius = 0.3f * s.draught;
    const FlatMesh screw = Screw(radius, style.blades);
    // Indices 0 to 3 are tried and gaps are allowed; a part numbered 4 or higher would stay
    // undressed.
    for (int i = 0; i < 4; ++i) {
        // The loop variable is a std::string, not a char pointer, so that the `+` and `==` below
        // join and compare text.
        for (const std::string prefix : {"Propeller", "CounterPropeller"}) {
            Transform* prop = FindDeep(gear, prefix + std::to_string(i));
            if (!prop) continue;
            // Turned so that the local x the game spins about runs along the shaft; the wash
            // under it is turned back to face aft as before.
            prop->localRotation = Yaw(90);
            // Puts the pair at the two ends of the pod. The body drawn in DressPods reaches 0.585
            // of the draught ahead of its mount and 0.551 behind it, so 0.6 lies just past both
            // tips.
            if (s.pods) prop->localPosition.z = (prefix == "Propeller" ? -0.6f : 0.6f) * s.draught;
            // Has to run before the blades are added below, so that just the template's own
            // children are turned back and the blades keep the turn of the shaft.
            for (Transform* child : prop->children())
                child->localRotation = Yaw(-90);
            MeshObject(world, prop->gameObject(), "Blades", screw, paints.bronze);
        }
    }
}

void DressRudders(World& world, Transform& gear, const HullForm& form, const HullShape& s,
                  const GearPaints& paints) {
    const float T = s.draught;
    // A ship of 100 m drawing 5 m gets 2 + 0.75 = 2.75 m.
    const float chord = std::clamp(0.02f * s.length + 0.15f * T, 0.7f, 10.f);
    for (int i = 0; i < 4; ++i) {
        Transform* rudder = FindDeep(gear, "Rudder" + std::to_string(i));
        if (!rudder) continue;
        // Hung close behind the screw, where the wash meets it.
        rudder->localPosition.z = -(0.15f * T + 0.2f * chord + 0.3f);
        // Taken after the move above, so the hull is sampled where the rudder now hangs. Adding
        // two offsets gives hull coordinates as long as the rudder is a direct child of an
        // unturned gear node.
        const Vec3 at = gear.localPosition + rudder->localPosition;
        // Up into the hull above it, or behind the stern up to the counter's foot.
        constexpr float kNoHull = -1e6f;
        // The last argument is what comes back where there is no hull overhead. It lies far below
        // any real depth, so the comparison below can tell the two cases apart.
        const float hull = form.UndersideY(at.x, at.z, kNoHull);
        const float top =
            (hull > kNoHull ? std::min(hull + 0.3f, form.freeboard()) : form.KeelY(0) + 0.3f) -
            at.y;
        const float bottom = -0.95f * T - at.y;
        FlatMesh blade;
        // The box runs from 0.2 of the chord ahead of the stock to 0.8 behind it. The 0.2 chord in
        // the offset above cancels the forward part, so the leading edge stays 0.15 T + 0.3 m aft
        // whatever the chord.
        TaperedBox(blade, {0, (top + bottom) / 2, -0.3f * chord},
                   {0.09f * chord, (top - bottom) / 2, 0.5f * chord}, {0, 0.05f * chord},
                   {1, 0.9f});
        MeshObject(world, rudder->gameObject(), "Blade", blade, paints.bottom);
    }
}

void DressPods(World& world, Transform& gear, const HullForm& form, const HullShape& s,
               const GearPaints& paints) {
    const float T = s.draught, r = 0.17f * T, half = 0.5f * T;
    for (int i = 0; i < 4; ++i) {
        Transform* mount = FindDeep(gear, "Pod" + std::to_string(i));
        if (!mount) continue;
        // The strut reaches up into the hull over the pod, wherever the hull is there.
        const Vec3 at = gear.localPosition + mount->localPosition;
        const float hull = std::min(form.UndersideY(at.x, at.z, -0.1f * T), 0.f);
        // Measured up from the mount and never shorter than the pod's radius. With the mount at -4
        // and the hull at -1 the strut is -1 + 0.3 + 4 = 3.3 m, ending 0.3 m inside the hull.
        const float strut = std::max(hull + 0.3f - at.y, r);
        FlatMesh pod;
        Frustum(pod, {0, 0, -half}, {0, 0, half}, r * 0.85f, r, 10);
        Frustum(pod, {0, 0, half}, {0, 0, half + 0.5f * r}, r, 0.3f * r, 10);
        Frustum(pod, {0, 0, -half - 0.3f * r}, {0, 0, -half}, 0.4f * r, r * 0.85f, 10);
        TaperedBox(pod, {0, strut / 2, 0.1f * T}, {0.3f * r, strut / 2, 0.35f * T}, {0, 0},
                   {1, 1.2f});
        MeshObject(world, mount->gameObject(), "PodBody", pod, paints.bottom);
    }
}

// Shaft lines from each screw forward into the hull, with a bracket on the wing shafts.
void Shafts(World& world, Transform& gear, const HullForm& form, const HullShape& s,
            const GearPaints& paints) {
    FlatMesh m;
    const float T = s.draught, r = 0.05f * T;
    for (int i = 0; i < 4; ++i) {
        Transform* prop = FindDeep(gear, "Propeller" + std::to_string(i));
        if (!prop) continue;
        const Vec3 p = prop->localPosition;
        // Tested on the sideways offset, so a single screw on the centreline gets neither shaft
        // nor bracket.
        if (std::abs(p.x) < 0.01f) continue;  // a centre screw sits on the skeg
        const float zIn = p.z + 0.14f * s.length;
        // Inside this loop `world` is the screw's position in hull coordinates and hides the World
        // parameter, which is visible again after the loop.
        const Vec3 world = gear.localPosition + p;
        const float yIn = std::min(form.UndersideY(p.x, world.z + 0.14f * s.length, p.y), 0.f) -
                          gear.localPosition.y + 0.2f;
        // The max keeps the shaft level or rising as it runs forward, even where the hull point
        // found lies below the screw.
        Frustum(m, {p.x, p.y, p.z + 0.2f * T}, {p.x, std::max(yIn, p.y), zIn}, r, r, 6);
        const float yHull = std::min(form.UndersideY(p.x, world.z + 0.3f * T, 0.f), 0.f) + 0.2f;
        Box(m, {p.x * 0.8f, (p.y + yHull) / 2, p.z + 0.3f * T},
            {0.1f * T, (yHull - p.y) / 2, 0.06f * T});
    }
    if (!m.empty()) MeshObject(world, gear.gameObject(), "Shafts", m, paints.steel);
}

void NightLights(World& world, GameObject& night, const ShipPlan& plan, const HullForm& form,
                 const GearPaints& paints) {
    const float L = form.length();
    // Grows with the ship between limits reached at 32 m and 192 m; a 100 m ship gets 0.625 m.
    const float size = std::clamp(L / 160, 0.2f, 1.2f);
    const Vec3 half{size / 2};
    const Bridge& b = plan.bridge;
    // A bridge without wings has wingHalf 0, so the lights then sit on the sides of the
    // wheelhouse.
    const float wing = std::max(b.wingHalf, b.half);
    const float sideY = b.floorY + 1.3f, sideZ = b.z + b.depth / 2 - 0.5f;
    FlatMesh port, starboard, white;
    Box(port, {-wing - size / 2, sideY, sideZ}, half);
    Box(starboard, {wing + size / 2, sideY, sideZ}, half);
    const Vec3 masthead = plan.masts.empty()
                              ? Vec3{0, BridgeRoofY(b) + 3, b.z}
                              : Vec3{0, plan.masts.front().topY + size, plan.masts.front().z};
    Box(white, masthead, half);
    const float sternZ = form.SternZ(form.Sheer(0)) + 0.5f;
    Box(white, {0, form.Sheer(0) + 1.5f, sternZ}, half);
    MeshObject(world, night, "PortLight", port, paints.red);
    MeshObject(world, night, "StarboardLight", starboard, paints.green);
    MeshObject(world, night, "WhiteLights", white, paints.white);
}

// Lamps along the roof edges of the houses and on the bridge: what lights the decks at night.
void DeckLamps(World& world, GameObject& illum, const ShipPlan& plan, const HullForm& form,
               const GearPaints& paints) {
    const float L = form.length();
    const float size = std::clamp(L / 300, 0.15f, 0.6f);
    const float pitch = std::max(5.f, L / 20);
    FlatMesh lamps;
    for (const House& h : plan.houses) {
        // Starts half a pitch in. A 12 m house at a 5 m pitch gets lamps at 2.5 and 7.5 m on both
        // sides; one no longer than half a pitch gets none.
        for (float z = h.zAft + pitch / 2; z < h.zFwd; z += pitch) {
            for (float s : {1.f, -1.f})
                Box(lamps, {s * (h.half + size), h.y1 - size, z}, Vec3{size / 2});
        }
    }
    const Bridge& b = plan.bridge;
    for (float s : {1.f, -1.f}) {
        Box(lamps, {s * b.half * 0.7f, BridgeRoofY(b) - size, b.z + b.depth / 2 + size},
            Vec3{size / 2});
    }
    for (const Mast& m : plan.masts)
        Box(lamps, {0, m.baseY + 0.6f * (m.topY - m.baseY), m.z + m.radius + size}, Vec3{size / 2});
    MeshObject(world, illum, "DeckLamps", lamps, paints.lamp);
}

}  // namespace

void BuildShipGear(World& world, GameObject& shipRoot, const HullShape& shape) {
    const HullShape s = Sanitized(shape);
    const ShipStyle style = StyleFor(s.kind);
    const HullForm form(s, style.lines);
    const ShipPlan plan = PlanShip(form, s, style);
    const GearPaints paints = MakeGearPaints(style);
    Transform& root = shipRoot.transform();
    if (Transform* gear = FindDeep(root, "PropRudders")) {
        DressScrews(world, *gear, s, style, paints);
        DressRudders(world, *gear, form, s, paints);
        DressPods(world, *gear, form, s, paints);
        // Podded screws have no shaft line, and DressScrews has already moved them to the pod's
        // ends.
        if (!s.pods) Shafts(world, *gear, form, s, paints);
    }
    if (Transform* night = FindDeep(root, "NightLights"))
        NightLights(world, night->gameObject(), plan, form, paints);
    if (Transform* illum = FindDeep(root, "Illumination"))
        DeckLamps(world, illum->gameObject(), plan, form, paints);
    if (Transform* smoke = FindDeep(root, "Smoke"); smoke && !plan.funnels.empty()) {
        const Funnel& f = plan.funnels.front();
        // How far the rake carries the funnel's top aft of its foot: 6 degrees over 10 m is about
        // 1.05 m. With no funnel in the plan the smoke stays where the template put it.
        const float lean = std::tan(f.rake * kDeg2Rad) * (f.topY - f.baseY);
        smoke->localPosition = {f.x, f.topY + 0.5f, f.z - lean};
    }
}

}  // namespace dm::models
