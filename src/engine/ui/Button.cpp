#include "ui/Button.h"

namespace dm::ui {

bool Button::HandlesPointer(PointerEvent kind) const {
    // A button that cannot be pressed still keeps the press from what lies beneath it.
    return kind == PointerEvent::Down || kind == PointerEvent::Up || kind == PointerEvent::Click;
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!interactable) return;
    ++pressCount_;
    onPointerDown.Raise();
}

void Button::OnPointerUp(const PointerEventData&) {
    if (pressCount_ == 0) return;
    --pressCount_;
    onPointerUp.Raise();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable) onClick.Raise();
}

}  // namespace dm::ui
