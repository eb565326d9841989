#pragma once
// What the painter draws for each widget, worked out without a GPU: filled polygons and text
// lines in window pixels (origin top-left, y down), ready for a draw list.

#include <functional>
#include <string_view>
#include <vector>

#include "math/Types.h"
#include "ui/Rect.h"
#include "ui/Text.h"
#include "ui/draw/Geometry.h"

namespace dm::ui {
class Image;
}

namespace dm::ui::draw {

// A convex polygon to fill, clockwise as seen on the screen (the way ImGui's anti-aliased
// fill wants it). `smooth` is false for pieces that meet other pieces of the same layer:
// anti-aliased fringes along the shared edges would show as seams.
struct FilledPolygon {
    Polygon points;
    Color color;
    bool smooth = true;
};

// The image's sprite with its fill, its widget's rotation and scale, and the pressed or
// disabled look of a button on the same object.
std::vector<FilledPolygon> PaintImage(const Image& image, Vec2 windowSize);

// The rect's screen box, or a canvas clip box, in window pixels: `min` is the top-left.
Box WindowBox(const Box& screenBox, Vec2 windowSize);

// Pixels per reference unit along the widget's y axis: canvas scale times the widget scales.
float PixelsPerUnit(const Rect& rect);

struct TextLine {
    std::string_view text;
    Vec2 topLeft;  // window pixels
};
// Lines of `text` (split at line breaks) placed in a window box by the alignment, each line
// aligned on its own; `measure` gives a line's width in pixels.
std::vector<TextLine> LayoutText(std::string_view text, const Box& windowBox, float lineHeight,
                                 TextAlignment alignment,
                                 const std::function<float(std::string_view)>& measure);

Color Clamped(Color c);

}  // namespace dm::ui::draw
