#pragma once
// The engine room of the steamships, built deep below the sea where nothing else is: the hall
// and its engines, each engine's cranks turning with its shaft's dial on the liner telegraph.

namespace dm {
class GameObject;
class World;
}  // namespace dm

namespace dm::content {

// The engine room for ship `shipIndex`, or nullptr when that ship has none (only the
// steamships, driven by the liner telegraph, show one). Inactive until the camera shows it.
GameObject* BuildEngineRoom(World& world, int shipIndex);

}  // namespace dm::content
