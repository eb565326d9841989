#pragma once
// A sandbox layout: the working copy and each named one. Stored as
// {"fileName":"SaveTmp","blocks":[...],"ships":[...],"shipValues":{"x":..,"y":..,"z":..},
//  "targetEuler":0}.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "math/Types.h"

namespace dm {

struct SaveSand {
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

    friend bool operator==(const SaveSand&, const SaveSand&) = default;
};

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
