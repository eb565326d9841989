// What a traffic ship sees ahead: three rays from its bow (its stern when going astern) decide
// how hard it may push and which way it sheers off; a fourth, abreast of it on the side it is
// turning to, holds the turn while something lies close on that side.

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/World.h"
#include "game/state/ObjContainer.h"
#include "game/traffic/ActiveShip.h"
#include "math/MathUtil.h"
#include "physics/PhysicsWorld.h"
#include "render/LineRenderer.h"

namespace dm {

namespace {
constexpr float kRayHeight = 5;         // above the origin: over the swell, under most decks
constexpr float kFarAheadMin = 70;      // something this far ahead, and nothing to the sides,
constexpr float kFarAheadForce = 0.4f;  // slows the ship in proportion to its distance
constexpr float kSideClear = 200;
constexpr float kStarboardCaution = 0.75f;  // something to starboard: a quarter less force
constexpr float kMinForcePerCaution = 10;
constexpr float kStarboardBias = 1.05f;  // evenly blocked, the ship sheers to starboard
constexpr float kTurnRayAbeam = 20;
constexpr float kTurnRayLength = 70;
constexpr float kForceStep = 1;  // per call: the engine answers slowly
constexpr float kTurnForceLoss = 0.5f;
const Color kRayClear{0, 1, 0, 1}, kRayBlocked{1, 0, 0, 1};
}  // namespace

ActiveShip::RayCommand ActiveShip::FromRays(const std::array<float, 3>& hits, float maxForce) {
    RayCommand c;
    const bool farAhead = hits[1] > kFarAheadMin && hits[1] < kRayLength;
    if (farAhead && hits[0] > kSideClear && hits[2] > kSideClear) {
        // The damaged ship's throttle holds here too.
        c.baseForce = std::min(kFarAheadForce * hits[1], maxForce);
        return c;
    }
    const float nearest = std::min({hits[0], hits[1], hits[2]});
    const float caution = hits[2] < kSideClear ? kStarboardCaution : 1.f;
    c.baseForce = std::min(std::max(caution * nearest, kMinForcePerCaution * caution), maxForce);
    const float t = maxForce > 0 ? std::clamp(c.baseForce / maxForce, 0.f, 1.f) : 1.f;
    const float turn = kMaxAvoidance * (1 - t);
    c.dAngle = kStarboardBias * hits[2] > hits[0] ? turn : -turn;
    return c;
}

float ActiveShip::TurnTorque(float angle, float dAngle) {
    return std::clamp(kTorquePerDegree * (angle + dAngle), -kMaxTorque, kMaxTorque);
}

float ActiveShip::ForceTorqueFactor(float torque) {
    return 1 - kTurnForceLoss * std::abs(torque) / kMaxTorque;
}

void ActiveShip::ForceTorqueCalc() {
    // 1
    dAngle = 0;
    baseForce = maxForce;
    PhysicsWorld* physics = PhysicsWorld::Of(world());
    if (!physics) return;
    const auto mask = static_cast<LayerMask>(registry_ ? registry_->activeShipMask : ~0);
    const float ahead = static_cast<float>(k_Ahead);
    // 2-3
    const Vec3 origin =
        transform().TransformPoint({0, kRayHeight, k_Ahead == 1 ? bowRayPoint : sternRayPoint});
    for (std::size_t i = 0; i < hitDist.size(); ++i) {
        const Vec3 dir = glm::normalize(transform().TransformDirection(lineDir[i]) * ahead);
        const auto hit = physics->Raycast(origin, dir, kRayLength, mask, false);
        hitDist[i] = hit ? hit->distance : kNoHit;
        DrawRay(static_cast<int>(i), origin, dir);
    }
    // 4-5
    const RayCommand c = FromRays(hitDist, maxForce);
    baseForce = c.baseForce;
    dAngle = c.dAngle;
    // 6: the side the ship is turning to must be clear abreast of it.
    const float side = torque >= 0 ? 1.f : -1.f;
    const Vec3 abeam = transform().position() + Vec3{0, kRayHeight, 0} +
                       transform().right() * (kTurnRayAbeam * side);
    const Vec3 along = glm::normalize(transform().forward() * ahead);
    const bool sideBlocked =
        physics->Raycast(abeam, along, kTurnRayLength, layers::kAll, false).has_value();
    torque = sideBlocked ? 0.f : TurnTorque(angle, dAngle);
    // 7-8
    forceTorque = ForceTorqueFactor(torque);
    const float target = baseForce * forceTorque * ahead;
    force = math::MoveTowards(force, target, kForceStep);
}

void ActiveShip::DrawRay(int i, const Vec3& from, const Vec3& dir) {
    LineRenderer* line = lineRenderers[static_cast<std::size_t>(i)].get();
    if (!line) return;
    line->positions = {from, from + dir * kRayLength};
    const Color c = hitDist[static_cast<std::size_t>(i)] < kNoHit ? kRayBlocked : kRayClear;
    line->startColor = c;
    line->endColor = c;
}

}  // namespace dm
