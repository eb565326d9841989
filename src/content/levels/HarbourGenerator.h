#pragma once
// The generated harbour of levels 26 to 59, as the sea scene holds it: the generator's object
// with its land mesh, materials and templates (channel marks, borders, coast segments, the
// lanes' keep-out spheres), the quay along the basin's northern rim with its moored ships,
// all asleep until the level builder wakes it for a harbour level.

namespace dm {
class GameObject;
class IslandsGen;
class World;
}  // namespace dm

namespace dm::content {

// The generator's object, inactive, its gate the level's mooring gate `gate`.
GameObject& BuildProcHarbour(World& world, GameObject& gate, IslandsGen& builder);

}  // namespace dm::content
