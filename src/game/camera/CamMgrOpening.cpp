// The orbit's opening toward the level's goal. From astern and 15 degrees up, a goal a mile
// off lies on the horizon line, a thread under the title. Once the level is laid out the
// opening turns to look past the ship at the goal and rises until the goal stands half-way
// up the upper half of the picture, with the ship kept the share of the screen it had.

#include <algorithm>
#include <cmath>

#include "core/Transform.h"
#include "game/camera/CamMgr.h"
#include "game/level/Indicator.h"
#include "math/Angles.h"

namespace dm {

namespace {

constexpr float kGoalUpInView = 0.5f;  // of the half-height above the picture's centre
// Degrees of elevation: each degree higher puts more sea and less sky in the picture, and
// the sea is what a software renderer pays for.
constexpr float kHighestOpening = 18;
constexpr float kElevationStep = 0.5f;
// A goal nearer than this many arm lengths is in the picture already.
constexpr float kNearGoalArms = 2;
constexpr float kGoalAheadArc = 80;  // degrees either side of the bow: not abeam

}  // namespace

Routine CamMgr::OpenTowardGoal() {
    // The level builder places the ship, the gate and the line in the first frame.
    co_await end_of_frame();
    const Indicator* indicator = DistanceIndicator();
    if (indicator && indicator->target) FrameOpeningToward(indicator->target->position());
}

void CamMgr::FrameOpeningToward(const Vec3& goal) {
    const Transform* ship = ShipTransform();
    Transform* pivot = camBase[0].get();
    if (!ship || !pivot) return;
    Vec3 toGoal = goal - ship->position(), ahead = ship->forward();
    toGoal.y = ahead.y = 0;
    const float away = glm::length(toGoal);
    if (away < kNearGoalArms * orbitHomeArm.x || glm::length(ahead) < 1e-4f) return;
    const float bearing = math::SignedAngle(ahead, toGoal, {0, 1, 0});  // + to starboard
    if (std::abs(bearing) > kGoalAheadArc) return;

    // Seen from elevation e at arm length d, the goal lies atan(d sin e / (d cos e + away))
    // below the horizontal, the picture's centre e below it.
    const float highestUp =
        glm::degrees(std::atan(kGoalUpInView * std::tan(glm::radians(kOrbitFov / 2))));
    const float home = orbitHomeRotation.z;
    const auto armAt = [&](float e) {
        const float framed = std::sin(glm::radians(home)) + upperworksShare;
        return orbitHomeArm.x * (std::sin(glm::radians(e)) + upperworksShare) / framed;
    };
    float elevation = home;
    for (float e = home; e <= kHighestOpening; e += kElevationStep) {
        const float d = armAt(e), r = glm::radians(e);
        const float goalDown = glm::degrees(std::atan2(d * std::sin(r), d * std::cos(r) + away));
        if (e - goalDown > highestUp) break;
        elevation = e;
    }

    orbitHomeRotation = {orbitHomeRotation.x, orbitHomeRotation.y + bearing, elevation};
    orbitHomeArm.x = armAt(elevation);
    pivot->SetLocalEulerAngles(orbitHomeRotation);
    zAngle = elevation;
    if (Transform* arm = camMount[0].get()) arm->localPosition = orbitHomeArm;
    if (camID == kOrbitView) CamBorderCheck();
}

}  // namespace dm
