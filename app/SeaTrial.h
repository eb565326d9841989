#pragma once
// `dockmaster trial`: every ship (or one) headless, measured the way ships are measured on
// delivery: on calm water full-ahead speed, the turning circle at full helm, the stopping track
// from full ahead to full astern, initial turning and the 10/10 and 20/20 zig-zags; then
// seakeeping, riding a storm stopped and at half ahead across the wind.

#include <iosfwd>
#include <optional>
#include <string>

namespace dm::app {

// The usual manoeuvrability criteria for merchant ships.
inline constexpr float kMaxAdvance = 4.5f;          // lengths
inline constexpr float kMaxTactical = 5;            // lengths
inline constexpr float kMaxStopping = 15;           // lengths
inline constexpr float kMaxInitialTurning = 2.5f;   // lengths, by 10° of heading at 10° helm
inline constexpr float kMaxFirstOvershoot20 = 25;   // degrees
inline constexpr float kSecondOvershootAllowance = 15;  // degrees above the first's limit
// The 10/10 zig-zag's first overshoot: the longer a ship takes to run her own length, the more
// she may overshoot.
float FirstOvershootLimit10(float lengthOverSpeed);

// The sea the seakeeping is ridden in, and for how long.
inline constexpr float kTrialStorm = 0.5f;
inline constexpr float kStormSeconds = 300;

struct ZigZagResult {
    float firstOvershoot = 0;   // degrees beyond the first check
    float secondOvershoot = 0;  // degrees beyond the second
    float firstSeconds = 0;     // from the first helm order to the first overshoot's peak
    bool done = false;          // both overshoots were seen
};

struct StormRide {
    float largestRoll = 0;  // degrees either way
    bool capsized = false;
};

struct TrialResult {
    float knots = 0;          // full-ahead speed as the speed readout shows it
    float speedSeconds = 0;   // to reach 95 % of it from rest
    float lengthOverSpeed = 0;  // seconds to run her own length at that speed
    float advance = 0;        // ship lengths, at 90° of heading change
    float tactical = 0;       // ship lengths, at 180°
    float turnSeconds = 0;    // to turn 180°
    float stopping = 0;       // ship lengths run from full ahead to dead in the water
    float stopSeconds = 0;
    bool turned = false, stopped = false;
    float initialTurning = 0;  // lengths run by 10° of heading change at 10° helm
    bool initiallyTurned = false;
    ZigZagResult zigZag10, zigZag20;
    StormRide stormStopped, stormUnderway;

    // The criteria missed, by the names of the table's columns; empty when she passes.
    std::string Misses() const;
    bool Passes() const { return Misses().empty(); }
};

TrialResult RunSeaTrial(int shipIndex);

// Prints one line per ship; returns 0 when every ship tried passes, 1 when one misses.
int RunSeaTrials(std::optional<int> onlyShip, std::ostream& out, std::ostream& err);

}  // namespace dm::app
