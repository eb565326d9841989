/*
 * Finds a graphic's canvas and tests screen points against its Rect; without a Rect both come back
 * empty-handed.
 */
#include "ui/Graphic.h"

#include "ui/Canvas.h"

namespace dm::ui {

Canvas* Graphic::canvas() const {
    const Rect* r = rect();
    return r ? r->canvas() : nullptr;
}

bool Graphic::HitsScreenPoint(Vec2 screenPoint) const {
    const Rect* r = rect();
    return raycastTarget && isActiveAndEnabled() && r && r->ContainsScreenPoint(screenPoint);
}

}  // namespace dm::ui
