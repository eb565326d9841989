#pragma once
// The level flow's panels and the director's hooks into the parts built above it.

namespace dm {
class GameDisp;
class World;
namespace ui {
class Rect;
}
}  // namespace dm

#include <string_view>

namespace dm::content {

// On `canvas`: the time-multiplier and pause buttons. Over it, on a canvas of their own (so
// they lie over every control, whatever is built later): the pause, completion, failure and
// loading panels, each covering the whole screen and taking every press while it shows, and
// the title line (unless the display has one), drawn over the result panels that it writes
// the result for. And the warning beep, the bell and the failure spark; all wired to
// `display`. Also wires the
// display's failure hooks to the camera rig, the day cycle and the player's ship, which it
// looks up when the moment comes, so the order of building does not matter. Marks the
// display as playing a level, so its title and the first-levels monitor start.
void BuildLevelPanels(World& world, GameDisp& display, ui::Rect& canvas);

// For pictures of a level's panels: "pause" pauses as the II button does, "complete" finishes
// the level as reaching the goal does, "lost" loses the ship as foundering does. Each waits
// until a level runs and its opening title has gone; true once done.
bool IsLevelPanel(std::string_view name);
bool EnsureLevelPanel(World& world, std::string_view name);

// The failure hooks alone: camera steps, the under-water look, search lights, ship lights.
void WireLevelHooks(World& world, GameDisp& display);

}  // namespace dm::content
