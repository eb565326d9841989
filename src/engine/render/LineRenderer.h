#pragma once
// A polyline in world space (a tug's line, a course line on the map), drawn as a flat ribbon
// facing the camera. Data only; the renderer reads it.

#include <vector>

#include "core/Component.h"
#include "math/Types.h"
#include "render/Material.h"

namespace dm {

class LineRenderer : public CopyableComponent<LineRenderer> {
public:
    std::vector<Vec3> positions;
    float startWidth = 0.2f, endWidth = 0.2f;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
    MaterialRef material;
    bool useWorldSpace = true;  // otherwise positions are in the object's frame
};

}  // namespace dm
