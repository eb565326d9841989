#pragma once
// A box that gives the water inside it another navigation area (a traffic lane, a shallow
// patch to avoid when the mask says so). Boxes overlapping each other: the one created last
// wins. The box may be rotated; its footprint on the water is what counts.

#include "core/Component.h"
#include "math/Types.h"

namespace dm {

class NavMeshModifierVolume : public CopyableComponent<NavMeshModifierVolume> {
public:
    Vec3 size{100, 100, 100};  // full size in the object's local (scaled) frame
    Vec3 center{0, 0, 0};
    int area = 1;  // 0 .. kNavAreaCount - 1

    NavMeshModifierVolume() = default;
    NavMeshModifierVolume(const Vec3& s, int a, const Vec3& c = {0, 0, 0})
        : size(s), center(c), area(a) {}
};

}  // namespace dm
