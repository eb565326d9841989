#pragma once
// What the two rammed-vessel components share: who counts as a ram, where the weight goes,
// and how a held vessel is let go.

#include "core/Routine.h"

namespace dm {

class Component;
class GameObject;
struct Collision;

namespace rammed {

inline constexpr const char* kRammingTag = "Ship";             // the player's ship
inline constexpr float kFirstWaitMin = 5, kFirstWaitMax = 10;  // heeling on the hinge
inline constexpr float kSinkingDrag = 10;
inline constexpr float kSinkingAngularDragMin = 1, kSinkingAngularDragMax = 2;

// True for a contact with the player's ship.
bool IsRam(const Collision& collision);

// The weight goes to the first point of contact; it is switched on by the sinking sequence.
void PlaceWeight(GameObject* weight, const Collision& collision);

// Removes the hinge that held the vessel and lets its body sink: heavy damping, gravity on.
void Release(Component& vessel);

}  // namespace rammed
}  // namespace dm
