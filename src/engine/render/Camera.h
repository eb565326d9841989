#pragma once
// A camera's settings. Data only: the game sets and reads them; a renderer, when there is
// one, draws the scene from each enabled camera in the order of `depth`.

#include <cstdint>
#include <memory>

#include "core/Component.h"
#include "math/Types.h"
#include "render/RenderTexture.h"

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
    // Where in its target the camera draws, as fractions of the target: x, y from the
    // bottom left, then width and height.
    Vec4 rect{0, 0, 1, 1};
    // Layers drawn: bit i for layer i.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    // Draw into this texture instead of the window (the map camera); null: the window.
    std::shared_ptr<RenderTexture> targetTexture;

    // The first active, enabled camera on an object tagged "MainCamera"; nullptr when none.
    static Camera* main();

    // Left-handed: the camera looks along its +z. `aspect` is width over height of what it
    // draws into; clip space is OpenGL's (-1..1 in depth).
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // A world point as x, y in 0..1 from the bottom-left of the picture and z in metres in
    // front of the camera (negative: behind it).
    Vec3 WorldToViewportPoint(const Vec3& world, float aspect) const;
    // The ray from the camera through a viewport point (0..1 from the bottom-left): its
    // origin on the near plane and its unit direction.
    void ViewportPointToRay(Vec2 viewport, float aspect, Vec3& origin, Vec3& direction) const;
};

}  // namespace dm
