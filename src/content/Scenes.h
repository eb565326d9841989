#pragma once
// The scenes of the game by build index:
//   0 main menu (holds the game-state object)   1 sea scene of ordinary levels
//   2 sandbox editor   3 terrain scene A   4 terrain scene B

namespace dm {
class World;
}

namespace dm::content {

inline constexpr int kMenuScene = 0;
inline constexpr int kSeaScene = 1;
inline constexpr int kSandboxScene = 2;
inline constexpr int kTerrainSceneA = 3;
inline constexpr int kTerrainSceneB = 4;

void RegisterScenes(World& world);

}  // namespace dm::content
