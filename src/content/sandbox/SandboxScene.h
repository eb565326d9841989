#pragma once
// Scene 2, the sandbox editor: the chart and its camera, the target, the player's ship
// marker, the editor and its controls.

namespace dm {
class World;
}

namespace dm::content {

void BuildSandboxScene(World& world);

}  // namespace dm::content
