#pragma once
// The pictures of the sandbox chart: flat shapes on the chart's plane facing its camera, in
// see-through unlit colours, and the templates of what the player lays on it.

#include <string>
#include <vector>

#include "core/Template.h"
#include "math/Types.h"
#include "render/Material.h"

namespace dm {
class GameObject;
class MeshRenderer;
class World;
}  // namespace dm

namespace dm::content::chart {

// Chart units per block unit: a block 1 × 1 covers 100 × 100 units, 200 m of the level.
inline constexpr float kBlockUnit = 100;
inline constexpr float kTargetSide = 100;  // the target's square, in chart units

MaterialRef Paint(std::string name, const Color& colour);

// Each shape is a child of `parent` at chart depth `z` (in the parent's frame), returned
// with its renderer.
MeshRenderer& Rectangle(World& world, GameObject& parent, std::string name, Vec2 centre, Vec2 size,
                        float z, MaterialRef paint);
MeshRenderer& Disc(World& world, GameObject& parent, std::string name, float radius, float z,
                   MaterialRef paint);
MeshRenderer& Ring(World& world, GameObject& parent, std::string name, float radius, float width,
                   float z, MaterialRef paint);
MeshRenderer& Frame(World& world, GameObject& parent, std::string name, Vec2 size, float width,
                    float z, MaterialRef paint);
// A hull seen from above, `length` along x (bow at +x) and `beam` across.
MeshRenderer& Hull(World& world, GameObject& parent, std::string name, float length, float beam,
                   float z, MaterialRef paint, bool filled);
// The grid: fine lines every 10 units near the target, bold ones every 100 out to the limit.
void Grid(World& world, GameObject& parent);

// A block: a box of 1 × 1 block units, its BlockHandler and its collider.
Template BlockTemplate();
// The placed-ship markers, one per ship of the catalog, in its order.
std::vector<Template> ShipMarkerTemplates();

}  // namespace dm::content::chart
