#pragma once
// What the player has achieved, read from the two saved-progress records: the menu asks
// these to lock ships and lay out level buttons.

#include <cstdint>
#include <string>
#include <vector>

#include "game/state/Save.h"

namespace dm::progress {

inline constexpr int kLevelsPerShip = 60;

// Entries above 0 in both records, over the ships there are: entries beyond them (a record
// from a build with more ships, or one edited by hand) are kept but never counted.
int PassedLevelCount(const Save& arrival, const Save& departure, int shipCount);

// Passed levels needed to open ship i: 10 × i − 20 (ships 0 to 2 are always open).
int LevelsToUnlock(int shipIndex);

// Open by passed levels, or for this run by a rewarded advert (shipsforads[i] == 1).
bool IsShipOpen(int shipIndex, int passedLevels, const std::vector<std::int32_t>& shipsforads);

// "PASS 30 LEVELS\nTO UNLOCK" for ship 5.
std::string LockText(int shipIndex);

struct LevelButton {
    bool open = false;
    std::string label;    // the level number, from 1
    std::string percent;  // "87%" for a passed level, empty otherwise
};

// Button `level` (0..59) of a ship in the selected record: a passed level shows its best
// efficiency and is open; of the unpassed levels only the lowest is open.
LevelButton LevelButtonState(const Save& record, int shipInd, int level);

}  // namespace dm::progress
