#include "ui/PointerEvents.h"

namespace dm::ui {

bool PointerEvents::HandlesPointer(PointerEvent kind) const {
    switch (kind) {
        case PointerEvent::Down:
            return onPointerDown.Count() > 0;
        case PointerEvent::Up:
            return onPointerUp.Count() > 0;
        case PointerEvent::Click:
            return onClick.Count() > 0;
        case PointerEvent::BeginDrag:
        case PointerEvent::Drag:
        case PointerEvent::EndDrag:
            // The three belong together: whoever wants one gets the whole drag.
            return onBeginDrag.Count() + onDrag.Count() + onEndDrag.Count() > 0;
    }
    return false;
}

}  // namespace dm::ui
