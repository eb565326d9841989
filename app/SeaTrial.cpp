/*
 * Puts ships through the trial manoeuvres, judges the figures against the limits and prints a
 * table with a verdict. RunSeaTrials walks the catalogue and calls RunSeaTrial for each chosen
 * ship, which gathers the separate manoeuvres into one TrialResult. Misses then turns that into a
 * comma-separated list of failed columns, and an empty list is what counts as a pass, both in the
 * printed row and in the return code.
 */
#include "SeaTrial.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <string_view>

#include "TrialManoeuvres.h"
#include "content/ships/ShipCatalog.h"

namespace dm::app {

namespace {

constexpr float kInitialHelm = 10;  // the 10/10 zig-zag, whose first check is initial turning
constexpr float kHardZigZagHelm = 20;
// L/V below this overshoots 10° at most, above the other 20° at most, and in between a line.
constexpr float kQuickShip = 10, kSlowShip = 30;
constexpr float kQuickOvershoot = 10, kSlowOvershoot = 20;

// The columns of the table, in order: heading, width.
struct Column {
    std::string_view name;
    int width;
};
constexpr Column kColumns[] = {
    {"knots", 7}, {"t(s)", 8},  {"advance", 8}, {"tactical", 9}, {"t(s)", 7},
    {"stop", 6},  {"t(s)", 8},  {"init", 6},    {"10/10", 7},    {"2nd", 6},
    {"t(s)", 7},  {"20/20", 7}, {"2nd", 6},     {"t(s)", 7},     {"roll0", 7},
    {"roll7", 7},
};

void AddMiss(std::string& misses, bool missed, std::string_view column) {
    if (!missed) return;
    if (!misses.empty()) misses += ',';
    misses += column;
}

}  // namespace

// The line meets both ends, so the limit never jumps: 10 gives 10°, 20 gives 15° and 30 gives 20°.
float FirstOvershootLimit10(float lengthOverSpeed) {
    if (lengthOverSpeed < kQuickShip) return kQuickOvershoot;
    if (lengthOverSpeed >= kSlowShip) return kSlowOvershoot;
    return 5 + 0.5f * lengthOverSpeed;
}

std::string TrialResult::Misses() const {
    const float first10 = FirstOvershootLimit10(lengthOverSpeed);
    std::string misses;
    // The flags are tested first because an unfinished manoeuvre can leave its figure at zero,
    // which would otherwise pass as a perfect score.
    AddMiss(misses, !turned || advance > kMaxAdvance, "advance");
    AddMiss(misses, !turned || tactical > kMaxTactical, "tactical");
    AddMiss(misses, !stopped || stopping > kMaxStopping, "stop");
    AddMiss(misses, !initiallyTurned || initialTurning > kMaxInitialTurning, "init");
    AddMiss(misses, !zigZag10.done || zigZag10.firstOvershoot > first10, "10/10");
    // Built on this ship's own first limit: where the first overshoot may reach 15°, the second
    // may reach 30°.
    const float second10 = first10 + kSecondOvershootAllowance;
    AddMiss(misses, !zigZag10.done || zigZag10.secondOvershoot > second10, "10/10 2nd");
    AddMiss(misses, !zigZag20.done || zigZag20.firstOvershoot > kMaxFirstOvershoot20, "20/20");
    AddMiss(misses, stormStopped.capsized, "roll0");
    AddMiss(misses, stormUnderway.capsized, "roll7");
    return misses;
}

TrialResult RunSeaTrial(int shipIndex) {
    TrialResult result;
    const float length = content::ShipCatalog()[static_cast<std::size_t>(shipIndex)].length;
    TurningCircle(shipIndex, length, result);
    StoppingTrack(shipIndex, length, result);
    // Only the 10/10 run gets the result pointer, since initial turning is defined at 10° of helm;
    // the 20/20 would overwrite it with a figure taken at 20°.
    result.zigZag10 = ZigZag(shipIndex, kInitialHelm, length, &result);
    result.zigZag20 = ZigZag(shipIndex, kHardZigZagHelm, length);
    result.stormStopped = RideTheStorm(shipIndex, false);
    result.stormUnderway = RideTheStorm(shipIndex, true);
    return result;
}

int RunSeaTrials(std::optional<int> onlyShip, std::ostream& out, std::ostream& err) {
    const int count = static_cast<int>(content::ShipCatalog().size());
    // A bad index returns 2, apart from the 0 and 1 that report how the trials went.
    if (onlyShip && (*onlyShip < 0 || *onlyShip >= count)) {
        err << "dockmaster: --ship must be below " << count << '\n';
        return 2;
    }
    out << std::left << std::setw(4) << "#" << std::setw(11) << "ship" << std::right;
    for (const Column& c : kColumns) out << std::setw(c.width) << c.name;
    out << "  verdict\n";
    bool allPass = true;
    for (int i = 0; i < count; ++i) {
        if (onlyShip && *onlyShip != i) continue;
        const TrialResult r = RunSeaTrial(i);
        const std::string misses = r.Misses();
        allPass &= misses.empty();
        // The order must match kColumns, since the loop below pairs the two by index; a column
        // added there needs its figure at the same place here.
        const float figures[] = {r.knots,
                                 r.speedSeconds,
                                 r.advance,
                                 r.tactical,
                                 r.turnSeconds,
                                 r.stopping,
                                 r.stopSeconds,
                                 r.initialTurning,
                                 r.zigZag10.firstOvershoot,
                                 r.zigZag10.secondOvershoot,
                                 r.zigZag10.firstSeconds,
                                 r.zigZag20.firstOvershoot,
                                 r.zigZag20.secondOvershoot,
                                 r.zigZag20.firstSeconds,
                                 r.stormStopped.largestRoll,
                                 r.stormUnderway.largestRoll};
        out << std::left << std::setw(4) << i << std::setw(11) << content::ShipCatalog()[i].name
            << std::right << std::fixed << std::setprecision(1);
        for (std::size_t c = 0; c < std::size(kColumns); ++c) {
            out << std::setw(kColumns[c].width) << figures[c];
        }
        out << "  " << (misses.empty() ? "pass" : "FAIL " + misses) << '\n';
    }
    return allPass ? 0 : 1;
}

}  // namespace dm::app
