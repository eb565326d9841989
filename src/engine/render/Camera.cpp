#include "render/Camera.h"

#include "core/GameObject.h"
#include "core/World.h"

namespace dm {

Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    for (Camera* camera : world->FindObjectsOfType<Camera>()) {
        if (camera->enabled() && camera->gameObject().CompareTag(kMainCameraTag)) return camera;
    }
    return nullptr;
}

}  // namespace dm
