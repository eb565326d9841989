/*
 * Turns an image's fill settings into what is shown: a shortened box for straight fills, or a
 * start angle and sweep for radial ones, whose box stays whole.
 */
#include "ui/Image.h"

#include <algorithm>

namespace dm::ui {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.f, 1.f);
}

Box Image::VisibleRect() const {
    const Rect* r = rect();
    Box box = r ? r->localRect() : Box{};
    if (type != ImageType::Filled || fillMethod == FillMethod::Radial360) return box;
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    const bool fromFar =
        axis == 0 ? fillOrigin == FillOrigin::Right : fillOrigin == FillOrigin::Top;
    const float full = box.size[axis];
    box.size[axis] = full * fillAmount_;
    // Moves the box so the far edge stays put. A span of -50..50 filled 0.25 from the right has
    // size 25 and starts at 25.
    if (fromFar) box.min[axis] += full - box.size[axis];
    return box;
}

Image::Arc Image::RadialArc() const {
    float start = -90;  // Bottom
    switch (fillOrigin) {
        case FillOrigin::Bottom:
            start = -90;
            break;
        case FillOrigin::Right:
            start = 0;
            break;
        case FillOrigin::Top:
            start = 90;
            break;
        case FillOrigin::Left:
            start = 180;
            break;
    }
    // A quarter fill clockwise from the top starts at 90 and sweeps -90, ending at +x.
    const float sweep = 360 * fillAmount_;
    return {start, fillClockwise ? -sweep : sweep};
}

}  // namespace dm::ui
