#pragma once
// What makes one kind of ship look like itself: the lines of its hull and its colours.
// The figures are fractions (of the length, the beam, the draught) so that one style fits any
// size of ship of that kind.

#include "content/models/ShipModel.h"
#include "math/Types.h"

namespace dm::models {

enum class Stern : std::uint8_t {
    Transom,      // cut square: modern ships, fast craft
    Cruiser,      // rounded counter overhanging the rudder: older and naval ships
    DoubleEnded,  // a bow at both ends
};

struct HullLines {
    Stern stern = Stern::Transom;
    float midAft = 0.30f, midFwd = 0.62f;  // the parallel middle body, in u (0 stern, 1 stem)
    float entry = 1.8f;                    // waterline exponent ahead: higher is fuller
    float run = 1.8f;                      // and aft
    float deckEntry = 2.4f;                // the deck outline's: above `entry` the bow flares
    float deckRun = 2.4f;
    float endRound = 1.f;        // 1: ends meet in a point; 0.5: bluff rounded ends
    float transomDeck = 0.75f;   // half-breadth at the transom, of the half beam, at the deck
    float transomWater = 0.35f;  // and at its foot
    float transomKeel = 0.05f;   // the keel's height at the stern, in draughts (- immersed)
    float keelAft = 0.20f, keelFwd = 0.93f;  // where the keel leaves the baseline, in u
    float forefoot = 0.80f;                  // the stem's foot, in draughts below the waterline
    float stemRake = 0.03f;                  // the stem's rake, in lengths between foot and deck
    float stemCurve = 1.f;     // 1 straight; above 1 a rounded forefoot; below 1 a clipper
    float sternRake = 0.015f;  // the transom's rake or the counter's overhang, in lengths
    float sheerFwd = 0.012f, sheerAft = 0.006f;  // rise of the deck edge at the ends, in lengths
    float box = 6.f, boxEnds = 2.2f;  // section superellipse exponents amidships and at the ends
    float deadrise = 0.f;             // rise of the bottom to the bilge, as a slope
    float flare = 1.6f;               // how the side above water sweeps out to the deck
    float camber = 0.02f;             // deck crown, in beams
    bool bulb = false;
};

struct ShipColours {
    Color hull, bootTop, bottom, deck, house, funnel, funnelTop, funnelBand;
    Color accent, boats, cranes, hatches;
    float hullGloss = 0.35f;
};

struct ShipStyle {
    HullLines lines;
    ShipColours colours;
    int funnels = 1;
    bool portholes = false;  // rows of hull glass
    bool bulwarkFwd = true;  // a solid bulwark on the forecastle (else rails all round)
    int blades = 4;          // per propeller
    float tier = 2.7f;       // height of one deck of superstructure
    // A stripe of the accent colour along the topsides, in freeboards above the waterline.
    float stripeLow = 0, stripeHigh = 0;
};

ShipStyle StyleFor(HullKind kind);

}  // namespace dm::models
