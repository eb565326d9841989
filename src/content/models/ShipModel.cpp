/*
 * Turns a hull description into renderable ship models under game objects. A shape is first made
 * usable, then its kind picks a style, the style and shape give a hull form and a plan, and the
 * builders fill a set of parts sorted by paint. Emitting those parts with a matching set of
 * materials creates the renderers. The cache keeps the gathered parts, which depend only on the
 * sanitized shape and the detail, and makes materials anew on each build. Gathering expects a
 * sanitized shape, so both public build paths sanitize first.
 */
#include "content/models/ShipModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/models/HullForm.h"
#include "content/models/HullMesh.h"
#include "content/models/Palette.h"
#include "content/models/Parts.h"
#include "content/models/ShipBuild.h"
#include "content/models/ShipPlan.h"
#include "content/models/ShipStyle.h"
#include "content/models/Superstructure.h"
#include "core/GameObject.h"
#include "render/MeshRenderer.h"

namespace dm::models {

namespace {
// NaN and infinity fail here as well as zero and negatives, so a figure that passes can go
// straight into std::clamp, which would hand a NaN back unchanged.
bool Usable(float v) {
    return std::isfinite(v) && v > 0;
}
}  // namespace

PaintBox PaintsFor(const ShipStyle& style) {
    namespace p = palette;
    const ShipColours& c = style.colours;
    PaintBox box;
    // The paint's enum value is its index in the box, the same index the parts and the emitted
    // renderers go by.
    const auto set = [&box](Paint paint, MaterialRef m) {
        box[static_cast<std::size_t>(paint)] = std::move(m);
    };
    set(Paint::Hull, LitMaterial("Hull", c.hull, c.hullGloss));
    set(Paint::BootTop, LitMaterial("BootTop", c.bootTop, 0.3f));
    set(Paint::Bottom, LitMaterial("Bottom", c.bottom, 0.15f));
    set(Paint::Deck, LitMaterial("Deck", c.deck, 0.1f));
    set(Paint::House, LitMaterial("House", c.house, 0.3f));
    set(Paint::Windows, WindowDayMaterial());
    set(Paint::Portholes, WindowDayMaterial());
    set(Paint::Funnel, LitMaterial("Funnel", c.funnel, 0.3f));
    set(Paint::FunnelTop, LitMaterial("FunnelTop", c.funnelTop, 0.2f));
    set(Paint::FunnelBand, LitMaterial("FunnelBand", c.funnelBand, 0.3f));
    set(Paint::Fittings, LitMaterial("Fittings", p::kFittingDark, 0.3f, 0.3f));
    set(Paint::Metal, LitMaterial("Metal", p::kSteel, 0.4f, 0.5f));
    set(Paint::Rails, LitMaterial("Rails", p::kRailWhite, 0.3f));
    set(Paint::Boats, LitMaterial("Boats", c.boats, 0.4f));
    set(Paint::Wood, LitMaterial("Wood", p::kTeak, 0.2f));
    set(Paint::Hatches, LitMaterial("Hatches", c.hatches, 0.2f));
    set(Paint::Cranes, LitMaterial("Cranes", c.cranes, 0.3f));
    set(Paint::Accent, LitMaterial("Accent", c.accent, 0.35f));
    // Relies on the five cargo paints following Cargo0 without a gap, and on the palette holding
    // at least five container colours.
    for (int i = 0; i < 5; ++i) {
        set(static_cast<Paint>(static_cast<int>(Paint::Cargo0) + i),
            LitMaterial("Cargo" + std::to_string(i), p::kContainers[i], 0.2f));
    }
    return box;
}

ShipModelInfo EmitShip(World& world, GameObject& root, const Parts& parts, const PaintBox& paints) {
    const auto renderers = parts.Emit(world, root, paints);
    ShipModelInfo info;
    // The renderer list is indexed by paint, so these two lookups hold only while it keeps the
    // order of the Paint enum.
    info.windows = renderers[static_cast<std::size_t>(Paint::Windows)];
    info.portholes = renderers[static_cast<std::size_t>(Paint::Portholes)];
    // Every part is a renderer of one material: the glass is slot 0 of its own renderer.
    info.nightSlots = {0};
    return info;
}

// Depends on nothing but its arguments: the generator is seeded afresh from the shape, so the same
// shape and detail give the same cargo again. That is what makes the result fit to be cached.
Parts GatherShip(const HullShape& shape, Detail detail) {
    const ShipStyle style = StyleFor(shape.kind);
    const HullForm form(shape, style.lines);
    const ShipPlan plan = PlanShip(form, shape, style);
    Parts parts;
    Rng rng(shape.seed);
    BuildHull(parts, form, shape, style, detail);
    BuildSuperstructure(parts, plan, form, detail, rng);
    return parts;
}

// The first match wins, so narrower phrases stand before wider ones: "four-funnel ocean liner"
// must meet "four-funnel" before "ocean liner". Matching is case-sensitive and finds a word inside
// a longer one.
HullKind HullKindFromName(std::string_view d) {
    const auto has = [d](std::string_view word) { return d.find(word) != std::string_view::npos; };
    if (has("four-funnel")) return HullKind::FourFunnelLiner;
    if (has("express liner")) return HullKind::ExpressLiner;
    if (has("ocean liner")) return HullKind::OceanLiner;
    if (has("coaster")) return HullKind::Coaster;
    if (has("steam ferry")) return HullKind::SteamFerry;
    if (has("yacht")) return HullKind::Yacht;
    if (has("container")) return HullKind::ContainerFeeder;
    if (has("pilot")) return HullKind::PilotLaunch;
    if (has("ro-ro")) return HullKind::RoRoFerry;
    if (has("supply")) return HullKind::SupplyVessel;
    if (has("cruise")) return HullKind::CruiseShip;
    if (has("double-ended")) return HullKind::DoubleEnder;
    if (has("patrol")) return HullKind::PatrolShip;
    if (has("battleship")) return HullKind::Battleship;
    if (has("crude") || has("tanker")) return HullKind::Tanker;
    if (has("tug")) return HullKind::Tug;
    return HullKind::Freighter;
}

// Counts the superstructure tiers under the bridge floor and adds a standing eye height: a coaster
// gets 2 * 2.7 + 1.7 = 7.1 m. The launch and the ro-ro ferry return early with sums of their own,
// the latter 3 + 13.5 + 1.7 + 0.3 = 18.5 m. The length has no effect.
float SuggestedBridgeEye(HullKind kind, float /*length*/) {
    constexpr float kTier = 2.7f, kEye = 1.7f;
    int tiers = 3;
    switch (kind) {
        case HullKind::PilotLaunch:
            return kEye + 0.1f;
        case HullKind::Yacht:
        case HullKind::Tug:
            tiers = 1;
            break;
        case HullKind::Coaster:
        case HullKind::PatrolShip:
            tiers = 2;
            break;
        case HullKind::SteamFerry:
        case HullKind::Freighter:
        case HullKind::SupplyVessel:
        case HullKind::DoubleEnder:
            tiers = 3;
            break;
        case HullKind::FourFunnelLiner:
            tiers = 4;
            break;
        case HullKind::ExpressLiner:
        case HullKind::ContainerFeeder:
            tiers = 5;
            break;
        case HullKind::OceanLiner:
            tiers = 6;
            break;
        case HullKind::Tanker:
            tiers = 7;
            break;
        case HullKind::RoRoFerry:
            return 3 + 5 * kTier + kEye + 0.3f;
        case HullKind::Battleship:
            tiers = 8;
            break;
        case HullKind::CruiseShip:
            tiers = 10;
            break;
    }
    return static_cast<float>(tiers) * kTier + kEye;
}

// The order matters, as each proportion is derived from figures already settled above it. With all
// four main figures at zero, length becomes 100, beam 16.7, draught 5.6 and freeboard 4.3. The
// funnel count, pods and seed pass through untouched.
HullShape Sanitized(const HullShape& in) {
    HullShape s = in;
    if (!Usable(s.length)) s.length = 100;
    s.length = std::clamp(s.length, 5.f, 600.f);
    if (!Usable(s.beam)) s.beam = s.length / 6;
    s.beam = std::clamp(s.beam, s.length / 14, s.length / 2.2f);
    if (!Usable(s.draught)) s.draught = s.beam / 3;
    s.draught = std::clamp(s.draught, s.beam / 20, s.beam / 1.5f);
    if (!Usable(s.freeboard)) s.freeboard = 1 + 0.6f * s.draught;
    // The bounds stay in order even for the smallest hull: at 5 m the beam is at least 5 / 14 =
    // 0.36, still above 0.3.
    s.freeboard = std::clamp(s.freeboard, 0.3f, s.beam);
    if (!Usable(s.bridgeEye)) s.bridgeEye = SuggestedBridgeEye(s.kind, s.length);
    if (!std::isfinite(s.bridgeAt)) s.bridgeAt = 0;
    s.bridgeAt = std::clamp(s.bridgeAt, -0.44f, 0.44f);
    s.shafts = std::clamp(s.shafts, 1, 4);
    // Zero is a legal number here, not a missing one, so it is clamped to -0.3 and does not fall
    // back to -0.47.
    if (!std::isfinite(s.sternGearAt)) s.sternGearAt = -0.47f;
    s.sternGearAt = std::clamp(s.sternGearAt, -0.5f, -0.3f);
    if (!Usable(s.propellerDepth)) s.propellerDepth = 0.7f;
    return s;
}

ShipModelInfo BuildShipModel(World& world, GameObject& modelRoot, const HullShape& shape,
                             Detail detail) {
    const HullShape s = Sanitized(shape);
    return EmitShip(world, modelRoot, GatherShip(s, detail), PaintsFor(StyleFor(s.kind)));
}

ShipModelInfo BuildShipModels(World& world, GameObject& low, GameObject& high,
                              const HullShape& shape) {
    ShipModelCache once;
    return once.Build(world, low, high, shape);
}

// Defined here so that the header needs only the name; the constructor and destructor are
// defaulted below it because unique_ptr must see the whole type to delete it.
struct ShipModelCache::Gathered {
    HullShape shape;  // sanitized
    Parts low, high;
};

ShipModelCache::ShipModelCache() = default;
ShipModelCache::~ShipModelCache() = default;

ShipModelInfo ShipModelCache::Build(World& world, GameObject& low, GameObject& high,
                                    const HullShape& shape) {
    const HullShape s = Sanitized(shape);
    // Compares sanitized shapes, so two raw shapes that settle to the same figures share one
    // gathering. Sanitizing also removes NaN, which never equals itself and would force a rebuild
    // on every call. The seed counts too.
    if (!gathered_ || !(gathered_->shape == s)) {
        gathered_ = std::make_unique<Gathered>(
            Gathered{s, GatherShip(s, Detail::Low), GatherShip(s, Detail::High)});
    }
    // Made once per call and passed to both emits, so the two models of one ship share materials
    // while the next ship gets new ones.
    const PaintBox paints = PaintsFor(StyleFor(s.kind));
    const ShipModelInfo info = EmitShip(world, low, gathered_->low, paints);
    EmitShip(world, high, gathered_->high, paints);
    return info;
}

}  // namespace dm::models
