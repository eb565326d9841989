#pragma once
// A camera's settings. Data only: the game sets and reads them; a renderer, when there is
// one, draws the scene from each enabled camera in the order of `depth`.

#include <cstdint>

#include "core/Component.h"
#include "math/Types.h"

namespace dm {

enum class CameraClearFlags : std::uint8_t { Skybox, SolidColor, Depth, Nothing };

class Camera : public CopyableComponent<Camera> {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units, when orthographic
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    float depth = 0;  // drawing order: lower first

    // The first active, enabled camera on an object tagged "MainCamera"; nullptr when none.
    static Camera* main();
};

}  // namespace dm
