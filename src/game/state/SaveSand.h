#pragma once
// A sandbox layout: the working copy and each named one. Stored as
// {"fileName":"SaveTmp","blocks":[...],"ships":[...],"shipValues":{"x":..,"y":..,"z":..},
//  "targetEuler":0}.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "math/Types.h"

namespace dm {

struct SaveSand {
    // Integers per block and per placed ship.
    static constexpr std::size_t kGroup = 5;
    // The static flag of a placed ship: a moored ship that never moves, or one that sails.
    static constexpr std::int32_t kStatic = 1;
    static constexpr std::int32_t kMoved = 0;
    // The name of the working copy under "Tmp".
    static constexpr std::string_view kTmpName = "SaveTmp";
    // What one layout may hold. The editor places no more; a record holding more (edited by
    // hand, or spoilt) is built up to these, so that a level starts in well under a second.
    static constexpr std::size_t kMaxBlocks = 100;
    static constexpr std::size_t kMaxShips = 50;

    std::string fileName;
    // Five entries per block: x, y, width × 10, height × 10, rotation in degrees. Sizes are
    // kept in tenths so that the whole layout stays integral.
    std::vector<std::int32_t> blocks;
    // Five entries per placed ship: x, y, rotation in degrees, ship type, static flag (1 for a
    // moored ship that never moves, 0 otherwise).
    std::vector<std::int32_t> ships;
    Vec3Int shipValues{0, 0, 0};   // the player's ship: x, y, and its rotation in z
    std::int32_t targetEuler = 0;  // rotation of the target, degrees

    // A new layout as the editor starts one: an empty chart, the player's ship 200 units west
    // of the target, both heading north.
    static SaveSand NewChart() {
        SaveSand chart;
        chart.shipValues = {-200, 0, 0};
        return chart;
    }

    std::size_t BlockCount() const { return blocks.size() / kGroup; }
    std::size_t ShipCount() const { return ships.size() / kGroup; }

    friend bool operator==(const SaveSand&, const SaveSand&) = default;
};

// A stored layout as the editor and the level builder both read it, so that the two never
// disagree on what a record holds. Empty text is a new chart. Text that is not a record is a
// new chart too. Otherwise the record is kept as far as it is whole: arrays cut to whole
// groups, placed ships of a type outside [0, shipTypes) left out, and a static flag other
// than kStatic read as kMoved, and no more than kMaxBlocks blocks and kMaxShips ships kept.
// Whatever had to be mended is logged once, naming `reader`.
SaveSand ReadSaveSand(std::string_view text, std::int32_t shipTypes, std::string_view reader);

template <class V, class R>
requires std::same_as<std::remove_const_t<R>, SaveSand>
void Visit(V& v, R& r) {
    v("fileName", r.fileName);
    v("blocks", r.blocks);
    v("ships", r.ships);
    v("shipValues", r.shipValues);
    v("targetEuler", r.targetEuler);
}

}  // namespace dm
