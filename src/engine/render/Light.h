#pragma once
// A light: the sun (directional) or a search light (spot). Data only; the renderer reads it.
// A directional light shines along its transform's forward axis.

#include <cstdint>

#include "core/Component.h"
#include "math/Types.h"

namespace dm {

enum class LightType : std::uint8_t { Directional, Spot, Point };

class Light : public CopyableComponent<Light> {
public:
    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 100;     // spot and point: metres to darkness
    float spotAngle = 30;  // spot: full cone angle, degrees
};

}  // namespace dm
