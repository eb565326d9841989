#pragma once
// The rectangle every widget has: where it sits in its parent's rectangle and how big it is.
//
// Units are the canvas's reference units (1280 × 720 on a screen of that height). A rect is
// placed by anchors, fractions 0..1 of the parent rect: with both anchors at one point the
// rect has the fixed size `sizeDelta`; with them apart it stretches, and `sizeDelta` is what
// it adds to the stretched span. `anchoredPosition` moves the pivot away from the anchor
// point (the anchors' span taken at the pivot's fraction).
//
// The widget's place comes only from these fields; its object's Transform adds the local
// rotation (about the screen normal, z) and local scale. The Transform's localPosition is not
// read. Screen coordinates are pixels with the origin at the bottom-left and y up.

#include <array>
#include <optional>
#include <string>

#include "core/GameObject.h"  // GetComponent, used inline by every widget
#include "math/Types.h"

namespace dm {
class World;
}

namespace dm::ui {

class Canvas;

// An axis-aligned box: its lower-left corner and its size. A negative size (a bar grown
// downward) still covers the area between its corners.
struct Box {
    Vec2 min{0, 0};
    Vec2 size{0, 0};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    // Half-open, so two boxes that share an edge never both claim a point on it.
    bool Contains(Vec2 p) const;
    static Box FromCorners(Vec2 a, Vec2 b);
    friend bool operator==(const Box&, const Box&) = default;
};

class Rect : public CopyableComponent<Rect> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    void SetAnchors(Vec2 point) { SetAnchors(point, point); }

    // Size in reference units, stretch included; SetSize picks the sizeDelta that gives it.
    Vec2 size() const;
    void SetSize(Vec2 size);

    // This rect in its own local space, relative to its pivot.
    Box localRect() const;

    // The parent widget's rect (the object's direct parent), or nullptr at a root.
    Rect* parentRect() const;
    // The canvas this rect is drawn on, or nullptr when it lies outside every canvas.
    Canvas* canvas() const;
    bool IsCanvasRoot() const;

    // The pivot in the parent's local space, relative to the parent's pivot.
    Vec2 localPosition() const;
    void SetLocalPosition(Vec2 local);

    // Local space (relative to the pivot) to screen pixels, rotation and scale included.
    Mat4 localToScreenMatrix() const;
    Vec2 LocalToScreenPoint(Vec2 local) const;
    // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
    std::array<Vec2, 4> ScreenCorners() const;
    // The screen-aligned box around the corners.
    Box ScreenBounds() const;

    Vec2 screenPosition() const { return LocalToScreenPoint({0, 0}); }
    // Moves anchoredPosition so that the pivot lands on a screen point.
    void SetScreenPosition(Vec2 screenPoint);

    // A screen point in this rect's local space, relative to the pivot; nothing when the
    // rect is turned edge-on to the screen and no point of it lies under the screen point.
    std::optional<Vec2> ScreenPointToLocalPoint(Vec2 screenPoint) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

private:
    Vec2 parentSize() const;
    Mat4 localToParentMatrix() const;
};

// A new object under `parent` (a root when null) carrying a Rect: the way widgets are made.
Rect& CreateWidget(World& world, std::string name, Rect* parent = nullptr);

}  // namespace dm::ui
