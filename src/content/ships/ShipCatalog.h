#pragma once
// The player's ships, in menu order, as a shipwright would describe them: kind, size, speed
// and how they should handle. ShipTemplates turns each entry into a ship template, deriving
// every coefficient from these figures so that the ships differ the way real ones do.
//
// Units: metres, seconds; masses in kilotonnes (the pod controls give thrust in these units).

#include <string_view>
#include <vector>

#include "core/Template.h"
#include "game/ship/ShipNew.h"

namespace dm::content {

struct ShipParticulars {
    std::string_view name;
    std::string_view kind;
    ShipNew::ShipType type;
    ShipNew::DoubleTelegraphPan pan;  // lever pan of a FixPod ship
    int shafts;
    bool thruster = false;        // moors with its own thrusters
    bool bowThrusterOnly = false;
    bool pushAzipod = false;
    float length, beam, draught;  // metres
    float knots;                  // service speed at full ahead
    // Handling aimed for, in ship lengths: tactical diameter at full helm, stopping track
    // from full ahead to full astern, and the way she runs before 10° of helm has turned her
    // 10° — how soon she answers, which is also how soon she checks her swing.
    float turnLengths;
    float stopLengths;
    float answerLengths;
    float bridgeAt;  // the bridge's place along the hull, in lengths from midships (+ ahead)
};

const std::vector<ShipParticulars>& ShipCatalog();

// Everything a template sets on the ship, derived from its particulars.
struct ShipTuning {
    float mass;  // kilotonnes
    float k_force, k_Brake, k_rudder, k_rudderBrake, k_Cross, k_Vertical, k_AngularDrag;
    float k_float, baseHeight, centerOfMassY, k_transverse, k_thruster, k_thrusterTorque;
    float azipodTorque, azipodCross;
    float freeboard;
};
// `fullAheadRpm` and `fullAsternRpm` are the ends of the ship's telegraph table;
// `asternShare` is the share of its shafts that turn astern at full astern.
ShipTuning Tune(const ShipParticulars& particulars, float fullAheadRpm, float fullAsternRpm,
                float asternShare = 1);

inline constexpr float kFloatSpreadAcross = 0.5f;  // buoyancy points at the sides, in beams
inline constexpr float kFloatSpreadAlong = 0.4f;   // and fore and aft, in lengths

// The game's speed readout shows twice the forward speed in metres per second as knots.
inline float SpeedFromKnots(float knots) { return knots / 2; }

std::vector<Template> ShipTemplates();

}  // namespace dm::content
