/*
 * Advances the crank every frame, wrapped to one turn to keep float precision.
 */
#include "game/bridge/Rotation.h"

#include "math/Angles.h"

namespace dm {

void Rotation::Update() {
    angleBase = math::Repeat360(angleBase + d);
    Animate();
}

}  // namespace dm
