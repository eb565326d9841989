#include "content/ships/ShipCatalog.h"

#include <algorithm>
#include <cmath>

#include "game/bridge/Azipod.h"
#include "game/bridge/Rudder.h"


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
// ...the mass she is given beyond her own is ballast, carried at the keel; and her sideways
// grip is her own hull's, which goes with its wetted side, as her own displacement to 2/3.
constexpr float kCentreOfMassShare = 0.3f;  // of the draught below the waterline, unballasted
constexpr float kHullGripPower = 2.f / 3;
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
// The hull's angular damping never exceeds this, whatever its yaw damping asks (the ship's
// physics step clamps it); the sideways walk of a single screw acts this far astern.
constexpr float kMaxAngularDamping = 0.5f;
constexpr float kPropWalkLever = 100;
// Answering the helm, as a yard measures it: 10° of helm (pods 10° off neutral) until she has
// turned 10°, reckoned in steps of the physics.
constexpr float kAnswerHelm = 10;
constexpr float kAnswerStep = 0.02f;
constexpr float kAnswerLongest = 600;  // seconds
constexpr int kAnswerBisections = 30;

// Thrust of one pod at full power, from the pod control's force factors.
constexpr float kPodFullThrust = 100 * 0.0065f;
constexpr float kPodAsternThrust = 100 * 0.003f;
// What the yaw damping leaves of a ship's answer to the helm: her turn at full helm is held
// by the yaw torque the damping asks for, so a higher damping means a stronger helm and a
// swing that builds up (and dies away) sooner.
struct Answer {
    float yawInertia, yawRate, speed, length;
    float helmShare;   // of the full-helm torque that kAnswerHelm gives at speed
    float helmRate;    // degrees a second the helm (or the pods) come over at
    float walkTorque;  // the single screw's walk, against port helm

    float YawTorque(float damping) const { return yawInertia * damping * yawRate * yawRate; }

    // Ship lengths run before the heading has changed kAnswerHelm degrees.
    float Lengths(float damping) const {
        const float full = YawTorque(damping);
        float spin = 0, turned = 0, t = 0;
        while (turned < kAnswerHelm * kDeg2Rad && t < kAnswerLongest) {
            const float helm = std::min(kAnswerHelm, helmRate * t) / kAnswerHelm;
            const float torque = full * helmShare * helm - walkTorque;
            const float drag = std::min(damping * std::abs(spin), kMaxAngularDamping) * spin;
            spin += kAnswerStep * (torque / yawInertia - drag);
            turned += kAnswerStep * spin;
            t += kAnswerStep;
        }
        return speed * t / length;
    }

    // The least yaw damping, from the ordinary one up, that answers within `aim` lengths;
    // never so much that the damping's clamp would hold her full-helm turn instead.
    float Damping(float aim) const {
        float lo = kAngularDrag, hi = std::max(kAngularDrag, kMaxAngularDamping / yawRate);
        if (Lengths(lo) <= aim) return lo;
        if (Lengths(hi) > aim) return hi;
        for (int i = 0; i < kAnswerBisections; ++i) {
            const float mid = (lo + hi) / 2;
            (Lengths(mid) <= aim ? hi : lo) = mid;
        }
        return hi;
    }
};

}  // namespace

const std::vector<ShipParticulars>& ShipCatalog() {
    // name, kind, type, pan, shafts, thruster, bow only, pushing pods, L, B, T, kn, turn, stop,
    // answer, bridge
    static const std::vector<ShipParticulars> catalog = {
        {"Wren", "single-screw steam coaster", Type::Titanic, Pan::Single, 1, false, false, false, 62, 10, 4, 10, 3.0f, 5, 2.1f, 0.05f},
        {"Heron", "twin-screw steam ferry", Type::Titanic, Pan::Single, 2, false, false, false, 110, 16, 5, 15, 3.5f, 7, 2.0f, 0.2f},
        {"Sovereign", "three-shaft express liner", Type::Titanic, Pan::Single, 3, false, false, false, 269, 28, 10.5f, 21, 3.9f, 13, 2.2f, 0.25f},
        {"Marlin", "classic motor yacht", Type::FixPod, Pan::Double, 2, false, false, false, 48, 9, 3, 14, 2.8f, 4, 1.6f, 0.1f},
        {"Pelican", "coastal freighter", Type::FixPod, Pan::Single, 1, false, false, false, 90, 14, 6, 12, 3.5f, 7, 2.1f, -0.38f},
        {"Fulmar", "container feeder", Type::FixPod, Pan::Single, 1, true, true, false, 140, 22, 8, 17, 3.8f, 8, 2.2f, -0.38f},
        {"Petrel", "pilot launch", Type::FixPod, Pan::Double, 2, false, false, false, 20, 6, 1.8f, 22, 2.2f, 4.5f, 1.2f, 0.0f},
        {"Gannet", "ro-ro ferry", Type::FixPod, Pan::Double, 2, true, false, false, 180, 28, 6.5f, 20, 3.5f, 8, 2.0f, 0.35f},
        {"Tern", "offshore supply vessel", Type::FixPod, Pan::Double, 2, true, false, false, 85, 19, 6, 14, 2.8f, 5, 1.7f, 0.35f},
        {"Aurora", "cruise ship", Type::AziPod, Pan::Single, 2, false, false, false, 290, 36, 8.5f, 22, 3.5f, 11, 2.0f, 0.4f},
        {"Kittiwake", "double-ended ferry", Type::AziPod, Pan::Single, 2, false, false, true, 120, 24, 7, 16, 3.0f, 7, 1.8f, 0.0f},
        {"Skua", "triple-screw patrol ship", Type::FixPod, Pan::Three, 3, false, false, false, 125, 14, 4.5f, 28, 4.0f, 9, 1.9f, 0.2f},
        {"Meridian", "four-funnel express liner", Type::FixPod, Pan::Old, 4, false, false, false, 240, 27, 10, 24, 3.9f, 12, 2.1f, 0.3f},
        {"Dauntless", "four-shaft battleship", Type::FixPod, Pan::Old, 4, false, false, false, 190, 30, 9, 21, 4.0f, 11, 2.0f, 0.15f},
        {"Albatross", "four-screw ocean liner", Type::FixPod, Pan::Four, 4, false, false, false, 300, 36, 11, 26, 3.9f, 13, 2.1f, 0.3f},
        {"Leviathan", "very large crude carrier", Type::FixPod, Pan::Single, 1, false, false, false, 330, 60, 20, 15, 4.0f, 14.5f, 2.3f, -0.42f},
    };
    return catalog;
}

ShipTuning Tune(const ShipParticulars& s, float fullAheadRpm, float fullAsternRpm, float asternShare) {
    ShipTuning t{};
    const float L = s.length, B = s.beam, T = s.draught;
    const float V = SpeedFromKnots(s.knots);
    const float ownMass = kBlockCoefficient * L * B * T / 1000;
    t.mass = std::max(ownMass, kLightestMass);
    const float ballast = 1 - ownMass / t.mass;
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

    // Turning: the yaw rate of the design circle, held by the quadratic angular drag, whose
    // strength is what makes her answer the helm as soon as she should.
    const float turnSpeed = kTurnSpeedRatio * V;
    const float yawRate = 2 * turnSpeed / (s.turnLengths * L);
    t.k_transverse = s.shafts == 1 || s.shafts == 3 ? kPropWalkShare * t.k_force : 0;
    const Answer answer{yawInertia,
                        yawRate,
                        V,
                        L,
                        pods ? std::sin(kAnswerHelm * kDeg2Rad) / std::sin(kPodTurnAngle * kDeg2Rad)
                             : kAnswerHelm / kFullHelm * V / turnSpeed,
                        pods ? Azipod::kTurnRate : Rudder::kRate,
                        t.k_transverse * fullAheadRpm * kPropWalkLever};
    t.k_AngularDrag = answer.Damping(s.answerLengths);
    const float yawTorque = answer.YawTorque(t.k_AngularDrag);
    t.k_rudder = yawTorque / (kFullHelm * turnSpeed);
    t.k_rudderBrake = kRudderDragShare * fullThrust / (V * kFullHelm);
    if (pods) {
        const float side = 2 * std::sin(kPodTurnAngle * kDeg2Rad) * kPodFullThrust;
        t.azipodCross = 1;  // the pods' sideways thrust, as it is
        t.azipodTorque = yawTorque / side;
    }

    // Sideways drift dies away quickly; the drag acts far below, so the ship heels out of a
    // turn. Buoyancy stiff enough to keep that heel small sets the float height.
    t.k_Cross = m / kLateralLag * std::pow(ownMass / m, kHullGripPower);
    const float across = kFloatSpreadAcross * B;
    const float heelLimited = kHeelLimit * kGravity * across * across /
                              (kCrossDragDepth * turnSpeed * yawRate);
    t.baseHeight = std::clamp(heelLimited, kMinBaseHeight, T);
    t.k_float = m * kGravity / (6 * t.baseHeight);  // six points at the waterline
    t.k_Vertical = kHeaveDamping * m * std::sqrt(kGravity / t.baseHeight);
    t.centerOfMassY = -T * (kCentreOfMassShare + (1 - kCentreOfMassShare) * ballast);

    t.k_thruster = kThrusterDrift * t.k_Cross;
    t.k_thrusterTorque = yawInertia * t.k_AngularDrag * kThrusterTurn * kThrusterTurn / 2;
    return t;
}

}  // namespace dm::content
