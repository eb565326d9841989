#pragma once
// Window pixels and the widget tree's screen space. SDL reports the pointer, and ImGui takes
// its draw lists, in window pixels with the origin at the top-left and y down; every canvas
// works in the same pixels with the origin at the bottom-left and y up (Rect.h). The painter
// and the input layer both go through these two, so a widget is hit exactly where it is drawn.
//
// The canvases must know the window's size for this to hold (Canvas::SetScreenSize); the
// painter and the input layer each set it before they use a canvas.

#include <algorithm>

#include "math/Types.h"

namespace dm::ui {

// The canvases' reference screen: layouts are made for it and every window shows at least
// this many units each way (Canvas.h).
inline constexpr Vec2 kReferenceSize{1280, 720};

// Window pixels per reference unit: by the height on a window wider than the reference, by
// the width on a narrower one. A window folded away (no width or height) goes by the height.
inline float ReferenceScale(Vec2 windowSize, Vec2 reference = kReferenceSize) {
    if (reference.x <= 0 || reference.y <= 0) return 1;
    const float byHeight = windowSize.y / reference.y;
    if (windowSize.x <= 0 || windowSize.y <= 0) return byHeight;
    return std::min(byHeight, windowSize.x / reference.x);
}

inline Vec2 WindowToScreen(Vec2 windowPoint, Vec2 windowSize) {
    return {windowPoint.x, windowSize.y - windowPoint.y};
}

// The inverse of WindowToScreen (a flip is its own inverse; two names keep call sites honest).
inline Vec2 ScreenToWindow(Vec2 screenPoint, Vec2 windowSize) {
    return WindowToScreen(screenPoint, windowSize);
}

// Reference units per window pixel, for distances the game reads in layout units.
inline float ReferenceUnitsPerPixel(Vec2 windowSize) {
    const float scale = ReferenceScale(windowSize);
    return scale > 0 ? 1 / scale : 1.f;
}

}  // namespace dm::ui
