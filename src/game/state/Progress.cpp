/*
 * Works out lock states and level buttons from the saved records, keeping no state of its own.
 * Both records are flat arrays of 60 entries per ship, and an entry above 0 means passed.
 */
#include "game/state/Progress.h"

#include <algorithm>

namespace dm::progress {

namespace {
// An index outside the record reads as 0, not passed, so a short record needs no padding first.
std::int32_t Entry(const Save& record, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < record.effSave.size()
               ? record.effSave[static_cast<std::size_t>(index)]
               : 0;
}
}  // namespace

int PassedLevelCount(const Save& arrival, const Save& departure, int shipCount) {
    // A negative count is raised to 0 before the cast, which would otherwise make it huge; 2 ships
    // give 120 entries.
    const auto entries = static_cast<std::size_t>(std::max(shipCount, 0) * kLevelsPerShip);
    auto passed = [entries](const Save& s) {
        const auto end =
            s.effSave.begin() + static_cast<std::ptrdiff_t>(std::min(entries, s.effSave.size()));
        return static_cast<int>(
            std::count_if(s.effSave.begin(), end, [](std::int32_t e) { return e > 0; }));
    };
    return passed(arrival) + passed(departure);
}

int LevelsToUnlock(int shipIndex) { return 10 * shipIndex - 20; }

bool IsShipOpen(int shipIndex, int passedLevels, const std::vector<std::int32_t>& shipsforads) {
    if (passedLevels >= LevelsToUnlock(shipIndex)) return true;
    return shipIndex >= 0 && static_cast<std::size_t>(shipIndex) < shipsforads.size() &&
           shipsforads[static_cast<std::size_t>(shipIndex)] == 1;
}

std::string LockText(int shipIndex) {
    return "PASS " + std::to_string(LevelsToUnlock(shipIndex)) + " LEVELS\nTO UNLOCK";
}

LevelButton LevelButtonState(const Save& record, int shipInd, int level) {
    LevelButton button;
    button.label = std::to_string(level + 1);
    const int base = shipInd * kLevelsPerShip;
    // Level 2 of ship 1 is entry 62; if that is 0, entries 60 and 61 must both be passed for it to
    // open.
    const std::int32_t eff = Entry(record, base + level);
    if (eff > 0) {
        button.open = true;
        button.percent = std::to_string(eff) + "%";
        return button;
    }
    // Unpassed: open only when no lower level is unpassed.
    for (int i = 0; i < level; ++i) {
        if (Entry(record, base + i) == 0) return button;
    }
    button.open = true;
    return button;
}

}  // namespace dm::progress
