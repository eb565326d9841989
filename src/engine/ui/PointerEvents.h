#pragma once
// Pointer events and the widgets that answer them.
//
// A press goes to the top-most raycast target under the pointer and from there up to the
// nearest object with a handler that answers it. That object keeps the pointer: its release
// comes to it wherever the pointer is let go, and it is clicked when the release is over it
// again. Drags go the same way to the nearest drag handler; once a drag starts on another
// object than the pressed one (a list dragged from one of its buttons), the pressed one gets
// its release at once and no click.

#include "core/Component.h"
#include "core/Notification.h"
#include "math/Types.h"

namespace dm::ui {

struct PointerEventData {
    int pointerId = 0;         // touch id; the mouse is 0
    Vec2 position{0, 0};       // screen pixels
    Vec2 delta{0, 0};          // movement since this pointer's previous event
    Vec2 pressPosition{0, 0};  // where it went down
    bool dragging = false;
};

enum class PointerEvent { Down, Up, Click, BeginDrag, Drag, EndDrag };

// Mixed into a component that answers pointer events. Disabled components and those on
// inactive objects are passed over.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    // Whether this handler takes events of this kind now; when not, they go further up.
    virtual bool HandlesPointer(PointerEvent kind) const = 0;
    // A drag that starts with the first movement, without waiting for the pointer to travel
    // the drag threshold: sliders follow the finger at once.
    virtual bool DragsAtOnce() const { return false; }

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

// Binds pointer events of a widget to the game's operations ("press and drag on the steering
// panel"). It takes only the kinds something listens to, so a trigger that listens to presses
// alone does not steal the drag from a scroll list around it.
class PointerEvents : public Component, public PointerHandler {
public:
    Notification<const PointerEventData&> onPointerDown;
    Notification<const PointerEventData&> onPointerUp;
    Notification<const PointerEventData&> onClick;
    Notification<const PointerEventData&> onBeginDrag;
    Notification<const PointerEventData&> onDrag;
    Notification<const PointerEventData&> onEndDrag;

    bool HandlesPointer(PointerEvent kind) const override;
    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Raise(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Raise(e); }
    void OnPointerClick(const PointerEventData& e) override { onClick.Raise(e); }
    void OnBeginDrag(const PointerEventData& e) override { onBeginDrag.Raise(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Raise(e); }
    void OnEndDrag(const PointerEventData& e) override { onEndDrag.Raise(e); }
};

}  // namespace dm::ui
