#pragma once
// The distance indicator. For now it holds the sea-state factor the ship's forces read and the
// ship it points at; the arrow and distances arrive with the level director.

#include "core/Component.h"
#include "core/Object.h"

namespace dm {

class GameObject;

class Indicator : public Component {
public:
    float k_wave = 1;  // sea-state factor
    Ref<GameObject> ship;
};

}  // namespace dm
