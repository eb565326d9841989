#pragma once
// The sandbox editor's controls: the file buttons and their panels at the top left, PLAY and
// EXIT at the top right, the item picker and the lock at the bottom left, the block and ship
// edits at the bottom centre and the heading of the player's ship at the bottom right; the
// pan surface under them all. Anchored to the screen's corners and edges, so every control
// stays on a desktop's screen, a 4:3 tablet's and a wide phone's.

namespace dm {
class SandMgr;
class SandShip;
class World;
namespace ui {
class Rect;
}
}  // namespace dm

namespace dm::content {

void BuildSandboxPanels(World& world, ui::Rect& canvas, SandMgr& mgr, SandShip& own);

}  // namespace dm::content
