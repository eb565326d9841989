#pragma once
// Keeps the menu's ship in frame: the camera under the turning base eases out for a long ship
// and in for a short one, looking down at her from a little above the bridge.

#include "core/Component.h"

namespace dm {

class ShowcaseCamera : public Component {
public:
    float distancePerLength = 1.15f;  // camera distance over the shown ship's length
    float heightPerLength = 0.28f;
    float minimumDistance = 45;
    float easing = 3;  // per second: how fast the camera settles on a new ship

    void LateUpdate() override;

private:
    float distance_ = 0;
};

}  // namespace dm
