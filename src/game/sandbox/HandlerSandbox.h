#pragma once
// Pan and zoom of the sandbox chart: drags on the chart surface move the camera, two fingers
// pinch and the wheel zooms within the orthographic range; the arrow keys pan and W and S
// zoom on the desktop.

#include "core/Component.h"
#include "core/Object.h"
#include "ui/PointerEvents.h"

namespace dm {

class Camera;
class ChartPointer;

class HandlerSandbox : public Component, public ui::PointerHandler {
public:
    static constexpr float kMinSize = 40, kMaxSize = 3000;
    static constexpr float kLimit = 10000;    // the camera keeps within ±this in x and y
    static constexpr float kWheelIn = 1.05f;  // wheel up: the size grows by this
    static constexpr float kWheelOut = 0.95f;
    static constexpr float kKeyPanShare = 1.2f;  // of the view's height per second
    static constexpr float kKeyZoomRate = 1.8f;  // size × or ÷ this per second

    Ref<Camera> mainCamera;
    Ref<ChartPointer> items;  // a tap that does not pan still chooses what lies under it
    Vec2 f0start{0, 0}, f0position{0, 0}, f1start{0, 0}, f1position{0, 0};

    // Moves the camera by a drag of `delta` screen pixels on a screen `pixelHeight` tall.
    void Pan(Vec2 delta, float pixelHeight);
    void Zoom(float factor);

    bool HandlesPointer(ui::PointerEvent kind) const override;
    bool DragsAtOnce() const override { return true; }
    void OnDrag(const ui::PointerEventData& e) override;
    void OnPointerClick(const ui::PointerEventData& e) override;

    void Awake() override;
    void Update() override;

private:
    void Pinch();
    float PixelHeight() const;
};

}  // namespace dm
