/*
 * Sails one ship through each trial manoeuvre and measures it. Each manoeuvre builds its own
 * TrialSea, so no run inherits the state of another, and steps it until the awaited event or a
 * time limit. The turning circle and the stopping track write into the shared TrialResult, while
 * the zig-zag and the storm ride return their own. A turn, stop or zig-zag that runs out of time
 * leaves its flag false, which TrialResult::Misses counts as a miss.
 */
#include "TrialManoeuvres.h"

#include <algorithm>
#include <cmath>

#include "TrialSea.h"
#include "game/ship/ShipNew.h"

namespace dm::app {

namespace {

constexpr float kFullHelm = 90;
constexpr float kPodHardOver = 35;  // degrees off neutral: a pod ship's hard turn

// Leaves out the vertical, so heaving adds nothing to the distance, and moves `last` on so that
// successive calls sum the path.
float TrackStep(Vec3& last, const Vec3& now) {
    const float run = glm::length(Vec3{now.x - last.x, 0, now.z - last.z});
    last = now;
    return run;
}

}  // namespace

void TurningCircle(int shipIndex, float length, TrialResult& result) {
    TrialSea sea(shipIndex);
    sea.Settle();
    float speed = 0;
    result.speedSeconds = sea.RunUpToSpeed(speed);
    result.knots = 2 * speed;
    result.lengthOverSpeed = speed > 0 ? length / speed : 0;

    ShipNew& ship = sea.ship();
    const Vec3 start = ship.transform().position();
    // Taken before the helm goes over: advance and tactical diameter are measured along and across
    // the approach course, not along the ship's changing axes.
    const Vec3 ahead = ship.transform().forward();
    const Vec3 abeam = ship.transform().right();
    HeadingChange turn(sea.Heading());
    const float begin = sea.time();
    sea.Helm(ship.shipType == ShipNew::ShipType::AziPod ? kPodHardOver : kFullHelm);
    while (sea.time() - begin < kLongestRun) {
        sea.Step();
        const float turned = std::abs(turn.Update(sea.Heading()));
        const Vec3 run = ship.transform().position() - start;
        // Zero stands for not yet recorded, so later steps past 90° leave the figure alone.
        if (result.advance == 0 && turned >= 90) result.advance = glm::dot(run, ahead) / length;
        if (turned >= 180) {
            result.tactical = std::abs(glm::dot(run, abeam)) / length;
            result.turnSeconds = sea.time() - begin;
            result.turned = true;
            break;
        }
    }
}

void StoppingTrack(int shipIndex, float length, TrialResult& result) {
    TrialSea sea(shipIndex);
    sea.Settle();
    float speed = 0;
    sea.RunUpToSpeed(speed);
    ShipNew& ship = sea.ship();
    // The track run, not the reach along the first heading: a single screw walks the stern
    // aside as it backs, and the ship swings while it stops.
    Vec3 last = ship.transform().position();
    float track = 0;
    const float begin = sea.time();
    sea.Order(kFullAstern);
    while (sea.time() - begin < kLongestRun) {
        sea.Step();
        track += TrackStep(last, ship.transform().position());
        if (sea.ForwardSpeed() <= 0) {
            result.stopping = track / length;
            result.stopSeconds = sea.time() - begin;
            result.stopped = true;
            break;
        }
    }
    sea.Order(kStop);
}

ZigZagResult ZigZag(int shipIndex, float helm, float length, TrialResult* initialTurning) {
    ZigZagResult zz;
    TrialSea sea(shipIndex);
    sea.Settle();
    float speed = 0;
    Helmsman approach(sea);
    sea.RunUpToSpeed(speed, &approach);
    const float approached = sea.time();
    // Speed alone is not enough: the heading taken below is the zero for every angle, so the
    // course should be steady first. The wait is bounded, and the zig-zag starts even if she never
    // steadies.
    while (!approach.Steady() && sea.time() - approached < kLongestRun) {
        sea.Step();
        approach.Steer();
    }
    ShipNew& ship = sea.ship();
    Vec3 last = ship.transform().position();
    float track = 0;
    HeadingChange heading(sea.Heading());
    const float begin = sea.time();

    // Port first; each check reverses the helm once the heading is `helm` off the course.
    enum class Leg { First, Checked, Rechecked } leg = Leg::First;
    float peak = 0, trough = 0;
    sea.Helm(helm);
    while (sea.time() - begin < kLongestRun) {
        sea.Step();
        track += TrackStep(last, ship.transform().position());
        const float off = heading.Update(sea.Heading());
        switch (leg) {
            case Leg::First:
                if (off >= helm) {
                    if (initialTurning) {
                        initialTurning->initialTurning = track / length;
                        initialTurning->initiallyTurned = true;
                    }
                    sea.Helm(-helm);
                    peak = off;
                    zz.firstSeconds = sea.time() - begin;
                    leg = Leg::Checked;
                }
                break;
            case Leg::Checked:
                // She keeps swinging after the helm is reversed, so the peak and its time move on
                // while the heading still grows. At 10° of helm, a peak of 16° makes an overshoot
                // of 6°.
                if (off > peak) {
                    peak = off;
                    zz.firstSeconds = sea.time() - begin;
                }
                if (off <= -helm) {
                    zz.firstOvershoot = peak - helm;
                    sea.Helm(helm);
                    trough = off;
                    leg = Leg::Rechecked;
                }
                break;
            case Leg::Rechecked:
                trough = std::min(trough, off);
                // The second test stops the swing from ending while the heading sits at exactly
                // -helm and has not begun to return. With a helm of 10 and a trough of -24°, the
                // overshoot is 14°.
                if (off >= -helm && off > trough) {
                    // Swinging back through the course she was checked at: the swing is over.
                    zz.secondOvershoot = -trough - helm;
                    zz.done = true;
                    sea.Helm(0);
                    return zz;
                }
                break;
        }
    }
    // Time ran out: `done` stays false, though the first overshoot may already be filled in.
    return zz;
}

StormRide RideTheStorm(int shipIndex, bool underway) {
    StormRide ride;
    TrialSea sea(shipIndex, kTrialStorm);
    ShipNew& ship = sea.ship();
    // Her first step sets her up and links her controls; the storm is ridden from the start.
    sea.Step();
    sea.WindOnTheBeam();
    if (underway) sea.Order(kHalfAhead);
    Helmsman helmsman(sea);
    for (;;) {
        // Read before the time test, so the state after the last step counts too.
        ride.largestRoll = std::max(ride.largestRoll, std::abs(sea.Roll()));
        if (!ship.overkillCheck) ride.capsized = true;
        if (sea.time() >= kStormSeconds) break;
        sea.Step();
        if (underway) helmsman.Steer();
    }
    return ride;
}

}  // namespace dm::app
