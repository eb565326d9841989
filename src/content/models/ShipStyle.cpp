/*
 * Gives each kind of ship its hull lines, colours and fitting counts. A kind starts from one of
 * two base styles, old steamer or modern merchant, and the switch then overwrites only what sets
 * it apart. What neither step touches keeps the default from the struct, so a change to a default
 * or a base reaches all the kinds that don't override it. The result is a plain value with no
 * shared state.
 */
#include "content/models/ShipStyle.h"

#include "content/models/Palette.h"

namespace dm::models {

namespace p = palette;

namespace {

// The old steamers: a straight stem, a counter stern, fine lines, black hull on red.
ShipStyle SteamerStyle() {
    // Lines not set below, such as the run aft and the keel's rise, keep the struct's defaults.
    ShipStyle s;
    s.lines.stern = Stern::Cruiser;
    // The full midship section runs over 0.62 - 0.32 = 30% of the length, against 40% in the
    // modern style.
    s.lines.midAft = 0.32f;
    s.lines.midFwd = 0.62f;
    s.lines.entry = 1.6f;
    // Kept only a little above `entry`, so the deck outline is hardly fuller than the waterline
    // and the bow flares little.
    s.lines.deckEntry = 1.9f;
    s.lines.stemRake = 0.004f;
    s.lines.sternRake = 0.025f;
    s.lines.transomKeel = 0.25f;
    s.lines.sheerFwd = 0.014f;
    s.lines.sheerAft = 0.008f;
    s.lines.box = 4.f;
    s.lines.flare = 1.2f;
    // Filled by position in the order ShipColours declares its members. They are all of one type,
    // so reordering the struct would swap colours without a compile error. The trailing gloss is
    // left out and keeps its default.
    s.colours = {p::kHullBlack,  p::kBootWhite,  p::kAntifouling, p::kTeak,
                 p::kHouseWhite, p::kBuff,       p::kFunnelBlack, p::kFunnelBlack,
                 p::kHouseWhite, p::kHouseWhite, p::kFittingDark, p::kHatchBrown};
    s.portholes = true;
    s.blades = 3;
    return s;
}

// Modern merchant lines: a raked stem over a bulb, a transom, full body.
ShipStyle ModernStyle() {
    // Sheer is not set here, so modern kinds take the struct's 0.012 ahead and 0.006 aft unless
    // they say otherwise.
    ShipStyle s;
    s.lines.stern = Stern::Transom;
    s.lines.midAft = 0.28f;
    s.lines.midFwd = 0.68f;
    s.lines.entry = 2.0f;
    s.lines.deckEntry = 3.0f;
    s.lines.stemRake = 0.03f;
    s.lines.sternRake = 0.01f;
    s.lines.transomKeel = 0.1f;
    // A higher exponent squares off the midship section: 8 is close to a box, where the steamers'
    // 4 leaves a rounder bilge.
    s.lines.box = 8.f;
    s.lines.flare = 1.8f;
    s.lines.bulb = true;
    s.colours = {p::kHullBlue,   p::kBootBlack,      p::kAntifouling, p::kDeckGreen,
                 p::kHouseWhite, p::kHouseWhite,     p::kFunnelBlack, p::kFunnelRed,
                 p::kHullRed,    p::kLifeboatOrange, p::kCraneYellow, p::kHatchBrown};
    return s;
}

}  // namespace

// Picks the base, then applies the kind's own changes. The switch has no default: a kind added to
// the enum but not here would come out as an unchanged modern ship.
ShipStyle StyleFor(HullKind kind) {
    ShipStyle s = kind == HullKind::Coaster || kind == HullKind::SteamFerry ||
                          kind == HullKind::ExpressLiner || kind == HullKind::FourFunnelLiner ||
                          kind == HullKind::OceanLiner || kind == HullKind::Battleship
                      ? SteamerStyle()
                      : ModernStyle();
    // An alias into `s`, so assigning a whole list to `c` replaces the style's entire palette,
    // gloss included.
    ShipColours& c = s.colours;
    switch (kind) {
        case HullKind::Coaster:
            s.lines.midFwd = 0.6f;
            s.lines.box = 3.f;
            // Sheer is in lengths, so 0.03 lifts the bow of a 60 m coaster by 1.8 m.
            s.lines.sheerFwd = 0.03f;
            s.lines.sheerAft = 0.015f;
            c.funnel = p::kFunnelBlack;
            c.funnelTop = p::kFunnelBlack;
            c.funnelBand = p::kFunnelRed;
            c.boats = p::kHouseWhite;
            c.house = p::kHouseCream;
            // The same black as the steamer hull, so no pale line shows between topsides and
            // bottom.
            c.bootTop = p::kHullBlack;
            s.portholes = false;
            break;
        case HullKind::SteamFerry:
            c.funnel = p::kBuff;
            c.funnelTop = p::kFunnelBlack;
            s.lines.sheerFwd = 0.012f;
            break;
        case HullKind::ExpressLiner:
            c.funnel = p::kFunnelRed;
            c.funnelTop = p::kFunnelBlack;
            c.funnelBand = p::kFunnelBlack;
            s.funnels = 3;
            s.blades = 4;
            break;
        case HullKind::FourFunnelLiner:
            c.funnel = p::kBuff;
            c.funnelTop = p::kFunnelBlack;
            s.funnels = 4;
            break;
        case HullKind::OceanLiner:
            c.funnel = p::kFunnelRed;
            c.funnelTop = p::kFunnelBlack;
            c.funnelBand = p::kFunnelBlack;
            // From here the steamer base is modernised: a rake as strong as the modern style's, a
            // bulb, and a deck outline much fuller than the waterline, which widens the flare.
            s.lines.stemRake = 0.03f;
            s.lines.bulb = true;
            s.lines.deckEntry = 2.6f;
            s.funnels = 3;
            s.blades = 4;
            break;
        case HullKind::Battleship:
            c.hull = p::kNavalGrey;
            c.bootTop = p::kBootBlack;
            c.deck = p::kTeak;
            c.house = p::kNavalGrey;
            c.funnel = p::kNavalGrey;
            c.funnelTop = p::kFunnelBlack;
            // Painted like the funnel itself, so a band drawn on it would not stand out.
            c.funnelBand = p::kNavalGrey;
            c.accent = p::kNavalDark;
            c.boats = p::kNavalDark;
            c.hatches = p::kNavalDark;
            s.lines.stemRake = 0.01f;
            s.lines.entry = 1.5f;
            s.lines.deckEntry = 1.7f;
            // Undoes the rows of hull glass that the steamer base switches on.
            s.portholes = false;
            s.funnels = 2;
            s.bulwarkFwd = false;
            break;
        case HullKind::Yacht:
            // Replaces all twelve colours and puts the gloss back to its default, so the yacht's
            // higher gloss has to be set after this.
            c = {p::kHullWhite,  p::kBootBlue,   p::kAntifouling, p::kTeak,
                 p::kHouseWhite, p::kBuff,       p::kFunnelBlack, p::kFunnelBlack,
                 p::kHullNavy,   p::kHouseWhite, p::kSteel,       p::kTeak};
            c.hullGloss = 0.6f;
            s.lines.stern = Stern::Cruiser;
            s.lines.stemRake = 0.1f;
            // Below 1 the stem curves the other way, into a clipper bow.
            s.lines.stemCurve = 0.6f;
            s.lines.sternRake = 0.05f;
            // Leaves only 0.55 - 0.4 = 15% of the length at full section, the least of all the
            // kinds, so the hull is nearly all curve.
            s.lines.midAft = 0.4f;
            s.lines.midFwd = 0.55f;
            s.lines.entry = 1.6f;
            s.lines.deckEntry = 1.9f;
            s.lines.transomKeel = 0.35f;
            s.lines.box = 2.5f;
            s.lines.boxEnds = 2.f;
            s.lines.deadrise = 0.4f;
            // The modern base sets a bulb; kinds that go without one must clear it.
            s.lines.bulb = false;
            s.lines.sheerFwd = 0.03f;
            s.portholes = true;
            break;
        case HullKind::Freighter:
            c.hull = p::kHullGreen;
            c.house = p::kHouseCream;
            c.funnel = p::kFunnelBlack;
            c.funnelBand = p::kHullRed;
            // With the bulb off and less rake than the base, the bow reads as older than the
            // feeder's, which keeps the modern lines whole.
            s.lines.bulb = false;
            s.lines.stemRake = 0.02f;
            s.lines.sheerFwd = 0.02f;
            break;
        case HullKind::ContainerFeeder:
            c.hull = p::kHullBlue;
            c.funnel = p::kHullBlue;
            c.funnelBand = p::kHouseWhite;
            break;
        case HullKind::PilotLaunch:
            // The whole palette is given, since hardly anything of the merchant colours fits; the
            // gloss falls back to its default.
            c = {p::kHullOrange, p::kBootBlack,   p::kAntifouling, p::kDeckGrey,
                 p::kHouseWhite, p::kFunnelBlack, p::kFunnelBlack, p::kFunnelBlack,
                 p::kHullBlack,  p::kHullOrange,  p::kSteel,       p::kDeckDark};
            s.lines.midAft = 0.2f;
            s.lines.midFwd = 0.5f;
            s.lines.entry = 1.4f;
            s.lines.deckEntry = 1.6f;
            s.lines.stemRake = 0.12f;
            s.lines.stemCurve = 1.6f;
            // The stern stays 85% of the beam at deck level and 70% at its foot, a wide, boxy
            // transom.
            s.lines.transomDeck = 0.85f;
            s.lines.transomWater = 0.7f;
            s.lines.transomKeel = 0.0f;
            s.lines.deadrise = 0.6f;
            s.lines.box = 3.f;
            s.lines.bulb = false;
            s.lines.sheerFwd = 0.05f;
            // Zero, not the default of one: the launch has no funnel at all.
            s.funnels = 0;
            s.blades = 5;
            break;
        case HullKind::RoRoFerry:
            c.hull = p::kHullWhite;
            c.bootTop = p::kHullNavy;
            c.funnel = p::kHouseWhite;
            c.funnelTop = p::kFunnelBlack;
            c.funnelBand = p::kHullBlue;
            c.accent = p::kHullBlue;
            // The stripe takes the accent colour, set just above. With a freeboard of 10 m it runs
            // from 4.5 to 6.2 m above the waterline; the defaults of 0 and 0 give a stripe no
            // height.
            s.stripeLow = 0.45f;
            s.stripeHigh = 0.62f;
            s.lines.transomDeck = 0.95f;
            s.lines.transomWater = 0.6f;
            s.funnels = 2;
            break;
        case HullKind::SupplyVessel:
            c.hull = p::kHullRed;
            c.bootTop = p::kHouseWhite;
            c.deck = p::kDeckDark;
            c.funnel = p::kHullRed;
            c.funnelBand = p::kHouseWhite;
            s.lines.midAft = 0.15f;
            s.lines.midFwd = 0.6f;
            // Nearly the full beam is carried to the stern, which leaves a working deck with
            // almost parallel sides.
            s.lines.transomDeck = 0.98f;
            s.lines.transomWater = 0.85f;
            s.lines.transomKeel = 0.05f;
            s.lines.sheerFwd = 0.04f;
            // No rise toward the stern, so the open after deck stays level.
            s.lines.sheerAft = 0.f;
            s.lines.bulb = false;
            s.funnels = 2;
            break;
        case HullKind::CruiseShip:
            c.hull = p::kHullWhite;
            c.bootTop = p::kHullNavy;
            c.funnel = p::kHouseWhite;
            c.funnelTop = p::kFunnelBlack;
            c.funnelBand = p::kHullBlue;
            c.accent = p::kHullNavy;
            // Lower and thinner than the ferry's stripe: with a 10 m freeboard, from 2.5 to 4 m.
            s.stripeLow = 0.25f;
            s.stripeHigh = 0.4f;
            s.lines.transomDeck = 0.85f;
            s.lines.transomWater = 0.4f;
            s.portholes = true;
            break;
        case HullKind::DoubleEnder:
            c.hull = p::kHullRed;
            c.bootTop = p::kBootBlack;
            c.funnel = p::kFunnelYellow;
            c.funnelTop = p::kFunnelBlack;
            c.funnelBand = p::kFunnelYellow;
            // Replaces the modern transom with a second bow; the other lines here still shape the
            // hull.
            s.lines.stern = Stern::DoubleEnded;
            s.lines.midFwd = 0.68f;
            s.lines.entry = 1.7f;
            s.lines.deckEntry = 2.2f;
            s.lines.stemRake = 0.06f;
            s.lines.stemCurve = 1.5f;
            s.lines.sheerFwd = 0.015f;
            s.lines.bulb = false;
            s.funnels = 2;
            break;
        case HullKind::PatrolShip:
            // Listed in full like the other complete palettes, with the hull, house, funnel and
            // band in one grey so that only the boot-top, deck and darker fittings stand apart.
            c = {p::kNavalGrey, p::kBootBlack, p::kAntifoulingDark, p::kDeckDark,
                 p::kNavalGrey, p::kNavalGrey, p::kFunnelBlack,     p::kNavalGrey,
                 p::kNavalDark, p::kNavalDark, p::kNavalDark,       p::kNavalDark};
            s.lines.midAft = 0.3f;
            s.lines.midFwd = 0.55f;
            s.lines.entry = 1.5f;
            s.lines.deckEntry = 1.8f;
            s.lines.stemRake = 0.05f;
            s.lines.transomWater = 0.5f;
            s.lines.deadrise = 0.3f;
            s.lines.box = 3.f;
            s.lines.sheerFwd = 0.025f;
            s.lines.bulb = false;
            // Rails all round instead of a solid forecastle bulwark, as on the battleship.
            s.bulwarkFwd = false;
            break;
        case HullKind::Tanker:
            c.hull = p::kHullOxide;
            c.bootTop = p::kBootBlack;
            c.deck = p::kDeckGreen;
            c.funnel = p::kFunnelBlack;
            c.funnelBand = p::kHouseWhite;
            // Full section over 0.78 - 0.22 = 56% of the length, the longest of all the kinds.
            // Together with the high box exponent this makes the bulkiest hull.
            s.lines.midAft = 0.22f;
            s.lines.midFwd = 0.78f;
            s.lines.entry = 2.6f;
            s.lines.deckEntry = 3.2f;
            // Below 1 the waterlines end bluntly instead of in a point.
            s.lines.endRound = 0.7f;
            s.lines.box = 10.f;
            s.lines.stemRake = 0.015f;
            s.lines.sheerFwd = 0.004f;
            s.lines.sheerAft = 0.f;
            break;
        case HullKind::Tug:
            c = {p::kHullBlack,  p::kBootWhite,      p::kAntifouling, p::kDeckGrey,
                 p::kHouseWhite, p::kFunnelRed,      p::kFunnelBlack, p::kHouseWhite,
                 p::kRubber,     p::kLifeboatOrange, p::kSteel,       p::kDeckDark};
            s.lines.midAft = 0.3f;
            s.lines.midFwd = 0.5f;
            s.lines.entry = 1.5f;
            s.lines.deckEntry = 1.6f;
            s.lines.endRound = 0.7f;
            s.lines.stemRake = 0.04f;
            s.lines.transomDeck = 0.8f;
            s.lines.transomWater = 0.4f;
            // The strongest sheer of all the kinds: a 30 m tug's bow rises 1.8 m.
            s.lines.sheerFwd = 0.06f;
            s.lines.box = 3.f;
            s.lines.bulb = false;
            break;
    }
    return s;
}

}  // namespace dm::models
