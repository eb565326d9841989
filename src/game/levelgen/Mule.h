#pragma once
// A ship spawn marker of the hand-made level pieces. Before its first frame it puts a ship
// from the game state's templates where it stands — moored still in its berth, or under way
// as a traffic ship sailing free — and then removes itself. The marker's local x scale is the
// width of its berth.

#include "core/Component.h"

namespace dm {

class GameObject;

class Mule : public Component {
public:
    static constexpr float kChance = 0.5f;  // a random marker places its ship this often

    bool isStatic = false;    // place a moored ship instead of a traffic ship
    bool isRandomOn = false;  // place a ship only half the time

    void Start() override;

    // The widest of the ship's hull shapes: its box's x size, or twice its largest capsule
    // radius; 0 without either.
    static float ShipWidth(const GameObject& ship);
};

}  // namespace dm
