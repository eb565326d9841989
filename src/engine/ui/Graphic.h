#pragma once
// Something a widget draws (an image or a text): its colour and whether it takes the pointer.
// A graphic with raycastTarget set is what the pointer hits; the press then goes to the
// nearest object, from the graphic's own up through its ancestors, that answers it.

#include "core/Component.h"
#include "math/Types.h"
#include "ui/Rect.h"

namespace dm::ui {

class Canvas;

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // The widget's rect; a graphic without one is neither drawn nor hit.
    Rect* rect() const { return GetComponent<Rect>(); }
    Canvas* canvas() const;

    // Whether a press at this screen point lands on this graphic, ignoring what covers it.
    bool HitsScreenPoint(Vec2 screenPoint) const;

protected:
    Graphic() = default;
    // Copies the look only; the copy belongs to no object yet.
    Graphic(const Graphic& other)
        : Component(), color(other.color), raycastTarget(other.raycastTarget) {}
};

}  // namespace dm::ui
