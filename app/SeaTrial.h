#pragma once
// `dockmaster trial`: every ship (or one) on calm water, headless, measured the way ships are
// measured on delivery: full-ahead speed, the turning circle at full helm, and the stopping
// track from full ahead to full astern.

#include <iosfwd>
#include <optional>

namespace dm::app {

struct TrialResult {
    float knots = 0;          // full-ahead speed as the speed readout shows it
    float speedSeconds = 0;   // to reach 95 % of it from rest
    float advance = 0;        // ship lengths, at 90° of heading change
    float tactical = 0;       // ship lengths, at 180°
    float turnSeconds = 0;    // to turn 180°
    float stopping = 0;       // ship lengths run from full ahead to dead in the water
    float stopSeconds = 0;
    bool turned = false, stopped = false;

    // The usual manoeuvrability criteria for merchant ships.
    bool Passes() const {
        return turned && stopped && advance <= 4.5f && tactical <= 5 && stopping <= 15;
    }
};

TrialResult RunSeaTrial(int shipIndex);

// Prints one line per ship; returns 0 when every ship tried passes.
int RunSeaTrials(std::optional<int> onlyShip, std::ostream& out, std::ostream& err);

}  // namespace dm::app
