#pragma once
// The scene's lighting environment: ambient and reflection light, linear fog and the sky.
// One per world, as a service: `world.Service<RenderSettings>()`. Whoever builds a scene's
// lighting provides it; the renderer reads it each frame and falls back to these defaults
// when there is none.

#include "core/Object.h"
#include "math/Types.h"
#include "render/Material.h"

namespace dm {

class Light;

struct RenderSettings {
    Color ambientLight{0.5f, 0.5f, 0.5f, 1};
    float ambientIntensity = 1;
    float reflectionIntensity = 1;

    bool fog = false;  // linear fog from fogStartDistance to fogEndDistance
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;

    // Samples per pixel of what cameras draw to the window (1: none); a backend that cannot
    // multisample draws with one.
    int antiAliasing = 1;

    MaterialRef skybox;  // shader "Skybox/Clear" or "Skybox/Overcast"; none clears to colour
    Ref<Light> sun;
};

}  // namespace dm
