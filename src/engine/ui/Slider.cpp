/*
 * Keeps a number within a range and ties it to a fill, a handle and the pointer. Pointer input
 * becomes a fraction of the track in FollowPointer, then a value in SetNormalizedValue; that and
 * the other setters end in Set, which constrains, stores, redraws and notifies in that order.
 * Direction matters only where a fraction meets the screen, so the stored value is the same
 * whichever way the slider runs.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace dm::ui {

void Slider::SetMinValue(float v) {
    SetRange(v, max_);
}
void Slider::SetMaxValue(float v) {
    SetRange(min_, v);
}

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    Set(value_, true);
    // Going from 0..10 to 0..20 with value 5, Set returns early, yet the handle has to go from 0.5
    // to 0.25.
    UpdateVisuals();  // the value may stay while its place along the track moves
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero. Bounds in falling order work: from 10 to 0, value 2.5
    // gives -7.5 / -10 = 0.75.
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float n) {
    const float t = std::clamp(n, 0.f, 1.f);
    Set(min_ + (max_ - min_) * t, true);
}

float Slider::Constrain(float v) const {
    // std::clamp needs its low bound first, and min_ may be the larger one.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    // nearbyint rounds halves to the even neighbour, as every setting taken from a slider is.
    return wholeNumbers_ ? std::nearbyint(v) : v;
}

void Slider::Set(float v, bool notify) {
    // A NaN would stick (no comparison moves it) and spread to whatever reads the slider.
    if (std::isnan(v)) return;
    const float next = Constrain(v);
    if (next == value_) return;
    value_ = next;
    // The value and the visuals are up to date before listeners run, so a listener reading the
    // slider sees the new state.
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft
               ? 0
               : 1;
}

Rect* Slider::TrackRect() const {
    if (Rect* h = handleRect.get()) {
        if (Rect* area = h->parentRect()) return area;
    }
    if (Rect* f = fillRect.get()) {
        if (Rect* area = f->parentRect()) return area;
    }
    return rect();
}

bool Slider::HandlesPointer(PointerEvent kind) const {
    return kind == PointerEvent::Down || kind == PointerEvent::BeginDrag ||
           kind == PointerEvent::Drag || kind == PointerEvent::EndDrag;
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!interactable) return;
    // Cleared on each press, so a press beside the handle does not inherit the grip of an earlier
    // one.
    grip_ = {0, 0};
    if (Rect* h = handleRect.get(); h && h->ContainsScreenPoint(e.position)) {
        if (auto local = h->ScreenPointToLocalPoint(e.position)) {
            grip_ = *local - h->localRect().center();
        }
    }
    FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (interactable) FollowPointer(e.position);
}

void Slider::FollowPointer(Vec2 screenPoint) {
    const Rect* track = TrackRect();
    if (!track) return;
    const auto local = track->ScreenPointToLocalPoint(screenPoint);
    const Box box = track->localRect();
    const int axis = Axis();
    if (!local || box.size[axis] == 0) return;
    // On a track from 0 to 200, a pointer at 110 with a grip of 10 gives 0.5: the handle's centre
    // goes there, not the finger. Clamping lets the pointer run past either end.
    float n = std::clamp(((*local)[axis] - box.min[axis] - grip_[axis]) / box.size[axis], 0.f, 1.f);
    if (Reversed()) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = normalizedValue();
    const float along = Reversed() ? 1 - n : n;
    if (Rect* f = fillRect.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        if (Reversed()) {
            // A reversed slider at 0.25 has along = 0.75, so the fill spans 0.75 to 1 and grows
            // from the far end.
            lo[axis] = along;
        } else {
            hi[axis] = along;
        }
        f->SetAnchors(lo, hi);
    }
    if (Rect* h = handleRect.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        // Both anchors meet at one point along the axis, while across it they span the full track.
        lo[axis] = hi[axis] = along;
        h->SetAnchors(lo, hi);
    }
}

}  // namespace dm::ui
