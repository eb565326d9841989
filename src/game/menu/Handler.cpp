#include "game/menu/Handler.h"

#include "core/GameObject.h"
#include "game/menu/MenuMgr.h"

namespace dm {

bool Handler::HandlesPointer(ui::PointerEvent kind) const {
    // Presses are taken too, so a drag that starts on the preview stays with it.
    return kind == ui::PointerEvent::Down || kind == ui::PointerEvent::BeginDrag ||
           kind == ui::PointerEvent::Drag || kind == ui::PointerEvent::EndDrag;
}

void Handler::OnDrag(const ui::PointerEventData& e) {
    MenuMgr* menu = MenuMgr::instance();
    GameObject* base = menu ? menu->camBase.get() : nullptr;
    if (!base) return;
    base->transform().Rotate({0, e.delta.x * kDegreesPerPixel, 0});
}

}  // namespace dm
