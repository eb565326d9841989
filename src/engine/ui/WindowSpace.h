#pragma once
// Window pixels and the widget tree's screen space. SDL reports the pointer, and ImGui takes
// its draw lists, in window pixels with the origin at the top-left and y down; every canvas
// works in the same pixels with the origin at the bottom-left and y up (Rect.h). The painter
// and the input layer both go through these two, so a widget is hit exactly where it is drawn.
//
// The canvases must know the window's size for this to hold (Canvas::SetScreenSize); the
// painter and the input layer each set it before they use a canvas.

#include "math/Types.h"

namespace dm::ui {

// The canvases' reference height: layouts scale with the window's height over this.
inline constexpr float kReferenceHeight = 720;

inline Vec2 WindowToScreen(Vec2 windowPoint, Vec2 windowSize) {
    return {windowPoint.x, windowSize.y - windowPoint.y};
}

// The inverse of WindowToScreen (a flip is its own inverse; two names keep call sites honest).
inline Vec2 ScreenToWindow(Vec2 screenPoint, Vec2 windowSize) {
    return WindowToScreen(screenPoint, windowSize);
}

// Reference units per window pixel, for distances the game reads in layout units.
inline float ReferenceUnitsPerPixel(Vec2 windowSize) {
    return windowSize.y > 0 ? kReferenceHeight / windowSize.y : 1.f;
}

}  // namespace dm::ui
