#pragma once
// The bridge consoles: each builder lays out one control's widget tree at the bottom of the
// display, in the canvas's reference units (1280 × 720, origin bottom-left), wires its
// buttons and pointer areas to the control's operations and returns the panel's root.
//
// Every panel root is anchored at the bottom centre of `parent` with its pivot on its own
// bottom edge, so the positions below are offsets from the bottom centre of the screen. The
// helm sits in the middle; lever pans that are too wide for the space beside it make the
// ship's set-up slide the helm aside (to (140, 20) for the three-lever and historic pans, to
// (-20, 20) for the four-lever pan, to (175, 20) beside the liner telegraph).
//
// Telegraph and pod pans come back inactive: the ship's set-up shows the one it uses. The helm
// panel comes back active: it is the scene's one helm, which pod ships hide.

#include <vector>

#include "core/Object.h"
#include "math/Types.h"

namespace dm {
class GameObject;
class World;
namespace ui {
class Rect;
}
}  // namespace dm

namespace dm::content {

// The lever pans in the order of the ship's `DoubleTelegraphPan`.
enum class LeverPan : int { Single = 0, Double = 1, Three = 2, Four = 3, Old = 4 };
inline constexpr int kLeverPanCount = 5;

inline constexpr Vec2 kRudderPanSize{280, 170};
inline constexpr Vec2 kRudderPanHome{0, 20};

// The revolutions a console orders at its full-ahead and full-astern positions; the ship
// templates size their engines to them.
struct OrderRange {
    float fullAhead, fullAstern;
};
OrderRange LeverPanRange(LeverPan pan);
OrderRange LinerTelegraphRange();

// The helm: steering dial (press and drag), lever, port and starboard gauges, amidships
// button, steering-gear sound. The root carries the `Rudder`.
GameObject& BuildRudderPanel(World& world, ui::Rect& parent);

// One lever pan; its root carries the `DoubleTelegr`.
GameObject& BuildTelegraphPan(World& world, ui::Rect& parent, LeverPan pan);
// All five, in `LeverPan` order: the registry's `telegraphPan` list.
std::vector<Ref<GameObject>> BuildTelegraphPans(World& world, ui::Rect& parent);

// The liner telegraph: two handles, lock, turbine switch and lamp, three propeller dials.
// The root carries the `TitanicTelegraph`.
GameObject& BuildTitanicTelegraphPan(World& world, ui::Rect& parent);

// The pod panel for pushing (`pushAzipod`) or pulling pods; the root carries the `Azipod`.
GameObject& BuildAzipodPan(World& world, ui::Rect& parent, bool pushAzipod);

}  // namespace dm::content
