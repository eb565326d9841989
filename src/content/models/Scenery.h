#pragma once
// Models of the things a level puts round the player's ship: tugs, icebergs, sea mines,
// channel marks and harbour buildings. Each builds under `root` (one child per paint, as the
// ships do), in the object's own frame: y up, z ahead, the waterline or the ground at y = 0.
// The same figures and seed always give the same model.

#include <cstdint>

#include "content/models/ModelKit.h"
#include "content/models/ShipModel.h"
#include "render/Material.h"

namespace dm {
class GameObject;
class World;
}  // namespace dm

namespace dm::models {

// A harbour tug of `length` metres: black hull, fendered bow, white house, red funnel.
// Its "Windows" renderer is what a night swap would change.
ShipModelInfo BuildTugModel(World& world, GameObject& root, float length,
                            Detail detail = Detail::Low, std::uint32_t seed = 1);

// A craggy block of ice about `size` metres across, a third of it above the water.
void BuildIcebergModel(World& world, GameObject& root, float size, std::uint32_t seed);

// A horned sea mine of `radius` metres, riding at the surface.
void BuildMineModel(World& world, GameObject& root, float radius = 0.6f);
// The same in two steps, for a level that lays a minefield of one mine: its shape once, then
// objects with meshes and materials of their own for every mine.
struct MineShape {
    FlatMesh body, horns;
};
MineShape GatherMine(float radius = 0.6f);
void EmitMine(World& world, GameObject& root, const MineShape& shape);

// A channel mark: a red can to port, a green cone to starboard, with a lamp on top
// (the "Lamp" child, for a level to blink at night).
enum class MarkSide : std::uint8_t { Port, Starboard };
void BuildBuoyModel(World& world, GameObject& root, MarkSide side, float height = 3.f);

enum class BuildingKind : std::uint8_t {
    Warehouse,   // a long pitched-roof shed on the quay
    Office,      // a block of storeys with window bands
    Tower,       // a tall block: what a city skyline is made of
    Lighthouse,  // a white and red tower with a lantern
};
struct BuildingShape {
    BuildingKind kind = BuildingKind::Warehouse;
    float width = 20, depth = 12, height = 8;  // metres; a lighthouse takes width as its base
    std::uint32_t seed = 1;
};
// Its "Windows" child carries the glass in `windows`, a material the buildings of a group
// share so the day cycle lights them together; a fresh day glass when null.
void BuildBuildingModel(World& world, GameObject& root, const BuildingShape& shape,
                        MaterialRef windows = nullptr);

}  // namespace dm::models
