#pragma once
// The chart's items under the pointer. It lies under the pan surface, which takes every press
// while the chart is unlocked; once locked, presses come here and go to the item whose
// collider lies under them (the player's ship before placed ships before blocks). A drag that
// starts on open water still pans the chart. While unlocked, a tap on a ship (the player's
// or a placed one) still chooses it, through the pan surface.

#include <map>

#include "core/Component.h"
#include "core/Object.h"
#include "ui/PointerEvents.h"

namespace dm {

class ChartItem;
class HandlerSandbox;

class ChartPointer : public Component, public ui::PointerHandler {
public:
    Ref<HandlerSandbox> panner;

    // The item under a screen point, or nullptr.
    ChartItem* ItemAt(Vec2 screenPoint) const;

    bool HandlesPointer(ui::PointerEvent kind) const override;
    void OnPointerDown(const ui::PointerEventData& e) override;
    void OnPointerUp(const ui::PointerEventData& e) override;
    void OnPointerClick(const ui::PointerEventData& e) override;
    void OnBeginDrag(const ui::PointerEventData& e) override;
    void OnDrag(const ui::PointerEventData& e) override;
    void OnEndDrag(const ui::PointerEventData& e) override;

private:
    struct Held {
        Ref<Component> item;  // the item's component; empty: open water
        bool dragging = false;
    };
    ChartItem* Item(const Held& h) const;
    std::map<int, Held> held_;
};

}  // namespace dm
