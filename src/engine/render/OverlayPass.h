#pragma once
// Something drawn over the finished 3-D picture each frame, in window pixels — the widget
// tree is the one there is. The renderer calls every registered pass in registration order,
// after the cameras and before the frame is shown or captured.

namespace dm {

class OverlayPass {
public:
    virtual ~OverlayPass() = default;
    // The GL context is current; the viewport covers the whole window.
    virtual void DrawOverlay(int windowWidth, int windowHeight) = 0;
};

}  // namespace dm
