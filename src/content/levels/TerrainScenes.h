#pragma once
// The two terrain scenes: a landscape cut by a navigable channel, the gates of their levels
// along it, and open sea where the ships start. Scene A's channel runs east from the western
// sea with a branch north to a second sea; scene B's winds east with an arm to the north.

namespace dm {
class World;
}

namespace dm::content {

void BuildTerrainSceneA(World& world);
void BuildTerrainSceneB(World& world);

}  // namespace dm::content
