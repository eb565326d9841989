#pragma once
// One ship template's depth table: for every part of each hull model, in the order the model's
// parts are enumerated, the lowest and highest local z (metres along the ship, truncated
// toward zero). A dent skips the parts whose range lies far from it.

#include <vector>

#include "core/Component.h"
#include "math/Types.h"

namespace dm {

using ZRange = glm::ivec2;  // x lowest, y highest

class Z_Array : public Component {
public:
    std::vector<ZRange> z_values_high;  // the high-detail model, shipMeshPC
    std::vector<ZRange> z_values_low;   // the low-detail model, shipMesh
};

}  // namespace dm
