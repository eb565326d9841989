// Each kind's general arrangement, drawn up in fractions of its length and beam so that the
// plan fits whatever size the catalog gives it. The bridge always stands where the template's
// cameras are: its eye at the freeboard plus the shape's bridge eye, at the shape's bridgeAt.

#include <algorithm>
#include <cmath>

#include "content/models/ShipPlan.h"

namespace dm::models {

namespace {

// Drawing tools shared by the layouts below. The calls append to one plan, and StandY reads the
// houses already in it, so order matters: houses first, then the wheelhouse, then the funnels,
// masts and boats that stand on them. It holds references, so form, shape and plan must outlive
// it.
class Layout {
public:
    Layout(const HullForm& form, const HullShape& shape, const ShipStyle& style, ShipPlan& plan)
        : form_(form),
          shape_(shape),
          plan_(plan),
          L(form.length()),
          B(form.beam()),
          F(form.freeboard()),
          tier(style.tier) {
        plan_.tier = tier;
        // Heights are in the hull's frame: a freeboard of 6 m and a bridge eye of 9 m put the eye
        // at 15.
        eye = F + shape.bridgeEye;
        bridgeZ = shape.bridgeAt * L;
    }

    // Clamped to the hull's ends, so a layout may ask for a station a little beyond bow or stern.
    float Deck(float z) const { return form_.DeckY(std::clamp(z, -L / 2, L / 2)); }
    float Half(float z) const { return form_.DeckHalf(std::clamp(z, -L / 2, L / 2)); }

    // A block of `tiers` decks from the deck up; each tier above the first steps in by
    // `stepFwd` / `stepAft` metres. Returns the height of its roof.
    float Stack(float zAft, float zFwd, int tiers, float halfShare, float stepFwd = 0,
                float stepAft = 0, float baseY = -1, bool windows = true) {
        // A negative baseY means the deck, at the higher of the block's two ends and 5 cm down so
        // that they overlap. Houses already in the plan are not looked at, so to stand on one the
        // caller must pass its roof height.
        float y = baseY >= 0 ? baseY : std::max(Deck(zAft), Deck(zFwd)) - 0.05f;
        // The narrower end sets the width of the whole block, as its sides run parallel to the
        // centreline.
        const float half = std::min(Half(zAft), Half(zFwd)) * halfShare;
        for (int t = 0; t < tiers; ++t) {
            const float a = zAft + stepAft * static_cast<float>(t);
            const float f = zFwd - stepFwd * static_cast<float>(t);
            // Stops before a tier under 1 m long. A 10 m block stepping in by 2 and 3 m has tiers
            // of 10 and 5 m and no third, and the height returned is the roof of the last one
            // built.
            if (f - a < 1) break;
            House h{a, f, y, y + tier, half};
            h.chamferFwd = std::min(half * 0.5f, (f - a) * 0.2f);
            h.windows = windows;
            plan_.houses.push_back(h);
            y += tier;
        }
        return y;
    }

    // The wheelhouse with its eye at `eye`, standing on whatever is under it.
    void Wheelhouse(float halfShare, float depth, bool wings, bool allRound = false) {
        Bridge& b = plan_.bridge;
        b.z = bridgeZ;
        b.eyeY = eye;
        // The floor hangs from the eye, not from the houses below, so the view stays put however
        // the stack under it comes out.
        b.floorY = eye - 1.7f;
        b.half = std::max(Half(bridgeZ) * halfShare, 1.f);
        b.depth = depth;
        // Wings reach past the side by 3% of the beam, at most 1 m: a 20 m beam gives 10.6. Zero
        // stands for no wings, which NightLights relies on.
        b.wingHalf = wings ? B / 2 + std::min(1.f, 0.03f * B) : 0;
        b.allRound = allRound;
        // Fill the space below the wheelhouse floor down to the roof it stands on.
        const float under = StandY(plan_, form_, bridgeZ);
        // With the floor at 12 and the roof below at 10, a block from 9.95 to 12 closes the gap. A
        // smaller gap, or a roof above the floor, adds nothing. The block counts for later StandY
        // calls; the wheelhouse itself does not.
        if (b.floorY - under > 0.3f) {
            plan_.houses.push_back(House{bridgeZ - depth / 2, bridgeZ + depth / 2, under - 0.05f,
                                         b.floorY, b.half * 0.9f, 0, 0, 0, Paint::House, true});
        }
    }

    void Funnel(float z, float height, float halfLength, float halfWidth, float rake, bool band,
                bool casing = false, float x = 0) {
        // Sunk 10 cm into whatever lies under this point. The height is measured from here, so a
        // funnel on a house ends higher than the same funnel on the deck.
        const float base = StandY(plan_, form_, z, x) - 0.1f;
        plan_.funnels.push_back(
            {z, x, base, base + height, halfLength, halfWidth, rake, band, casing});
    }

    void Mast(float z, float topY, float radius, float yard, bool tripod = false, float rake = 3) {
        const float base = StandY(plan_, form_, z) - 0.05f;
        // `topY` is a height in the hull's frame, unlike the funnel's height above its base. A
        // mast that would show 1 m or less above its footing is left out.
        if (topY <= base + 1) return;
        plan_.masts.push_back({z, base, topY, radius, yard, tripod, rake});
    }

    void Boats(float zAft, float zFwd, int count, float boatLength, float y = -1, float x = -1) {
        const float zMid = (zAft + zFwd) / 2;
        // Negative `y` and `x` ask for the defaults: whatever stands on the centreline at
        // mid-span, and 0.8 of the deck's half width. Zero is a real value for both.
        const float at = y >= 0 ? y : StandY(plan_, form_, zMid, 0);
        const float out = x >= 0 ? x : Half(zMid) * 0.8f;
        plan_.boats.push_back({zAft, zFwd, at, out, count, boatLength});
    }

    void Hatches(float zAft, float zFwd, int count, float halfShare, float height) {
        // The span is shared out in equal pitches, with the hatch on the middle 80% of its own.
        // Two hatches over 20 m lie at 1 to 9 and 11 to 19 m, with 2 m of deck between them.
        const float pitch = (zFwd - zAft) / static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            const float a = zAft + pitch * static_cast<float>(i) + pitch * 0.1f;
            const float f = a + pitch * 0.8f;
            plan_.hatches.push_back({a, f, std::min(Half(a), Half(f)) * halfShare, height});
        }
    }

    const HullForm& form_;
    const HullShape& shape_;
    ShipPlan& plan_;
    float L, B, F, tier;
    float eye = 0, bridgeZ = 0;
};

// Stations tied to `z` move with the bridge, while those in plain fractions of L are fixed to the
// hull. The hatch between poop and midship house spans -0.31 L to z - 0.15 L, so the bridge must
// stand forward of -0.16 L for it to have any length.
void Coaster(Layout& k) {
    const float L = k.L, B = k.B, z = k.bridgeZ;
    k.Stack(-0.47f * L, -0.33f * L, 1, 0.8f);  // the poop
    k.Stack(z - 0.13f * L, z + 0.03f * L, 1, 0.75f);
    k.Wheelhouse(0.5f, 0.05f * L, true);
    k.Funnel(z - 0.075f * L, k.eye + 3.5f - k.F, 0.022f * L, 0.018f * L, 6, true);
    k.Hatches(z + 0.06f * L, 0.36f * L, 2, 0.6f, 0.8f);
    k.Hatches(-0.31f * L, z - 0.15f * L, 1, 0.6f, 0.8f);
    k.Mast(0.25f * L, k.eye + 8, 0.25f, 0.3f * B);
    k.Mast(-0.2f * L, k.eye + 6, 0.22f, 0.25f * B);
    k.Boats(z - 0.12f * L, z - 0.02f * L, 1, 0.08f * L);
}

void SteamFerry(Layout& k) {
    const float L = k.L, z = k.bridgeZ;
    // Both funnels below stand at fixed stations, so the house has to reach far enough forward
    // with the bridge to carry them.
    k.Stack(-0.42f * L, z + 0.05f * L, 2, 0.92f, 0.02f * L, 0.03f * L);
    k.Wheelhouse(0.45f, 0.03f * L, true);
    const float h = k.eye + 6 - k.F;
    k.Funnel(-0.03f * L, h, 0.03f * L, 0.022f * L, 6, false);
    k.Funnel(-0.14f * L, h, 0.03f * L, 0.022f * L, 6, false);
    k.Mast(0.36f * L, k.eye + 9, 0.25f, 0.15f * k.B);
    k.Mast(-0.36f * L, k.eye + 5, 0.22f, 0);
    k.Boats(-0.28f * L, 0.05f * L, 4, 0.06f * L);
}

// The big express liners: a long white house, funnels evenly along it, boats on the boat deck.
void Liner(Layout& k, int funnels, int tiers, float houseAft, float houseFwd) {
    const float L = k.L, z = k.bridgeZ;
    const float roof = k.Stack(houseAft * L, houseFwd * L, tiers, 0.9f, 0.012f * L, 0.03f * L);
    k.Wheelhouse(0.4f, 0.02f * L, true);
    // Funnels are spread evenly from 0.1 L behind the bridge to 0.16 L ahead of the house's after
    // end. Four of them on 270 m, with the bridge at 0.22 L and the house from -0.3 L, run from
    // 32.4 to -37.8, a pitch of 23.4 m.
    const float first = z - 0.1f * L, last = houseAft * L + 0.16f * L;
    // A single funnel takes pitch 0, which avoids dividing by zero and leaves it at the forward
    // station.
    const float pitch = funnels > 1 ? (first - last) / static_cast<float>(funnels - 1) : 0.f;
    for (int i = 0; i < funnels; ++i) {
        k.Funnel(first - pitch * static_cast<float>(i), 0.065f * L, 0.024f * L, 0.016f * L, 7,
                 false);
    }
    k.Mast(0.37f * L, roof + 0.1f * L, 0.35f, 0.03f * L, false, 4);
    k.Mast(-0.38f * L, roof + 0.08f * L, 0.32f, 0.02f * L, false, 4);
    // Three boats to a funnel and at least four: 9 for three funnels, 12 for four. They are set at
    // the roof height Stack returned.
    k.Boats(houseAft * L + 0.07f * L, z - 0.03f * L, std::max(4, funnels * 3), 0.03f * L, roof);
}

void Yacht(Layout& k) {
    const float L = k.L, z = k.bridgeZ;
    k.Stack(-0.33f * L, z + 0.06f * L, 1, 0.8f);
    k.Wheelhouse(0.6f, 0.1f * L, true);
    k.Funnel(z - 0.14f * L, 2.2f, 0.05f * L, 0.035f * L, 12, true);
    k.Mast(z + 0.02f * L, k.eye + 5.5f, 0.12f, 0.08f * k.B, false, 8);
    // The -1 keeps the default height and the 0 puts the boat on the centreline.
    k.Boats(-0.28f * L, -0.2f * L, 1, 0.09f * L, -1, 0.f);
}

void Freighter(Layout& k) {
    const float L = k.L, z = k.bridgeZ;
    k.Stack(-0.48f * L, z + 0.06f * L, 1, 0.95f);
    // Starts from the hull deck like the long house above, so its first tier overlaps that house
    // and the second is what rises over it.
    k.Stack(z - 0.07f * L, z + 0.05f * L, 2, 0.85f, 0, 0, -1);
    k.Wheelhouse(0.8f, 0.05f * L, true);
    k.Funnel(z - 0.08f * L, 5, 0.03f * L, 0.025f * L, 4, true, true);
    k.Hatches(-0.25f * L, 0.38f * L, 3, 0.72f, 1.2f);
    const float deck = k.Deck(0) + 0.4f;
    k.plan_.cranes.push_back({0.035f * L, 0, deck, 7, 0.16f * L, 150});
    k.plan_.cranes.push_back({-0.175f * L, 0, deck, 7, 0.16f * L, 30});
    k.Mast(0.42f * L, k.Deck(0.42f * L) + 9, 0.2f, 0.12f * k.B);
    k.Boats(z - 0.06f * L, z + 0.02f * L, 1, 0.07f * L);
}

void Feeder(Layout& k) {
    const float L = k.L, z = k.bridgeZ;
    k.Stack(-0.48f * L, z - 0.06f * L, 1, 0.95f, 0, 0, -1, false);
    const float top = (k.eye - 1.7f) - k.Deck(z);
    // As many whole tiers as fit below the wheelhouse floor, but at least one. With 12 m to fill
    // and tiers of 2.7 m that is 4, and Wheelhouse closes the remaining 1.2 m or so.
    k.Stack(z - 0.06f * L, z + 0.04f * L, std::max(1, static_cast<int>(top / k.tier)), 0.8f);
    k.Wheelhouse(0.85f, 0.05f * L, true);
    k.Funnel(z - 0.085f * L, k.eye + 2 - k.Deck(z - 0.085f * L), 0.025f * L, 0.03f * L, 0, true,
             true);
    const float deck = k.Deck(0) + 0.2f;
    k.plan_.bays.push_back({z + 0.06f * L, 0.4f * L, deck, k.B * 0.45f, 8, 4});
    // Ends where the funnel casing begins: its centre is 0.085 L behind the bridge and its half
    // length 0.025 L, which makes 0.11 L.
    k.plan_.bays.push_back({-0.44f * L, z - 0.11f * L, deck, k.B * 0.45f, 8, 2});
    k.Mast(0.46f * L, k.Deck(0.46f * L) + 7, 0.2f, 0);
}

void Launch(Layout& k) {
    const float L = k.L;
    Bridge& b = k.plan_.bridge;
    k.Wheelhouse(0.75f, 0.3f * L, false, true);
    // Must follow Wheelhouse, which sets the floor from the eye. Here the cabin goes down to the
    // deck instead.
    b.floorY = k.Deck(k.bridgeZ) - 0.05f;
    k.Mast(k.bridgeZ - 0.08f * L, k.eye + 3, 0.08f, 0.12f * k.B);
}

void RoRo(Layout& k) {
    const float L = k.L, z = k.bridgeZ;
    // The base is given, 3 m above the deck, to sit on the hull-coloured block added next, whose
    // top at 3.1 m overlaps it by 10 cm. That block goes in before the wheelhouse and funnels ask
    // StandY for their footing.
    const float roof =
        k.Stack(-0.44f * L, z + 0.02f * L, 5, 0.98f, 0.01f * L, 0.025f * L, k.Deck(0) + 3);
    k.plan_.houses.push_back(House{-0.5f * L + 1, 0.4f * L, k.Deck(0) - 0.1f, k.Deck(0) + 3.1f,
                                   k.B * 0.49f, 0.1f * L, 0, 0, Paint::Hull, false});
    k.Wheelhouse(0.95f, 0.025f * L, true);
    k.Funnel(-0.3f * L, 6, 0.03f * L, 0.02f * L, 8, true, false, -0.18f * k.B);
    k.Funnel(-0.3f * L, 6, 0.03f * L, 0.02f * L, 8, true, false, 0.18f * k.B);
    k.Mast(z - 0.03f * L, roof + 9, 0.3f, 0.06f * k.B);
    k.Boats(-0.3f * L, 0.1f * L, 6, 0.035f * L, k.Deck(0) + 3 + k.tier, k.B * 0.5f);
}

void Supply(Layout& k) {
    const float L = k.L, z = k.bridgeZ;
    const float top = (k.eye - 1.7f) - k.Deck(z);
    k.Stack(z - 0.12f * L, z + 0.08f * L, std::max(1, static_cast<int>(top / k.tier)), 0.92f,
            0.02f * L);
    k.Wheelhouse(0.8f, 0.08f * L, true, true);
    // The pair stands just behind the house, which ends at z - 0.12 L, so StandY gives the deck
    // there and the tops come out about 2 m above the eye.
    k.Funnel(z - 0.14f * L, k.eye + 2 - k.Deck(z), 0.02f * L, 0.015f * L, 0, true, true,
             -0.3f * k.B);
    k.Funnel(z - 0.14f * L, k.eye + 2 - k.Deck(z), 0.02f * L, 0.015f * L, 0, true, true,
             0.3f * k.B);
    k.Mast(z - 0.02f * L, k.eye + 6, 0.2f, 0.1f * k.B);
    k.plan_.cargoDeckAft = -0.48f * L;
    // Leaves 0.01 L between the cargo deck and the after end of the house.
    k.plan_.cargoDeckFwd = z - 0.13f * L;
}

void Cruise(Layout& k) {
    const float L = k.L, z = k.bridgeZ;
    const float base = k.Deck(0);
    // Tiers are counted from the deck amidships up to the wheelhouse floor, with a minimum of
    // three for a low bridge.
    const int tiers = std::max(3, static_cast<int>((k.eye - 1.7f - base) / k.tier));
    const float roof = k.Stack(-0.46f * L, z + 0.03f * L, tiers, 0.98f, 0.006f * L, 0.012f * L);
    k.Wheelhouse(0.95f, 0.02f * L, true);
    k.Funnel(-0.28f * L, 0.05f * L, 0.05f * L, 0.03f * L, 10, true, true);
    k.Mast(z - 0.04f * L, roof + 0.04f * L, 0.4f, 0.02f * L, false, 6);
    k.Boats(-0.3f * L, 0.2f * L, 10, 0.035f * L, base + 2 * k.tier, k.Half(0) * 0.9f);
}

void DoubleEnder(Layout& k) {
    const float L = k.L, z = k.bridgeZ;
    // Equal ends and equal steps keep the house symmetrical about midships.
    const float roof = k.Stack(-0.25f * L, 0.25f * L, 2, 0.85f, 0.04f * L, 0.04f * L);
    k.Wheelhouse(0.5f, 0.05f * L, true);
    k.Funnel(z - 0.08f * L, 5, 0.02f * L, 0.02f * L, 0, true, false, -0.2f * k.B);
    k.Funnel(z - 0.08f * L, 5, 0.02f * L, 0.02f * L, 0, true, false, 0.2f * k.B);
    k.Mast(z + 0.03f * L, k.eye + 7, 0.25f, 0.1f * k.B);
    k.Boats(-0.18f * L, 0.1f * L, 2, 0.06f * L, roof);
}

void Patrol(Layout& k) {
    const float L = k.L, z = k.bridgeZ;
    k.Stack(z - 0.32f * L, z + 0.04f * L, 1, 0.8f, 0, 0, -1, false);
    k.Stack(z - 0.07f * L, z + 0.04f * L, 1, 0.7f, 0.01f * L);
    k.Wheelhouse(0.65f, 0.05f * L, true);
    k.Funnel(z - 0.17f * L, k.eye + 1 - k.Deck(z), 0.035f * L, 0.025f * L, 8, false, true);
    k.Mast(z - 0.07f * L, k.eye + 9, 0.3f, 0.12f * k.B, true, 0);
    k.plan_.turrets.push_back({z + 0.14f * L, k.Deck(z + 0.14f * L), 0.14f * k.B, 1, false});
    k.plan_.turrets.push_back({-0.36f * L, k.Deck(-0.36f * L), 0.12f * k.B, 1, true});
    k.Boats(z - 0.28f * L, z - 0.22f * L, 1, 0.05f * L);
}

void Battleship(Layout& k) {
    const float L = k.L, z = k.bridgeZ;
    k.Stack(-0.2f * L, z + 0.05f * L, 1, 0.75f, 0, 0, -1, false);
    const float roof = k.Stack(z - 0.06f * L, z + 0.04f * L, 1, 0.45f);
    const float eyeTop = k.eye - 1.7f;
    // The tower: a tall narrow block up to the bridge.
    k.plan_.houses.push_back(House{z - 0.025f * L, z + 0.02f * L, roof - 0.05f, eyeTop, k.B * 0.12f,
                                   0, 0, 0, Paint::House, false});
    k.Wheelhouse(0.3f, 0.03f * L, true);
    k.Funnel(z - 0.1f * L, 0.08f * L, 0.024f * L, 0.016f * L, 4, true);
    k.Funnel(z - 0.17f * L, 0.07f * L, 0.024f * L, 0.016f * L, 4, true);
    k.Mast(z - 0.01f * L, k.eye + 8, 0.4f, 0.1f * k.B, true, 0);
    k.Mast(-0.22f * L, k.eye + 2, 0.35f, 0.08f * k.B, true, 0);
    const float r = 0.17f * k.B;
    k.plan_.turrets.push_back({0.33f * L, k.Deck(0.33f * L), r, 2, false});
    // The inner turret of a pair is raised 2.2 m to fire over the outer one. The last field is
    // true for the turrets aft of midships.
    k.plan_.turrets.push_back({0.25f * L, k.Deck(0.25f * L) + 2.2f, r, 2, false});
    k.plan_.turrets.push_back({-0.27f * L, k.Deck(-0.27f * L) + 2.2f, r, 2, true});
    k.plan_.turrets.push_back({-0.35f * L, k.Deck(-0.35f * L), r, 2, true});
    k.Boats(-0.18f * L, z - 0.08f * L, 3, 0.04f * L, roof - k.tier);
}

void Tanker(Layout& k) {
    const float L = k.L, z = k.bridgeZ;
    k.Stack(-0.48f * L, z + 0.04f * L, 1, 0.96f, 0, 0, -1, false);
    // The low house takes one tier off the height left to fill. With 13 m up to the floor and
    // tiers of 3 m, 10 m remain and three tiers go on top.
    const float top = (k.eye - 1.7f) - k.Deck(z) - k.tier;
    // The base is passed because Stack would otherwise begin at the deck, inside the house just
    // added.
    k.Stack(z - 0.035f * L, z + 0.035f * L, std::max(1, static_cast<int>(top / k.tier)), 0.7f, 0, 0,
            k.Deck(z) + k.tier - 0.05f);
    k.Wheelhouse(0.75f, 0.03f * L, true);
    k.Funnel(z - 0.065f * L, k.eye + 3 - k.Deck(z), 0.015f * L, 0.035f * L, 0, true, true);
    k.plan_.deckPipes = true;
    k.plan_.cargoDeckAft = z + 0.05f * L;
    k.plan_.cargoDeckFwd = 0.44f * L;
    k.Mast(0.47f * L, k.Deck(0.47f * L) + 10, 0.3f, 0);
    k.Boats(z - 0.05f * L, z - 0.01f * L, 1, 0.025f * L);
}

void Tug(Layout& k) {
    const float L = k.L, z = k.bridgeZ;
    k.Stack(z - 0.22f * L, z + 0.08f * L, 1, 0.75f);
    k.Wheelhouse(0.55f, 0.14f * L, true, true);
    // The house runs aft to z - 0.22 L, so the funnel's 3 m are measured from its roof.
    k.Funnel(z - 0.18f * L, 3, 0.05f * L, 0.05f * L, 6, true);
    k.Mast(z - 0.02f * L, k.eye + 3, 0.1f, 0.15f * k.B);
}

}  // namespace

ShipPlan PlanShip(const HullForm& form, const HullShape& shape, const ShipStyle& style) {
    ShipPlan plan;
    Layout k(form, shape, style, plan);
    // With no default case, a kind not listed would return a plan without houses, funnels or
    // masts.
    switch (shape.kind) {
        case HullKind::Coaster:
            Coaster(k);
            break;
        case HullKind::SteamFerry:
            SteamFerry(k);
            break;
        case HullKind::ExpressLiner:
            Liner(k, 3, 4, -0.32f, 0.28f);
            break;
        case HullKind::Yacht:
            Yacht(k);
            break;
        case HullKind::Freighter:
            Freighter(k);
            break;
        case HullKind::ContainerFeeder:
            Feeder(k);
            break;
        case HullKind::PilotLaunch:
            Launch(k);
            break;
        case HullKind::RoRoFerry:
            RoRo(k);
            break;
        case HullKind::SupplyVessel:
            Supply(k);
            break;
        case HullKind::CruiseShip:
            Cruise(k);
            break;
        case HullKind::DoubleEnder:
            DoubleEnder(k);
            break;
        case HullKind::PatrolShip:
            Patrol(k);
            break;
        case HullKind::FourFunnelLiner:
            Liner(k, 4, 3, -0.3f, 0.3f);
            break;
        case HullKind::Battleship:
            Battleship(k);
            break;
        case HullKind::OceanLiner:
            Liner(k, 3, 5, -0.35f, 0.3f);
            break;
        case HullKind::Tanker:
            Tanker(k);
            break;
        case HullKind::Tug:
            Tug(k);
            break;
    }
    // Negative keeps the layout's own funnels, and a larger number than it has changes nothing.
    // Cutting drops from the end of the list: a four-funnel liner asked for 2 keeps the forward
    // two at their old spacing, and a side-by-side pair cut to 1 keeps the one at negative x. Zero
    // removes them all.
    if (shape.funnels >= 0 && static_cast<std::size_t>(shape.funnels) < plan.funnels.size()) {
        plan.funnels.resize(static_cast<std::size_t>(shape.funnels));
    }
    return plan;
}

float StandY(const ShipPlan& plan, const HullForm& form, float z, float x) {
    // The station is clamped for the deck height alone; the houses below are tested against `z` as
    // given.
    float y = form.DeckY(std::clamp(z, -form.length() / 2, form.length() / 2), x);
    for (const House& h : plan.houses) {
        // Edges count as inside, and the highest roof wins whatever the order of the houses. The
        // footprint is taken as a plain rectangle, so a chamfered front corner still counts as
        // roof.
        if (z >= h.zAft && z <= h.zFwd && std::abs(x) <= h.half) y = std::max(y, h.y1);
    }
    return y;
}

}  // namespace dm::models
