#pragma once
// The pieces harbours are built from: the berth with its quay, quays and piers, rubble
// breakwaters, land, moored ships, buoys, and the point the indicator measures the way in
// from. Everything is laid out in the (x, z) plane of its parent, in metres, +z ahead.

#include <string_view>

#include "content/models/Scenery.h"
#include "math/Types.h"

namespace dm {
class GameObject;
class World;
}  // namespace dm

namespace dm::content::harbour {

// The berth's quay runs along the berth's axis on its right-hand side, its face this far from
// the berth's centre line (where a departing ship's side lies), and is as long as the biggest
// ship needs.
inline constexpr float kQuayFace = 20;
inline constexpr float kQuayDepth = 14;
inline constexpr float kQuayHalfLength = 190;
inline constexpr float kQuayTop = 2.5f;
inline constexpr float kQuayFoot = -22;  // deeper than any keel

struct Kit {
    World& world;
    GameObject& root;
};

// The berth quay's drawing, fenders and bollards, on `drawn` in its own frame.
void DrawBerthQuay(World& world, GameObject& drawn);

// The berth: a "BaseLevel" child the mooring gate takes its place and heading from, and the
// quay drawn beside it (the gate brings the quay's collider).
void Berth(Kit& kit, Vec2 at, float yaw);
// Where the indicator measures the way in from: the harbour mouth.
void DistPoint(Kit& kit, Vec2 at);

enum class Wall { Quay, Breakwater, Land };
// A straight block centred at `at`, `size` across (x) and along (z), turned `yaw` degrees. Quays
// are concrete the ships may lie against; breakwaters and land hole a ship that runs onto them.
void Block(Kit& kit, Wall kind, Vec2 at, Vec2 size, float yaw = 0);
// A wall from `a` to `b`, `width` thick.
void WallBetween(Kit& kit, Wall kind, Vec2 a, Vec2 b, float width);

// A ship moored with its starboard side to a quay face `toFace` metres to the right of `at`
// (a marker the level fills with a ship of any kind), off it by the fenders; `sometimes`:
// only half the time.
void MooredShip(Kit& kit, Vec2 at, float yaw, float toFace, bool sometimes = false);
// A ship under way from `at`, a traffic ship.
void TrafficShip(Kit& kit, Vec2 at, float yaw);

// A small craft held at its moorings that the player's ship can ram and sink. A working one
// (`working`) has its lamps lit at night and a smoking stack, and is gone once she is down.
void Hulk(Kit& kit, Vec2 at, float yaw, bool working = false);

void Buoy(Kit& kit, Vec2 at, models::MarkSide side);
// A pair of channel marks `width` apart across the axis at `at` turned `yaw`: red to port
// of a ship coming in along +z.
void Gate(Kit& kit, Vec2 at, float yaw, float width);

}  // namespace dm::content::harbour
