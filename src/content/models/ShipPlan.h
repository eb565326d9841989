#pragma once
// A ship's general arrangement: where its houses, bridge, funnels, masts, boats and cargo stand.
// Each kind draws up its own (ShipLayouts.cpp); the builders turn it into geometry and the
// stern-gear pass reads it again for the lights and the smoke. Heights are above the waterline,
// places along the hull are z in metres.

#include <vector>

#include "content/models/HullForm.h"
#include "content/models/Parts.h"
#include "content/models/ShipStyle.h"

namespace dm::models {

struct House {
    float zAft, zFwd;
    float y0, y1;
    float half;  // half-width
    float chamferFwd = 0, chamferAft = 0;
    float rake = 0;  // the top face set back aft by this much: a raked front
    Paint paint = Paint::House;
    bool windows = true;
};

struct Bridge {
    float z = 0;  // the eye's place along the hull
    float floorY = 0, eyeY = 0;
    float half = 3;         // the wheelhouse's half-width
    float depth = 4;        // fore and aft
    float wingHalf = 0;     // the wings reach out to this; 0: no wings
    bool allRound = false;  // windows on every side (launches, supply ships)
};

struct Funnel {
    float z = 0, x = 0;
    float baseY = 0, topY = 0;
    float halfLength = 2, halfWidth = 1.5f;
    float rake = 6;  // degrees aft
    bool band = false;
    bool casing = false;  // a square exhaust casing instead of an oval funnel
};

struct Mast {
    float z = 0;
    float baseY = 0, topY = 0;
    float radius = 0.3f;
    float yard = 0;  // half-length of the yard; 0: none
    bool tripod = false;
    float rake = 3;  // degrees aft
};

struct BoatRow {
    float zAft, zFwd, y;
    float x;  // distance out from the centre line
    int count;
    float length;
};

struct Hatch {
    float zAft, zFwd, half, height;
};

struct Crane {
    float z, x, baseY, height, jib, yawDegrees;
};

struct Turret {
    float z, baseY, radius;
    int guns;
    bool facesAft;
};

struct ContainerBay {
    float zAft, zFwd, baseY;
    float half;
    int rows, tiers;
};

struct ShipPlan {
    std::vector<House> houses;
    Bridge bridge;
    std::vector<Funnel> funnels;
    std::vector<Mast> masts;
    std::vector<BoatRow> boats;
    std::vector<Hatch> hatches;
    std::vector<Crane> cranes;
    std::vector<Turret> turrets;
    std::vector<ContainerBay> bays;
    bool deckPipes = false;                    // a tanker's pipe runs and catwalk
    float cargoDeckAft = 0, cargoDeckFwd = 0;  // an open working deck (supply ship), z range
    float tier = 2.7f;
};

ShipPlan PlanShip(const HullForm& form, const HullShape& shape, const ShipStyle& style);

// The height of the highest house or the deck at (x, z): where something standing there rests.
float StandY(const ShipPlan& plan, const HullForm& form, float z, float x = 0);

}  // namespace dm::models
