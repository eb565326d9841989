#pragma once
// What the traffic ships of a play scene need from the scene: the gauge over a hit ship, the
// explosion of a ship that founders (the player's too), the horn another ship sounds, and the
// template of the diagnostic lines of their rays and routes.

#include "core/Template.h"

namespace dm {
class ObjContainer;
class World;
namespace ui {
class Rect;
}
}  // namespace dm

namespace dm::content {

// A ship's tanks going up: a fire ball, black smoke and the blast, parented to the ship by
// whoever sets it off; the effect stops emitting a frame later and its smoke lives out.
Template ShipExplosionTemplate();

// A traffic ship's diagnostic line (one per ray, one for the route): kept up to date, not
// drawn in play.
Template TestLineTemplate();

// Hands the registry its traffic pieces: the gauge (built inactive under `canvas`, a bar with
// a red "Fill" child that the flooding fills), the explosion, the lines and the horn.
void WireTraffic(World& world, ObjContainer& registry, ui::Rect& canvas);

}  // namespace dm::content
