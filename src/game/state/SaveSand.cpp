/*
 * Turns stored layout text into a SaveSand that holds whole groups of five, known ship types,
 * valid flags and bounded counts. ReadSaveSand mends in a fixed order: it cuts partial groups,
 * filters ships, then applies the limits. Each kind of mend adds one phrase to a list that ends up
 * as a single log line. Text that fails to parse gives up the whole layout for a new chart.
 */
#include "game/state/SaveSand.h"

#include <string>
#include <vector>

#include "core/Log.h"
#include "store/Json.h"

namespace dm {

namespace {

// Cuts an array to whole groups; true when something was cut.
bool WholeGroups(std::vector<std::int32_t>& values) {
    // Integer division drops the remainder: 13 values give 13 / 5 * 5 = 10.
    const std::size_t whole = values.size() / SaveSand::kGroup * SaveSand::kGroup;
    if (whole == values.size()) return false;
    values.resize(whole);
    return true;
}

}  // namespace

SaveSand ReadSaveSand(std::string_view text, std::int32_t shipTypes, std::string_view reader) {
    SaveSand chart = SaveSand::NewChart();
    if (text.empty()) return chart;
    if (!FromJson(text, chart).parsed) {
        Log::Error(std::string(reader) + ": the sandbox layout cannot be read; using a new chart");
        return SaveSand::NewChart();
    }

    std::vector<std::string> faults;
    if (WholeGroups(chart.blocks)) faults.push_back("the blocks end in a part of a block");
    if (WholeGroups(chart.ships)) faults.push_back("the ships end in a part of a ship");

    std::vector<std::int32_t> ships;
    ships.reserve(chart.ships.size());
    int unknown = 0, flags = 0;
    for (std::size_t i = 0; i < chart.ships.size(); i += SaveSand::kGroup) {
        // The cut to whole groups above keeps i + 3 and the copy of five inside the array.
        const std::int32_t type = chart.ships[i + 3];
        // With shipTypes at 0 every ship is left out.
        if (type < 0 || type >= shipTypes) {
            ++unknown;
            continue;
        }
        ships.insert(ships.end(), chart.ships.begin() + static_cast<std::ptrdiff_t>(i),
                     chart.ships.begin() + static_cast<std::ptrdiff_t>(i + SaveSand::kGroup));
        // The last integer copied is this ship's flag, the fifth of its group.
        std::int32_t& flag = ships.back();
        if (flag != SaveSand::kStatic && flag != SaveSand::kMoved) {
            flag = SaveSand::kMoved;
            ++flags;
        }
    }
    chart.ships = std::move(ships);
    if (unknown > 0) {
        faults.push_back(std::to_string(unknown) +
                         " ship(s) of a type the game does not have left out");
    }
    if (flags > 0)
        faults.push_back(std::to_string(flags) + " static flag(s) neither 1 nor 0 read as sailing");
    if (chart.BlockCount() > SaveSand::kMaxBlocks) {
        faults.push_back("only the first " + std::to_string(SaveSand::kMaxBlocks) + " of " +
                         std::to_string(chart.BlockCount()) + " blocks kept");
        chart.blocks.resize(SaveSand::kMaxBlocks * SaveSand::kGroup);
    }
    // Applied after unknown types are gone, so they take up no places: 60 ships with 15 unknown
    // keep all 45 others.
    if (chart.ShipCount() > SaveSand::kMaxShips) {
        faults.push_back("only the first " + std::to_string(SaveSand::kMaxShips) + " of " +
                         std::to_string(chart.ShipCount()) + " ships kept");
        chart.ships.resize(SaveSand::kMaxShips * SaveSand::kGroup);
    }

    if (!faults.empty()) {
        std::string line = std::string(reader) + ": the sandbox layout is mended:";
        for (std::size_t i = 0; i < faults.size(); ++i)
            line += (i ? "; " : " ") + faults[i];
        Log::Error(line);
    }
    return chart;
}

}  // namespace dm
