#pragma once
// The tug controls of the display, at the left of the screen above the view and recentre
// buttons, clear of every console beside them: a power slider for each tug,
// blue for the master at the bow and yellow for the stern, each with its push (green) and
// pull (red) bars and a "MOORED" label; LOCK between them, with the bar that shows it on;
// the side button with its "PORT" and "STBD" indicators; and "RELEASE" for departures. Every
// piece starts hidden: the tugs show what they need when they are called.

#include <array>

namespace dm {
class GameDisp;
class GameObject;
class Tug3D;
class World;
namespace ui {
class Button;
class Rect;
class Slider;
}  // namespace ui
}  // namespace dm

namespace dm::content {

struct TugHud {
    ui::Rect* assy = nullptr;
    std::array<ui::Slider*, 2> sliders{};
    std::array<ui::Rect*, 2> red{}, green{};
    std::array<GameObject*, 2> moored{};
    ui::Button* lock = nullptr;
    GameObject* lockImage = nullptr;
    ui::Button* side = nullptr;
    ui::Button* release = nullptr;
};

// Builds the pieces on `canvas` and gives the display its own (the slider group, the side
// button and indicators, the release button).
TugHud BuildTugHud(World& world, GameDisp& display, ui::Rect& canvas);

// The pieces work the two tugs of a level.
void WireTugHud(const TugHud& hud, Tug3D& blue, Tug3D& yellow);

}  // namespace dm::content
