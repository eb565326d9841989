/*
 * Moves and scales the chart's camera from drags, touches, the wheel and keys. Drags arrive as
 * pointer events, while Update polls the rest every frame. Both routes end in Pan and Zoom, which
 * hold the limits on position and size, so callers need no checks of their own. Pinch carries the
 * two finger positions over from one frame to the next and zooms by the change in their distance.
 */
#include "game/sandbox/HandlerSandbox.h"

#include <algorithm>
#include <vector>

#include "core/GameObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "game/sandbox/ChartItem.h"
#include "game/sandbox/ChartPointer.h"
#include "game/sandbox/SandMgr.h"
#include "input/Input.h"
#include "render/Camera.h"
#include "ui/Canvas.h"
#include "ui/Rect.h"

namespace dm {

namespace {

constexpr float kNoStart = 1e-10f;    // a squared length this small: no pinch under way
constexpr float kNoDistance = 1e-3f;  // pixels: two fingers on one point give no scale

float SquaredLength(Vec2 v) {
    return glm::dot(v, v);
}

}  // namespace

void HandlerSandbox::Awake() {
    if (!mainCamera) mainCamera = Camera::main();
}

float HandlerSandbox::PixelHeight() const {
    const ui::Rect* r = GetComponent<ui::Rect>();
    const ui::Canvas* canvas = r ? r->canvas() : nullptr;
    return canvas ? canvas->screenSize.y : 0.f;
}

void HandlerSandbox::Zoom(float factor) {
    if (Camera* cam = mainCamera.get()) {
        cam->orthographicSize = std::clamp(cam->orthographicSize * factor, kMinSize, kMaxSize);
    }
}

void HandlerSandbox::Pan(Vec2 delta, float pixelHeight) {
    Camera* cam = mainCamera.get();
    // A screen with no height has no scale to move by.
    if (!cam || pixelHeight <= 0) return;
    Vec3 p = cam->transform().position();
    // The orthographic size is half the view's height, hence the 2: size 300 on a screen 600
    // pixels tall gives 1 unit per pixel. Subtracting the drag makes the chart follow the finger.
    const float unitsPerPixel = 2 * cam->orthographicSize / pixelHeight;
    p.x = std::clamp(p.x - delta.x * unitsPerPixel, -kLimit, kLimit);
    p.y = std::clamp(p.y - delta.y * unitsPerPixel, -kLimit, kLimit);
    p.z = SandMgr::kCameraZ;
    cam->transform().SetPosition(p);
}

bool HandlerSandbox::HandlesPointer(ui::PointerEvent kind) const {
    return kind == ui::PointerEvent::Down || kind == ui::PointerEvent::Click ||
           kind == ui::PointerEvent::BeginDrag || kind == ui::PointerEvent::Drag ||
           kind == ui::PointerEvent::EndDrag;
}

void HandlerSandbox::OnPointerClick(const ui::PointerEventData& e) {
    if (const ChartPointer* pointer = items.get()) {
        // A block does not override OnChartClick, so a tap on it does nothing here.
        if (ChartItem* item = pointer->ItemAt(e.position)) item->OnChartClick();
    }
}

void HandlerSandbox::OnDrag(const ui::PointerEventData& e) {
    // Two fingers pinch; only a single pointer pans.
    const Input* input = Input::Of(world());
    if (input && input->touchCount() > 1) return;
    Pan(e.delta, PixelHeight());
}

void HandlerSandbox::Update() {
    const Input* input = Input::Of(world());
    if (!input) return;
    Pinch();
    const SandMgr* mgr = SandMgr::Instance();
    const float wheel = mgr && mgr->ListOpen() ? 0.f : input->mouseWheel();
    if (wheel > 0) Zoom(kWheelIn);
    if (wheel < 0) Zoom(kWheelOut);

    // The desktop's keys: the arrows move the view, W closes in and S draws back.
    const float dt = Time::unscaledDeltaTime();
    const float height = PixelHeight();
    Vec2 arrows{0, 0};
    if (input->GetKey(Key::Left)) arrows.x -= 1;
    if (input->GetKey(Key::Right)) arrows.x += 1;
    if (input->GetKey(Key::Down)) arrows.y -= 1;
    if (input->GetKey(Key::Up)) arrows.y += 1;
    // Pan moves the camera against a drag, hence the minus. The height cancels out inside Pan,
    // leaving 1.2 view heights a second: at size 100 that is 240 units.
    if (arrows != Vec2{0, 0}) Pan(-arrows * (kKeyPanShare * height * dt), height);
    if (input->GetKey(Key::W)) Zoom(1 / (1 + (kKeyZoomRate - 1) * dt));
    if (input->GetKey(Key::S)) Zoom(1 + (kKeyZoomRate - 1) * dt);
}

void HandlerSandbox::Pinch() {
    const Input* input = Input::Of(world());
    const std::vector<Vec2> touches = input ? input->touchPoints() : std::vector<Vec2>{};
    if (touches.size() <= 1) {
        // Zeroed starts mark that no pinch is under way, so the next one begins from its own first
        // positions.
        f0start = f1start = {0, 0};
        return;
    }
    if (touches.size() != 2) return;
    if (SquaredLength(f0start) < kNoStart && SquaredLength(f1start) < kNoStart) {
        f0start = touches[0];
        f1start = touches[1];
    } else {
        // Last frame's positions become the start, so each frame zooms only by its own change.
        f0start = f0position;
        f1start = f1position;
    }
    f0position = touches[0];
    f1position = touches[1];
    const float before = glm::distance(f1start, f0start);
    const float now = glm::distance(f1position, f0position);
    if (now < kNoDistance || before < kNoDistance) return;
    // Fingers moving from 100 to 200 pixels apart give 0.5, which halves the size and closes in.
    Zoom(before / now);
}

}  // namespace dm
