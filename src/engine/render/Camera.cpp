/*
 * Picks the main camera and converts points between the world and the viewport. Both matrices are
 * rebuilt from the transform and the public fields on each call, so a changed field takes effect
 * at once. The two point conversions run through the same matrices in opposite directions, and
 * agree only when given the same aspect.
 */
#include "render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "core/GameObject.h"
#include "core/World.h"

namespace dm {

Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    for (Camera* camera : world->FindObjectsOfType<Camera>()) {
        if (camera->enabled() && camera->gameObject().CompareTag(kMainCameraTag)) return camera;
    }
    return nullptr;
}

Mat4 Camera::ViewMatrix() const {
    // Built from position and rotation alone, so the object's scale never stretches the view.
    const Transform& t = transform();
    return glm::inverse(glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation()));
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float nearClip = std::max(nearClipPlane, 1e-4f);
    // Keeps the depth range from being empty or reversed: near 0.3 with far 0.1 gives a far plane
    // of 0.3003.
    const float farClip = std::max(farClipPlane, nearClip * 1.001f);
    if (orthographic) {
        const float s = orthographicSize;
        return glm::orthoLH_NO(-s * aspect, s * aspect, -s, s, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.f, 179.f)), aspect,
                                 nearClip, farClip);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world, float aspect) const {
    const Vec4 eye = ViewMatrix() * Vec4(world, 1);
    const Vec4 clip = ProjectionMatrix(aspect) * eye;
    // A point level with the camera has w near 0 in perspective; the floor avoids dividing by
    // zero.
    const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    return {0.5f + 0.5f * clip.x / w, 0.5f + 0.5f * clip.y / w, eye.z};
}

void Camera::ViewportPointToRay(Vec2 viewport, float aspect, Vec3& origin, Vec3& direction) const {
    const Mat4 inverse = glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
    const Vec2 ndc = viewport * 2.f - Vec2(1);
    Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
    Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
    // Unprojected points need their own divide by w before they can be subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    origin = Vec3(nearPoint);
    direction = glm::normalize(Vec3(farPoint) - Vec3(nearPoint));
}

}  // namespace dm
