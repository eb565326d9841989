#include "content/ships/ShipCatalog.h"

#include <algorithm>
#include <cmath>


namespace dm::content {

namespace {
using Type = ShipNew::ShipType;
using Pan = ShipNew::DoubleTelegraphPan;

constexpr float kGravity = 9.81f;
constexpr float kBlockCoefficient = 0.7f;  // displacement / (L × B × T)
// The wind's push on a ship is one size for all, so small craft are given the body of a
// coaster: lighter, a launch would be blown over in a fresh breeze. Every coefficient below
// follows the mass, so their handling is as their size makes it.
constexpr float kLightestMass = 5;
constexpr float kFullHelm = 90;            // the helm lever's stop, degrees
constexpr float kTurnSpeedRatio = 0.7f;    // speed kept in a hard turn
constexpr float kRudderDragShare = 0.25f;  // of full thrust, at full helm and full speed
constexpr float kLateralLag = 2;           // seconds for sideways drift to die away
constexpr float kHeelLimit = 0.17f;        // radians of heel allowed in the hardest turn
constexpr float kCrossDragDepth = 50;      // where the ship takes its lateral drag
constexpr float kMinBaseHeight = 0.3f;
constexpr float kHeaveDamping = 1;         // in units of m × heave frequency
constexpr float kAngularDrag = 2;
constexpr float kPropWalkShare = 0.01f;    // of one shaft's thrust: a touch of helm holds it
constexpr float kThrusterDrift = 0.3f;     // m/s sideways from one thruster at full
constexpr float kThrusterTurn = 0.02f;     // rad/s from the two thrusters opposed
constexpr float kPodTurnAngle = 35;        // degrees of pod angle for a hard turn

// Thrust of one pod at full power, from the pod control's force factors.
constexpr float kPodFullThrust = 100 * 0.0065f;
constexpr float kPodAsternThrust = 100 * 0.003f;
}  // namespace

const std::vector<ShipParticulars>& ShipCatalog() {
    // name, kind, type, pan, shafts, thruster, bow only, pushing pods, L, B, T, kn, turn, stop,
    // bridge
    static const std::vector<ShipParticulars> catalog = {
        {"Wren", "single-screw steam coaster", Type::Titanic, Pan::Single, 1, false, false, false, 62, 10, 4, 10, 3.0f, 5, 0.05f},
        {"Heron", "twin-screw steam ferry", Type::Titanic, Pan::Single, 2, false, false, false, 110, 16, 5, 15, 3.5f, 7, 0.2f},
        {"Sovereign", "three-shaft express liner", Type::Titanic, Pan::Single, 3, false, false, false, 269, 28, 10.5f, 21, 3.9f, 13, 0.25f},
        {"Marlin", "classic motor yacht", Type::FixPod, Pan::Double, 2, false, false, false, 48, 9, 3, 14, 2.8f, 4, 0.1f},
        {"Pelican", "coastal freighter", Type::FixPod, Pan::Single, 1, false, false, false, 90, 14, 6, 12, 3.5f, 7, -0.38f},
        {"Fulmar", "container feeder", Type::FixPod, Pan::Single, 1, true, true, false, 140, 22, 8, 17, 3.8f, 8, -0.38f},
        {"Petrel", "pilot launch", Type::FixPod, Pan::Double, 2, false, false, false, 20, 6, 1.8f, 22, 2.2f, 4.5f, 0.0f},
        {"Gannet", "ro-ro ferry", Type::FixPod, Pan::Double, 2, true, false, false, 180, 28, 6.5f, 20, 3.5f, 8, 0.35f},
        {"Tern", "offshore supply vessel", Type::FixPod, Pan::Double, 2, true, false, false, 85, 19, 6, 14, 2.8f, 5, 0.35f},
        {"Aurora", "cruise ship", Type::AziPod, Pan::Single, 2, false, false, false, 290, 36, 8.5f, 22, 3.5f, 11, 0.4f},
        {"Kittiwake", "double-ended ferry", Type::AziPod, Pan::Single, 2, false, false, true, 120, 24, 7, 16, 3.0f, 7, 0.0f},
        {"Skua", "triple-screw patrol ship", Type::FixPod, Pan::Three, 3, false, false, false, 125, 14, 4.5f, 28, 4.0f, 9, 0.2f},
        {"Meridian", "four-funnel express liner", Type::FixPod, Pan::Old, 4, false, false, false, 240, 27, 10, 24, 3.9f, 12, 0.3f},
        {"Dauntless", "four-shaft battleship", Type::FixPod, Pan::Old, 4, false, false, false, 190, 30, 9, 21, 4.0f, 11, 0.15f},
        {"Albatross", "four-screw ocean liner", Type::FixPod, Pan::Four, 4, false, false, false, 300, 36, 11, 26, 3.9f, 13, 0.3f},
        {"Leviathan", "very large crude carrier", Type::FixPod, Pan::Single, 1, false, false, false, 330, 60, 20, 15, 4.0f, 14.5f, -0.42f},
    };
    return catalog;
}

ShipTuning Tune(const ShipParticulars& s, float fullAheadRpm, float fullAsternRpm, float asternShare) {
    ShipTuning t{};
    const float L = s.length, B = s.beam, T = s.draught;
    const float V = SpeedFromKnots(s.knots);
    t.mass = std::max(kBlockCoefficient * L * B * T / 1000, kLightestMass);
    t.freeboard = 1 + 0.6f * T;
    const float m = t.mass;
    const float yawInertia = m / 12 * (L * L + B * B);

    // Thrust and drag: full ahead holds the service speed, and full astern stops the ship
    // from it within its stopping track, s = m V² ln(1 + F/Fa) / (2 F).
    // Pods give a thrust their control fixes; the mass they drive then sets their stopping.
    const bool pods = s.type == Type::AziPod;
    const float astern = pods ? kPodAsternThrust / kPodFullThrust
                              : asternShare * std::abs(fullAsternRpm) / std::max(fullAheadRpm, 1.f);
    const float fullThrust = pods ? 2 * kPodFullThrust
                                  : m * V * V * std::log(1 + 1 / astern) / (2 * s.stopLengths * L);
    t.k_Brake = fullThrust / (V * V);
    t.k_force = pods ? 0 : fullThrust / (s.shafts * std::max(fullAheadRpm, 1.f));

    // Turning: the yaw rate of the design circle, held by the quadratic angular drag.
    const float turnSpeed = kTurnSpeedRatio * V;
    const float yawRate = 2 * turnSpeed / (s.turnLengths * L);
    t.k_AngularDrag = kAngularDrag;
    const float yawTorque = yawInertia * t.k_AngularDrag * yawRate * yawRate;
    t.k_rudder = yawTorque / (kFullHelm * turnSpeed);
    t.k_rudderBrake = kRudderDragShare * fullThrust / (V * kFullHelm);
    if (pods) {
        const float side = 2 * std::sin(kPodTurnAngle * kDeg2Rad) * kPodFullThrust;
        t.azipodCross = 1;  // the pods' sideways thrust, as it is
        t.azipodTorque = yawTorque / side;
    }

    // Sideways drift dies away quickly; the drag acts far below, so the ship heels out of a
    // turn. Buoyancy stiff enough to keep that heel small sets the float height.
    t.k_Cross = m / kLateralLag;
    const float across = kFloatSpreadAcross * B;
    const float heelLimited = kHeelLimit * kGravity * across * across /
                              (kCrossDragDepth * turnSpeed * yawRate);
    t.baseHeight = std::clamp(heelLimited, kMinBaseHeight, T);
    t.k_float = m * kGravity / (6 * t.baseHeight);  // six points at the waterline
    t.k_Vertical = kHeaveDamping * m * std::sqrt(kGravity / t.baseHeight);
    t.centerOfMassY = -0.3f * T;

    t.k_transverse = s.shafts == 1 || s.shafts == 3 ? kPropWalkShare * t.k_force : 0;
    t.k_thruster = kThrusterDrift * t.k_Cross;
    t.k_thrusterTorque = yawInertia * t.k_AngularDrag * kThrusterTurn * kThrusterTurn / 2;
    return t;
}

}  // namespace dm::content
