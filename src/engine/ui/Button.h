#pragma once
// A push button. onClick needs press and release over the same button; onPointerDown and
// onPointerUp serve the hold-to-repeat controls (a release always follows a press, even when
// the finger slid off or the button stopped being interactable meanwhile). A press that came
// while it could not be pressed earns neither release nor click.

#include <vector>

#include "core/Component.h"
#include "core/Notification.h"
#include "ui/PointerEvents.h"
#include "ui/Rect.h"

namespace dm::ui {

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    Notification<> onClick;
    Notification<> onPointerDown;
    Notification<> onPointerUp;

    Rect* rect() const { return GetComponent<Rect>(); }
    // Held by at least one pointer (the renderer shows it pressed).
    bool isPressed() const { return !holders_.empty(); }

    bool HandlesPointer(PointerEvent kind) const override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;

private:
    std::vector<int> holders_;  // ids of the pointers whose press it took
    bool clickOwed_ = false;    // the release just delivered ended a press it took
};

}  // namespace dm::ui
