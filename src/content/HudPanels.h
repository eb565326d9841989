#pragma once
// The heads-up display around the bridge panels, wired to the level director.

namespace dm {
class GameDisp;
class World;
namespace ui {
class Rect;
}
}  // namespace dm

namespace dm::content {

// On `canvas`, in the canvas's reference units (1280 × 720):
//  - top left, the instrument block: speed, turn rate and heading; under it the damage
//    gauge, filled by the ship's flooding;
//  - top right, under the time and pause buttons, the wind dial with its storm arrow (the
//    director shows them as the storm rises);
//  - in the bottom-right corner, the map window: a masked 256 × 256 frame showing the map camera's
//    heading-up picture, the ship's, the goal's and the tugs' symbols, the "-" and "+" zoom
//    buttons; and above it the horn button (held) and the search-light button (hidden until
//    night);
//  - left, the bow and stern thruster sliders, each with its astern (red) and ahead (green)
//    bar and a propeller for a handle; hidden until a ship with thrusters shows them;
//  - the scene's distance indicator's marker, riding the screen edge toward the goal;
//  - the thruster, light-switch, horn and three collision sounds, and the lit-window
//    material of the ships' nights.
// The map camera draws into its own picture wherever a renderer draws the world; headless it
// is only data.
void BuildHudPanels(World& world, GameDisp& display, ui::Rect& canvas);

}  // namespace dm::content
