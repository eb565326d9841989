#include "game/menu/ShowcaseCamera.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Time.h"
#include "game/menu/MenuMgr.h"
#include "game/ship/ShipNew.h"
#include "math/Angles.h"

namespace dm {

void ShowcaseCamera::LateUpdate() {
    const MenuMgr* menu = MenuMgr::instance();
    const GameObject* shown = menu ? menu->ship.get() : nullptr;
    const ShipNew* ship = shown ? shown->GetComponent<ShipNew>() : nullptr;
    if (!ship) return;
    const float wanted = std::max(minimumDistance, distancePerLength * ship->targetLenght);
    // The first ship is framed at once; later ones are eased to.
    const float k = distance_ == 0 ? 1.f : 1 - std::exp(-easing * Time::unscaledDeltaTime());
    distance_ += (wanted - distance_) * k;
    const float height = heightPerLength * distance_ / distancePerLength;
    Transform& t = transform();
    t.localPosition = {0, height, -distance_};
    // Aim a little above the waterline, at the middle of the ship.
    const Vec3 aim{0, 0.05f * distance_, 0};
    const Vec3 toAim = glm::normalize(aim - t.localPosition);
    t.localRotation = math::LookRotation(toAim);
}

}  // namespace dm
