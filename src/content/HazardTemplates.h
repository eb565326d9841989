#pragma once
// What the level builder scatters once a level is laid out: icebergs, sea mines and the blast
// a mine makes, and the harbour buildings, as the templates a scene hands to the builder and
// to the game state.

#include <cstdint>
#include <vector>

#include "core/Template.h"
#include "math/Types.h"
#include "render/Material.h"

namespace dm {
class GameObject;
class World;
}  // namespace dm

namespace dm::content {

// One particle plume of a blast, opening upward from its parent.
struct Plume {
    const char* name;
    float rate, speed, lifetime, size, spread;
    Color colour;
    Vec3 force;
};
void AddPlume(World& w, GameObject& parent, const Plume& p);

// A drifting berg: a rigid body without gravity (it holds its draught and never tips), a
// constant force the builder points downwind, its model and hull collider under the first
// child, whose scale is the berg's footprint. The builder overwrites mass and scale (both from
// 75 to 250 and more), and switches the model on when the berg has found its spot.
Template IcebergTemplate();

// A moored sea mine riding at the surface: a static sphere tagged "Bomb", which a ship's
// contact sets off.
Template MineTemplate();

// The mine's blast: fire, a column of spray and smoke with a bang, gone after a few seconds.
Template MineExplosionTemplate();

// Harbour buildings by group, each group's children the alternatives one cell may get:
// quay sheds, office blocks, city towers. Every building stands on a static box collider
// with its ground floor at y = 0. Sheds and offices glaze their windows with `windows`, towers
// with `towerWindows`: the materials the day cycle lights at dusk.
std::vector<Template> BuildingGroups(const MaterialRef& windows, const MaterialRef& towerWindows);
// Metres each group is let into the ground, so no corner of a sloping cell floats.
std::vector<std::int32_t> BuildingHeights();

}  // namespace dm::content
