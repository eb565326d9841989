#pragma once
// A traffic ship: a copy of an ordinary ship template, steered by this component instead of the
// player. The level builders mark it (ShipNew::isActive, and the kind below) before its first
// frame; it then plans a route on the navigation mesh and follows it.

#include <cstdint>

#include "core/Component.h"

namespace dm {

class ActiveShip : public Component {
public:
    enum class ShipType : std::int32_t { Enter = 0, Exit = 1, FreeSail = 2 };

    ShipType shipType = ShipType::FreeSail;  // set by the level builder before the first frame
    float maxForce = 40;     // full propulsion force; collision damage lowers it, down to 0.1
    std::int32_t setInd = 0;  // berth slot of an Enter ship
};

}  // namespace dm
