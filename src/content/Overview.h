#pragma once
// A camera high above a level, looking straight down with north up, that keeps the player's
// ship and the level's goal in view: for pictures of a layout. It draws over the main camera.

namespace dm {
class World;
}

namespace dm::content {

// Adds the overview camera to the loaded scene unless it has one.
void EnsureOverviewCamera(World& world);

}  // namespace dm::content
