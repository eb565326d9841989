#include "ui/Button.h"

namespace dm::ui {

bool Button::HandlesPointer(PointerEvent kind) const {
    // A button that cannot be pressed still keeps the press from what lies beneath it.
    return kind == PointerEvent::Down || kind == PointerEvent::Up || kind == PointerEvent::Click;
}

void Button::OnPointerDown(const PointerEventData& e) {
    if (!interactable) return;
    holders_.push_back(e.pointerId);
    onPointerDown.Raise();
}

void Button::OnPointerUp(const PointerEventData& e) {
    // The click for this pointer, if any, is delivered right after its release.
    clickOwed_ = std::erase(holders_, e.pointerId) > 0;
    if (clickOwed_) onPointerUp.Raise();
}

void Button::OnPointerClick(const PointerEventData&) {
    const bool owed = clickOwed_;
    clickOwed_ = false;
    if (owed && interactable) onClick.Raise();
}

}  // namespace dm::ui
