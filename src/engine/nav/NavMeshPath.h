#pragma once
// What a path query hands back: the corners a ship steers for, from the start to the end.

#include <vector>

#include "math/Types.h"

namespace dm {

enum class NavMeshPathStatus {
    Complete,  // the corners run from the start to the end
    Partial,   // the end cannot be reached: the corners stop at the nearest reachable point
    Invalid,   // no path at all: nothing built, or the start is not on the water
};

struct NavMeshPath {
    // Straight lines between corners, the snapped start first, all at sea level.
    std::vector<Vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;

    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::Invalid;
    }
};

}  // namespace dm
