#pragma once
// A flat water plane whose surface textures drift with time but stay anchored in the world
// while the plane itself moves. Its look follows the sky chosen in the menu.

#include <vector>

#include "core/Component.h"
#include "math/Types.h"
#include "render/Material.h"

namespace dm {

class CalmWater : public Component {
public:
    MaterialRef material;
    Vec4 waveSpeed{0.01f, 0.006f, -0.015f, 0.01f};  // UV / s: x, y main texture; z, w bump map
    float k_speed1 = 0, k_speed2 = 0;               // computed at start
    // By the menu's sky choice: clear, overcast.
    std::vector<Color> waterColors{{0.13f, 0.33f, 0.42f, 1}, {0.2f, 0.27f, 0.3f, 1}};

    void Start() override;
    void Update() override;
};

}  // namespace dm
