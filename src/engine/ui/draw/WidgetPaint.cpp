/*
 * Turns an image or a text into plain data for a draw list. An image's sprite layers are cut to
 * its fill in local space, then carried to the screen and to window pixels, and last given one
 * winding. Cutting before the transform lets a rotated or scaled widget keep a correct fill. Text
 * is split into lines and placed through a width function from the caller, so no font is needed
 * here.
 */
#include "ui/draw/WidgetPaint.h"

#include <algorithm>
#include <cmath>

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/WindowSpace.h"
#include "ui/draw/Sprites.h"

namespace dm::ui::draw {

namespace {

// The usual look of a held key and of one that cannot be pressed.
constexpr float kPressedShade = 0.78f;
constexpr float kDisabledAlpha = 0.5f;

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color WidgetColor(const Image& image) {
    Color c = image.color;
    // A switched-off button component leaves the colour alone. One that is on but not interactable
    // fades, and that look wins over the pressed one.
    if (const Button* button = image.GetComponent<Button>(); button && button->enabled()) {
        if (!button->interactable) {
            c.a *= kDisabledAlpha;
        } else if (button->isPressed()) {
            c = Times(c, {kPressedShade, kPressedShade, kPressedShade, 1});
        }
    }
    return c;
}

std::vector<Polygon> ApplyFill(const Image& image, const Box& local, std::vector<Polygon> pieces) {
    if (image.type != ImageType::Filled) return pieces;
    std::vector<Polygon> shown;
    if (image.IsRadialFill()) {
        // The slice is centred on the widget's whole rect and not on the layer's area, so all
        // layers are cut along the same rays. One piece may come back as two when the sweep passes
        // a half turn.
        const Image::Arc arc = image.RadialArc();
        for (const Polygon& p : pieces) {
            for (Polygon& q : ClipToArc(p, local, arc)) shown.push_back(std::move(q));
        }
        return shown;
    }
    const Box visible = image.VisibleRect();
    for (const Polygon& p : pieces) {
        if (Polygon q = ClipToBox(p, visible); !q.empty()) shown.push_back(std::move(q));
    }
    return shown;
}

}  // namespace

Color Clamped(Color c) {
    return {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
            std::clamp(c.a, 0.f, 1.f)};
}

std::vector<FilledPolygon> PaintImage(const Image& image, Vec2 windowSize) {
    std::vector<FilledPolygon> out;
    const Rect* rect = image.rect();
    if (!rect) return out;
    const Box local = rect->localRect();
    const Mat4 toScreen = rect->localToScreenMatrix();
    const Color base = WidgetColor(image);

    for (const SpriteLayer& layer : SpriteLayers(image.sprite)) {
        // Clamped only after multiplying: 0.5 under a tint of 1.6 gives 0.8, while 0.8 would give
        // 1.28 and stops at 1.
        const Color color = Clamped(Times(base, layer.tint));
        if (!(color.a > 0)) continue;
        const std::vector<Polygon> pieces = ApplyFill(image, local, LayerPieces(layer, local));
        // Counted after the fill, so a shape that a wide radial sweep split in two also loses its
        // smooth edges.
        const bool smooth = pieces.size() == 1;
        for (const Polygon& piece : pieces) {
            Polygon window = Transformed(piece, toScreen);
            for (Vec2& p : window) p = ScreenToWindow(p, windowSize);
            // Turned edge-on, or shrunk to nothing: nothing to fill.
            const float area = SignedArea(window);
            // Square pixels. With y running down, a positive area means clockwise as seen, the
            // winding the draw list needs.
            if (!(std::abs(area) > 1e-3f)) continue;
            // Mirrored widgets come out the other way round; the fill wants one winding.
            if (area < 0) std::reverse(window.begin(), window.end());
            out.push_back({std::move(window), color, smooth});
        }
    }
    return out;
}

Box WindowBox(const Box& screenBox, Vec2 windowSize) {
    return Box::FromCorners(ScreenToWindow(screenBox.min, windowSize),
                            ScreenToWindow(screenBox.max(), windowSize));
}

// The matrix's second column is where one unit along local y lands. Its length ignores rotation: a
// widget scaled by 1.5 gives 1.5 at any angle.
float PixelsPerUnit(const Rect& rect) {
    return glm::length(Vec2(rect.localToScreenMatrix()[1]));
}

std::vector<TextLine> LayoutText(std::string_view text, const Box& windowBox, float lineHeight,
                                 TextAlignment alignment,
                                 const std::function<float(std::string_view)>& measure) {
    std::vector<std::string_view> lines;
    // Runs at least once, so empty text yields one empty line, and a break at the very end adds an
    // empty line after it.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }

    // Relies on the enum listing its nine values row by row: 5 gives row 1 and column 2, middle
    // right.
    const int index = static_cast<int>(alignment);
    const int row = index / 3, column = index % 3;  // upper, middle, lower; left, centre, right
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float top = windowBox.min.y;
    // Two lines of 20 in a box of 100 start 30 down. A block taller than the box gets a negative
    // offset and sticks out equally at both ends.
    if (row == 1) top += (windowBox.size.y - blockHeight) * 0.5f;
    if (row == 2) top += windowBox.size.y - blockHeight;

    std::vector<TextLine> placed;
    placed.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float width = measure(lines[i]);
        float left = windowBox.min.x;
        if (column == 1) left += (windowBox.size.x - width) * 0.5f;
        if (column == 2) left += windowBox.size.x - width;
        // The line is a view into the caller's text, which must outlive the result.
        placed.push_back({lines[i], {left, top + lineHeight * static_cast<float>(i)}});
    }
    return placed;
}

}  // namespace dm::ui::draw
