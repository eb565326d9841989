#pragma once
// The navigation surface of a world: where ships can sail. Create one after the world it
// serves, as with the physics:
//     World world;
//     NavMeshSurface nav(world);
// It is a service of the world (NavMeshSurface::Of) and holds what the last BuildNavMesh()
// saw; nothing moves it afterwards, so rebuild when the harbour changes.
//
// The walkable surface is the sea over a rectangle of the settings. Everything that reaches
// into the water column a ship occupies — from its keel (seaLevel - draught) up to its
// air draught (seaLevel + clearance) — blocks it:
//   * static colliders (box, sphere, capsule, mesh) of active objects: no rigid body above
//     them, or a kinematic one; triggers never. Boxes, spheres and capsules are solid; a
//     triangle mesh counts as land under its surface down to its lowest vertex, as islands
//     and sea beds are modelled as open surfaces;
//   * NavMeshObstacle spheres active at the moment of the build.
// Ships keep agentRadius clear of all of it, and up to a cell more along straight shores:
// outlines are simplified to about a cell, so the margin is there for the points of islands.
// NavMeshModifierVolume boxes give the water inside them another area; queries take a mask
// with bit i for area i (areas past kNavAreaCount do not exist: the mask's high bits are
// ignored).
//
// The sea is built in square tiles (tileSize cells each), and the tiles of open sea are built
// once and repeated, so a 20 km level builds in a fraction of a second. Tiles are kept from
// one build to the next: a tile whose inputs (the settings, and what reaches into it) have
// not changed is taken as it was, byte for byte what building it again would give.
//
// The tiles along a coast cost the most, and a route looks at few of them: they wait until a
// query first looks at them (or BuildAllTiles), and are then built from what BuildNavMesh saw,
// on as many threads as the process has cores. A query keeps building the tiles it looked at
// and asking again until it has looked at none still waiting, and as the tiles' links come in
// the order the whole mesh has them, every answer is the one the whole mesh gives. A build that
// fails is logged and leaves no mesh; a waiting tile that fails to build is logged and holds
// no water.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/World.h"
#include "math/Types.h"
#include "nav/NavMeshPath.h"

namespace dm {

namespace nav_detail {
struct Mesh;
class TileCache;
}  // namespace nav_detail

// Areas 0 .. kNavAreaCount - 1; open water is area 0.
inline constexpr int kNavAreaCount = 16;
inline constexpr int kNavDefaultArea = 0;
inline constexpr int kNavAllAreas = -1;

struct NavMeshBuildSettings {
    Vec2 areaCenter{0, 0};        // x, z of the sea rectangle's centre
    Vec2 areaSize{20000, 20000};  // x, z extent in metres
    float seaLevel = 0;
    float agentRadius = 15;  // half the beam of the widest ship, plus a margin
    float draught = 8;       // keel depth below sea level
    float clearance = 40;    // air draught: what passes above this is no obstacle
    float cellSize = 10;     // horizontal resolution
    float cellHeight = 1;    // vertical resolution
    // Cells along a tile's side. A coast is built tile by tile across its whole width, so
    // smaller tiles build less of the open water and land on either side of it.
    int tileSize = 64;
    // Path queries snap their points to the water within this many metres (horizontally).
    float snapDistance = 50;
    int threads = 0;  // 0: one per core the process may run on
};

class NavMeshSurface {
public:
    explicit NavMeshSurface(World& world, const NavMeshBuildSettings& settings = {});
    ~NavMeshSurface();
    NavMeshSurface(const NavMeshSurface&) = delete;
    NavMeshSurface& operator=(const NavMeshSurface&) = delete;

    // The navigation surface of `world`, or nullptr when it has none.
    static NavMeshSurface* Of(const World& world);

    World& world() const { return world_; }
    NavMeshBuildSettings settings;

    // Collect the scene as it is now and build the mesh; the old one goes. False (and logged)
    // when nothing could be built: the mesh is then empty.
    bool BuildNavMesh();
    void Clear();
    bool hasNavMesh() const;
    // Builds every tile still waiting: the whole mesh, as a check or a benchmark wants it.
    void BuildAllTiles();
    // Tiles built so far with water in them, their polygons, and the tiles still waiting.
    int tileCount() const;
    int polygonCount() const;
    int waitingTileCount() const;
    // Drops every tile kept from earlier builds: the next build starts afresh.
    void ForgetKeptTiles();
    // Tiles of the last build taken from earlier builds instead of built.
    int reusedTileCount() const { return reusedTiles_; }
    // A digest of the tiles built so far: equal meshes give equal digests (0 without a mesh).
    std::uint64_t fingerprint() const;
    // Whether every polygon is linked to its neighbours, in the same order, as in a mesh of
    // the same tiles put together afresh (a check: it puts such a copy together).
    bool LinkedAsAfresh() const;

    // The corners from `from` to `to` over areas in `areaMask`, both snapped to the water
    // within snapDistance. An end that cannot be reached (or is not near the water at all)
    // gives a partial path to the nearest reachable point; a start off the mesh, or no mesh,
    // gives no corners. True when there are corners. One query at a time per surface.
    bool CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path);

private:
    // Builds these waiting tiles (tile indices), keeps them for later builds, and puts the
    // mesh together again with them.
    void BuildWaiting(std::vector<int> tiles);

    World& world_;
    std::unique_ptr<nav_detail::Mesh> mesh_;
    std::unique_ptr<nav_detail::TileCache> cache_;
    int reusedTiles_ = 0;
};

}  // namespace dm
