#pragma once
// The root of a widget tree: a screen-space surface with no camera.
//
// Layouts are made for a reference screen of 1280 × 720, and every screen shows at least that
// much: a screen wider than 16:9 scales with its height and shows more units across, a
// narrower one (4:3, or a window stood on end) scales with its width and shows more units up.
// So a layout that fits 1280 × 720 fits every screen, corners and edges moving apart.
//
// The canvas's own Rect is driven: it covers the whole screen, whatever its anchors say, and
// its Transform is not read. A canvas below another canvas is a root of its own.
//
// Draw order: canvases by sortOrder, then in creation order; inside one, each object before
// its children and earlier siblings before later ones. The pointer hits in the reverse order,
// so what is drawn on top is what is hit.

#include <optional>
#include <string>
#include <vector>

#include "core/Component.h"
#include "ui/Rect.h"

namespace dm {
class World;
}

namespace dm::ui {

class Graphic;

// One thing to draw, with the screen box it is clipped to (from RectMask ancestors).
struct DrawItem {
    Graphic* graphic = nullptr;
    std::optional<Box> clip;
};

class Canvas : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    Vec2 screenSize{1280, 720};  // pixels; the platform sets it on every canvas
    int sortOrder = 0;           // higher draws on top

    // Screen pixels per reference unit: the smaller of the screen's height over the reference
    // height and its width over the reference width.
    float scaleFactor() const;
    // The screen's extent in reference units (the canvas rect's size).
    Vec2 size() const;
    Rect* rect() const { return GetComponent<Rect>(); }

    void Awake() override;

    // Every graphic of this canvas to draw this frame, bottom first.
    std::vector<DrawItem> DrawList() const;

    // The live world's active canvases, bottom first.
    static std::vector<Canvas*> InDrawOrder(const World& world);
    // A window resize reaches every canvas through this.
    static void SetScreenSize(World& world, Vec2 pixels);
};

// A new root object with a Canvas and its Rect.
Canvas& CreateCanvas(World& world, std::string name = "Canvas");

// Children of an object carrying this are drawn and hit only inside its screen box (the
// scroll list's viewport).
class RectMask : public CopyableComponent<RectMask> {};

}  // namespace dm::ui
