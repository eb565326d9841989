#pragma once
// Private to the navigation module: what a build takes from the scene, as plain world-space
// data, and the build of one tile from it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "math/Types.h"

class rcContext;

namespace dm {
class World;
struct NavMeshBuildSettings;
}  // namespace dm

namespace dm::nav_detail {

class TileField;
class TileCache;

// A digest of what a build reads (a tile's inputs, a shape): equal inputs, equal keys.
struct TileKey {
    std::uint64_t a = 0, b = 0;
    bool operator==(const TileKey&) const = default;
};

// The build's numbers, worked out once from the settings.
struct Config {
    float cs = 10, ch = 1;
    int tileSize = 128;  // cells, without the border
    int border = 5;      // cells each tile reads beyond its edge, so neighbours agree
    float tileWorld = 1280;
    int tilesX = 1, tilesZ = 1;
    Vec2 origin{0, 0};  // x, z of the first tile's corner: the sea's corner
    Vec2 seaMin{0, 0}, seaMax{0, 0};
    float keelY = -8;  // the walkable plane: a ship's keel
    float topY = 40;   // what starts above this passes over the ship
    int walkableHeight = 48, walkableClimb = 1, walkableRadius = 2;  // cells
    float agentRadius = 15, agentHeight = 48;
    int maxPolysPerTile = 1 << 14;
};

// A big mesh's triangles (first indices into its `tris`) that each tile's stamp may use, in
// the mesh's order: tile after tile in one list, over only the tiles of the grid the mesh lies
// over, so sharing out a small mesh costs little. Empty for small shapes, which are looked at
// whole.
struct TileShares {
    int tilesX = 0;             // of the whole grid
    int x0 = 0, z0 = 0, w = 0;  // the tiles it lies over: x0 .. x0 + w - 1, from z0
    std::vector<int> first;     // by tile of those, and one past the last: where its share starts
    std::vector<int> tris;

    bool empty() const { return first.empty(); }
    std::span<const int> of(int tile) const {
        const int x = tile % tilesX - x0, z = tile / tilesX - z0;
        const int h = w > 0 ? static_cast<int>(first.size() - 1) / w : 0;
        if (x < 0 || z < 0 || x >= w || z >= h) return {};
        const auto t = static_cast<std::size_t>(x + z * w);
        return {tris.data() + first[t], static_cast<std::size_t>(first[t + 1] - first[t])};
    }
};

// A static collider as triangles. A closed shape is solid between its lowest and highest
// surface in every column; an open one (`fillDown`) is land from its lowest vertex up.
struct Solid {
    std::vector<float> verts;  // x, y, z
    std::vector<int> tris;
    Vec3 min{0}, max{0};
    bool fillDown = false;
    // An upright box (turned about the vertical only): solid from min.y to max.y over this
    // convex footprint (x, z corners in order), so it is stamped row by row without the
    // rasterizer. Empty for any other shape.
    std::vector<Vec2> upright;
    // A landscape spans many tiles, and each tile has only its own share looked at.
    TileShares trisByTile;
    TileKey key;  // of the shape, from Gather (zero until worked out)
};

// Scratch cell height for stamping a solid: tall ones (mountains) get coarser heights so
// that they fit the span field.
float ScratchCellHeight(const Config& c, const Solid& s);
// A triangle of an open mesh (`fillDown`) wholly below this height can raise no column to
// where the tiles read: the land under the keel is ground the ship never reaches.
float DeepestThatCounts(const Config& c, const Solid& s);
// Per column of a scratch field (bmin, bmax, w x h cells of cs by ch), the top of the highest
// span the library's rasterizer would make from these triangles, in cells; -1 for none.
// A triangle wholly at or above `blockedFrom` covers the same columns, but its roof in each is
// only known to be at least its lowest corner's: a column that high is blocked whatever its
// exact height (see `BlockedFrom` in the stamp).
void Roofs(const std::vector<float>& verts, const std::vector<int>& tris, const float* bmin,
           const float* bmax, int w, int h, float cs, float ch, float blockedFrom,
           std::vector<int>& roofs);
// Fills `trisByTile` for a mesh big enough to be worth it.
void ShareOutByTile(const Config& c, Solid& s);

// A keep-out disc: the obstacle sphere cut by the water column.
struct KeepOut {
    Vec2 center{0, 0};
    float radius = 0;
};

struct AreaVolume {
    std::vector<float> footprint;  // convex, x, y, z per corner (y unused)
    Vec2 min{0, 0}, max{0, 0};
    int area = 0;
};

// Inputs by tile, each tile's in the inputs' order: those whose x-z box comes near its read
// bounds — all that overlap them and maybe a few more, so each use still asks Overlaps.
struct NearTiles {
    std::vector<int> first;  // by tile index, and one past the last
    std::vector<int> items;

    // Calls f(i) for input i of `count` that may reach tile `tile`: all of them when no one
    // has sorted them by tile.
    template <class F>
    void Each(int tile, std::size_t count, F&& f) const {
        if (first.empty()) {
            for (std::size_t i = 0; i < count; ++i)
                f(i);
            return;
        }
        const auto t = static_cast<std::size_t>(tile);
        for (int k = first[t]; k < first[t + 1]; ++k)
            f(static_cast<std::size_t>(items[static_cast<std::size_t>(k)]));
    }
};
// Sorts x-z boxes (lows and highs) by the tiles they come near.
NearTiles SortByTile(const Config& c, const std::vector<Vec2>& lows,
                     const std::vector<Vec2>& highs);

// The tiles x0..x1, z0..z1 whose read bounds, a cell wider each way, the x-z box lo - hi
// overlaps: all whose read bounds it overlaps, and maybe a few more.
struct TileRange {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
};
class TilesNear {
public:
    explicit TilesNear(const Config& c);
    TileRange operator()(const Vec2& lo, const Vec2& hi) const;

private:
    Vec2 corner_, reach_;
    float margin_, tileWorld_;
    int tilesX_, tilesZ_;
};

// Lists items by cell of a grid `w` cells wide, each cell's in the items' order: item i (of
// `count`) goes to every cell of range(i), as item(i). `first` gets one entry a cell and one
// past the last.
template <class RangeOf, class ItemOf>
void ListByCell(std::size_t count, int w, std::size_t cells, RangeOf range, ItemOf item,
                std::vector<int>& first, std::vector<int>& items) {
    first.assign(cells + 1, 0);
    auto each = [&](auto&& take) {
        for (std::size_t i = 0; i < count; ++i) {
            const TileRange r = range(i);
            for (int z = r.z0; z <= r.z1; ++z) {
                for (int x = r.x0; x <= r.x1; ++x)
                    take(static_cast<std::size_t>(x + z * w), i);
            }
        }
    };
    each([&](std::size_t cell, std::size_t) { ++first[cell + 1]; });
    for (std::size_t k = 1; k <= cells; ++k)
        first[k] += first[k - 1];
    items.resize(static_cast<std::size_t>(first[cells]));
    std::vector<int> next(first.begin(), first.end() - 1);
    each([&](std::size_t cell, std::size_t i) {
        items[static_cast<std::size_t>(next[cell]++)] = item(i);
    });
}

struct SceneInput {
    std::vector<Solid> solids;
    std::vector<KeepOut> keepOuts;
    std::vector<AreaVolume> volumes;
    NearTiles solidsNear, keepOutsNear;  // filled by Gather
};

// The box a tile's height field reads: the tile and its border, from under the keel to over
// the top. What overlaps it (in x and z) is what the tile's build takes in.
void ReadBounds(const Config& c, int tx, int tz, float* bmin, float* bmax);
bool Overlaps(const Vec2& amin, const Vec2& amax, const float* bmin, const float* bmax);

// The scene's static colliders, active obstacles and area volumes that reach into the water
// column [keelY, topY]. A big mesh's share by tile is taken from `kept` when an earlier build
// over the same grid worked it out, and kept there otherwise.
SceneInput Gather(const World& world, const Config& c, TileCache* kept = nullptr);

// A finished tile for the navigation mesh: the library's tile data (freed by the mesh it joins,
// or by FreeTile), or none when the tile holds no water.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
};
void FreeTile(TileData& t);

// What went wrong while building, for the log.
struct BuildLog {
    std::vector<std::string> errors;
};

TileData BuildTile(const Config& c, const SceneInput& in, int tx, int tz, BuildLog& log);
// Whether the tile is known to hold no water without building it: an open mesh from below
// the keel covers all of it, high enough everywhere to block the water.
bool WhollyUnderLand(const Config& c, const SceneInput& in, int tx, int tz);
// Stamps solid `s` into the height field of tile `tile` (tx + tz * tilesX).
void StampSolid(rcContext& ctx, const Config& c, const Solid& s, int tile, TileField& hf,
                BuildLog& log);

// Most of a level is open sea, and every tile of it comes out the same, counted from its own
// corner: such tiles are built once and placed as often as needed. So do the tiles the sea's
// edge cuts alike — along one edge, those of one row or column of the grid. A tile's class
// names which of these it is; -1 when something reaches into it.
int OpenClass(const Config& c, const SceneInput& in, int tx, int tz);
struct OpenTile;
struct OpenTileDeleter {
    void operator()(OpenTile* t) const;
};
using OpenTilePtr = std::unique_ptr<OpenTile, OpenTileDeleter>;
OpenTilePtr BuildOpenTile(const Config& c, const SceneInput& in, int tx, int tz, BuildLog& log);
TileData PlaceOpenTile(const Config& c, const OpenTile& open, int tx, int tz, BuildLog& log);

}  // namespace dm::nav_detail
