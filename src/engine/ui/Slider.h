#pragma once
// A value between two bounds, set by code or by pressing and dragging along the slider.
//
// The pointer is measured along the area the handle slides in (the handle's parent), or the
// fill's area when there is no handle, or the slider's own rect. Pressing on the handle keeps
// the grip where the finger took it, so the value does not jump; pressing beside it moves
// the value there. The fill and handle rects are kept showing the value through their anchors.

#include "core/Component.h"
#include "core/Notification.h"
#include "core/Object.h"
#include "ui/PointerEvents.h"
#include "ui/Rect.h"

namespace dm::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component, public PointerHandler {
public:
    Ref<Rect> fillRect;
    Ref<Rect> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;
    // Raised with the new value whenever it changes, by code or by the pointer.
    Notification<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // Each takes the value back into the new range, raising onValueChanged if that moves it.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetRange(float min, float max);
    void SetWholeNumbers(bool on);

    float value() const { return value_; }
    // Clamped to the range (and to the nearest whole number, halves to even, when asked);
    // raises onValueChanged only when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    Rect* rect() const { return GetComponent<Rect>(); }
    // Fill and handle follow the value from the start, however the scene set them up.
    void Awake() override { UpdateVisuals(); }
    void Start() override { UpdateVisuals(); }

    bool HandlesPointer(PointerEvent kind) const override;
    bool DragsAtOnce() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    float Constrain(float v) const;
    bool Reversed() const;
    int Axis() const;
    Rect* TrackRect() const;
    void FollowPointer(Vec2 screenPoint);
    void UpdateVisuals();

    float min_ = 0;
    float max_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    Vec2 grip_{0, 0};  // where the handle was taken, from its centre
};

}  // namespace dm::ui
