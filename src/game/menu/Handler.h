#pragma once
// The drag handle over the ship preview: dragging across it turns the menu camera's base
// about its own vertical axis.

#include "core/Component.h"
#include "ui/PointerEvents.h"

namespace dm {

class Handler : public Component, public ui::PointerHandler {
public:
    static constexpr float kDegreesPerPixel = 0.25f;

    bool HandlesPointer(ui::PointerEvent kind) const override;
    void OnDrag(const ui::PointerEventData& e) override;
};

}  // namespace dm
