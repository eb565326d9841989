#pragma once
// A scroll list: a content rect, larger than its viewport, dragged within it. The content
// stays clamped so it always covers the viewport; content smaller than the viewport rests at
// its pivot's side (a top-pivoted list stays at the top). No inertia and no spring-back: the
// list stops where the finger leaves it.
//
// The content is a child of the viewport; the viewport is this object's rect unless set.

#include "core/Component.h"
#include "core/Notification.h"
#include "core/Object.h"
#include "ui/PointerEvents.h"
#include "ui/Rect.h"

namespace dm::ui {

class ScrollContent : public Component, public PointerHandler {
public:
    Ref<Rect> content;
    Ref<Rect> viewport;
    bool horizontal = true;
    bool vertical = true;
    // Raised with normalizedPosition whenever the content moves.
    Notification<Vec2> onValueChanged;

    // 0..1 on each axis: (0, 0) shows the content's bottom-left, (0, 1) its top-left.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 n);
    bool isDragging() const { return dragging_; }

    Rect* viewRect() const;

    bool HandlesPointer(PointerEvent kind) const override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    struct Extent {
        Box view;
        Box content;  // widened to the view's size around the content's pivot when smaller
    };
    bool Measure(Extent& out) const;
    void MoveContent(Vec2 viewDelta);
    void Clamp();

    bool dragging_ = false;
    Vec2 pointerStart_{0, 0};  // viewport local
    Vec2 contentStart_{0, 0};  // content anchoredPosition
};

}  // namespace dm::ui
