/*
 * Keeps one orthographic camera above the midpoint of ship and goal, finding both afresh in every
 * LateUpdate and sizing the view to the gap between them.
 */
#include "content/Overview.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/level/Indicator.h"
#include "game/ship/ShipNew.h"
#include "math/Angles.h"
#include "physics/Layers.h"
#include "render/Camera.h"

namespace dm::content {

namespace {

constexpr float kHeight = 6000;
constexpr float kMargin = 600;      // metres of sea round the ship and the goal
constexpr float kSmallest = 1500;   // half the view height at the least

class OverviewCamera : public Component {
public:
    void LateUpdate() override {
        const GameDisp* display = world().FindObjectOfType<GameDisp>();
        const ShipNew* ship = display ? display->ship.get() : nullptr;
        const Indicator* indicator = world().FindObjectOfType<Indicator>();
        const Transform* goal = indicator ? indicator->target.get() : nullptr;
        // With no ship the origin stands in; with no goal b equals a, so the span is 0 and
        // kSmallest sets the view.
        const Vec3 a = ship ? ship->transform().position() : Vec3{0, 0, 0};
        const Vec3 b = goal ? goal->position() : a;
        Camera* camera = gameObject().GetComponent<Camera>();
        const Vec3 mid = 0.5f * (a + b);
        transform().SetPositionAndRotation({mid.x, kHeight, mid.z}, math::FromEuler(90, 0, 0));
        // The size is half the view's height, so the x gap is first divided by the 16:9 aspect.
        // Gaps of 300 and 1600 give max(168.75, 1600), then 800 + 600 = 1400, raised to 1500.
        const float span = std::max(std::abs(a.x - b.x) / (16.f / 9), std::abs(a.z - b.z));
        camera->orthographicSize = std::max(0.5f * span + kMargin, kSmallest);
    }
};

}  // namespace

void EnsureOverviewCamera(World& world) {
    if (world.FindObjectOfType<OverviewCamera>()) return;
    GameObject& object = world.CreateObject("OverviewCamera");
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographic = true;
    camera.depth = 100;
    camera.nearClipPlane = 10;
    // Reaches as far below y = 0 as the camera stands above it.
    camera.farClipPlane = 2 * kHeight;
    camera.cullingMask = layers::kAllButSky;
    object.AddComponent<OverviewCamera>();
}

}  // namespace dm::content
