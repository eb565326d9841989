// The area check before a layout is saved or played, and the warning banner.

#include "core/GameObject.h"
#include "core/World.h"
#include "game/sandbox/SandMgr.h"
#include "game/sandbox/SandShip.h"
#include "game/sandbox/ShipHandler.h"
#include "physics2d/Collider2D.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "ui/Text.h"

namespace dm {

namespace {
constexpr Color kOffender{1, 0, 0, 1};
}  // namespace

bool SandMgr::IsClear() {
    // 1: the player's ship; its marker's other colliders are its own, not an obstacle.
    if (const CircleCollider2D* own = shipCollider.get()) {
        const Transform* marker = sandShip ? &sandShip->transform() : &own->transform();
        if (own->IsTouching(layers::kAll, marker)) {
            NotClear(false, marker->position());
            if (MeshRenderer* r = shipSprite.get(); r && r->sharedMaterial()) {
                r->sharedMaterial()->SetColor(kOffender);
            }
            return false;
        }
    }
    // 2: the placed ships in the order they were placed; the first in contact is reported.
    for (const Ref<ShipHandler>& s : shipHandlers) {
        ShipHandler* ship = s.get();
        if (ship && ship->IsTouching()) {
            NotClear(false, ship->transform().position());
            return false;
        }
    }
    return true;
}

void SandMgr::NotClear(bool isNoFiles, Vec3 position) {
    if (!isNoFiles) {
        if (Camera* cam = mainCamera.get()) {
            cam->transform().SetPosition({position.x, position.y, kCameraZ});
        }
    }
    StopRoutine(warning_);
    warning_ = StartRoutine(Warning(isNoFiles ? noFiles : areaNotClear));
}

Routine SandMgr::Warning(std::string text) {
    if (GameObject* banner = shipWarning.get()) banner->SetActive(true);
    if (ui::Text* t = warningText.get()) t->text = text;
    co_await seconds(kWarningSeconds);
    if (ui::Text* t = warningText.get()) t->text = areaNotClear;
    if (GameObject* banner = shipWarning.get()) banner->SetActive(false);
}

}  // namespace dm
