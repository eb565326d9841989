// One tile of the navigation mesh, built with Recast. The walkable surface is a flat plane at
// the keel of a ship, over the sea's rectangle; every collider reaching into the water column
// is stamped into the height field as one solid span per column, so that hollow shapes
// (a box's inside, the ground under an island's surface) never count as water.

#include <Recast.h>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "nav/NavBuild.h"
#include "nav/NavField.h"

namespace dm::nav_detail {

namespace {

// Recast's area ids: 0 is blocked, so our area a is a + 1 during the build.
constexpr unsigned char ToRecastArea(int area) {
    return static_cast<unsigned char>(area + 1);
}

constexpr int kMinRegionCells = 16;     // lone patches of water smaller than this go
constexpr int kMergeRegionCells = 400;  // small regions join their neighbours
constexpr float kEdgeError = 1.3f;      // cells a simplified outline may stray
constexpr int kVertsPerPoly = 6;

// Collects Recast's error messages for the log.
class Context : public rcContext {
public:
    explicit Context(BuildLog& log) : rcContext(true), log_(log) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && log_.errors.size() < 8) log_.errors.emplace_back(msg, len);
    }

private:
    BuildLog& log_;
};

struct FreeRc {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, FreeRc>;

// The tile's polygons, areas and flags ours; none when the tile holds no water.
RcPtr<rcPolyMesh> BuildPolys(const Config& c, const SceneInput& in, int tx, int tz, BuildLog& log) {
    Context ctx(log);
    const std::string where = "tile " + std::to_string(tx) + "," + std::to_string(tz) + ": ";
    auto fail = [&](const char* what) {
        log.errors.push_back(where + what);
        return RcPtr<rcPolyMesh>();
    };

    const int cells = c.tileSize + 2 * c.border;
    float bmin[3], bmax[3];
    ReadBounds(c, tx, tz, bmin, bmax);

    TileField hf(cells, cells, bmin, bmax, c.cs, c.ch);

    // The water: the sea's rectangle at keel depth, cut to this tile.
    const float x0 = std::max(c.seaMin.x, bmin[0]), x1 = std::min(c.seaMax.x, bmax[0]);
    const float z0 = std::max(c.seaMin.y, bmin[2]), z1 = std::min(c.seaMax.y, bmax[2]);
    if (x0 >= x1 || z0 >= z1) return nullptr;
    if (x0 == bmin[0] && x1 == bmax[0] && z0 == bmin[2] && z1 == bmax[2]) {
        // Sea over the whole tile: every column gets the one span the rasterizer would give
        // the flat water there, without clipping the two triangles cell by cell.
        const float y = c.keelY - bmin[1], ich = 1.0f / c.ch;
        const int low = std::clamp(static_cast<int>(std::floor(y * ich)), 0, RC_SPAN_MAX_HEIGHT);
        const int high =
            std::clamp(static_cast<int>(std::ceil(y * ich)), low + 1, RC_SPAN_MAX_HEIGHT);
        hf.FillEvery(low, high, ToRecastArea(0));
    } else {
        // Where the sea's edge cuts the tile, the library rasterizes the water's rectangle.
        RcPtr<rcHeightfield> water(rcAllocHeightfield());
        if (!water || !rcCreateHeightfield(&ctx, *water, cells, cells, bmin, bmax, c.cs, c.ch))
            return fail("out of memory for the height field");
        const float corners[12] = {x0, c.keelY, z0, x1, c.keelY, z0,
                                   x1, c.keelY, z1, x0, c.keelY, z1};
        const int waterTris[6] = {0, 1, 2, 0, 2, 3};
        const unsigned char waterAreas[2] = {ToRecastArea(0), ToRecastArea(0)};
        if (!rcRasterizeTriangles(&ctx, corners, 4, waterTris, waterAreas, 2, *water, 1))
            return fail("could not rasterize the water");
        for (int z = 0; z < cells; ++z) {
            for (int x = 0; x < cells; ++x) {
                for (const rcSpan* s = water->spans[x + z * cells]; s; s = s->next)
                    hf.Add(x, z, s->smin, s->smax, s->area, 1);
            }
        }
    }

    const int tile = tx + tz * c.tilesX;
    in.solidsNear.Each(tile, in.solids.size(), [&](std::size_t i) {
        const Solid& s = in.solids[i];
        if (Overlaps({s.min.x, s.min.z}, {s.max.x, s.max.z}, bmin, bmax))
            StampSolid(ctx, c, s, tile, hf, log);
    });
    // Water with a solid less than a ship's height above it is no water.
    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !hf.Compact(c.walkableHeight, c.walkableClimb, *chf))
        return fail("could not build the compact height field");

    // Keep-outs before the erosion, so ships keep their radius from them too.
    for (const KeepOut& k : in.keepOuts) {
        const Vec2 r(k.radius);
        if (!Overlaps(k.center - r, k.center + r, bmin, bmax)) continue;
        const float pos[3] = {k.center.x, bmin[1], k.center.y};
        rcMarkCylinderArea(&ctx, pos, k.radius, bmax[1] - bmin[1], RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *chf)) return fail("could not erode");
    for (const AreaVolume& v : in.volumes) {
        if (!Overlaps(v.min, v.max, bmin, bmax)) continue;
        rcMarkConvexPolyArea(&ctx, v.footprint.data(), static_cast<int>(v.footprint.size() / 3),
                             bmin[1], bmax[1], ToRecastArea(v.area), *chf);
    }

    // Monotone regions: the fastest partition, and a sea has few corners to spoil it.
    if (!rcBuildRegionsMonotone(&ctx, *chf, c.border, kMinRegionCells, kMergeRegionCells))
        return fail("could not build regions");
    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, kEdgeError, 0, *cset))
        return fail("could not build contours");
    if (cset->nconts == 0) return nullptr;
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, kVertsPerPoly, *pmesh))
        return fail("could not build polygons");
    if (pmesh->npolys == 0) return nullptr;
    if (pmesh->npolys > c.maxPolysPerTile) return fail("too many polygons for one tile");

    // Back to our areas; the flags carry one bit per area for the query's mask.
    for (int i = 0; i < pmesh->npolys; ++i) {
        const int area = std::max(pmesh->areas[i] - 1, 0);
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }
    return pmesh;
}

// The polygons packed for the mesh as tile (tx, tz): the polygons' cells count from the
// tile's corner, so one set of open-sea polygons serves every open tile.
TileData Pack(const Config& c, const rcPolyMesh& pmesh, int tx, int tz, BuildLog& log) {
    dtNavMeshCreateParams p{};
    p.verts = pmesh.verts;
    p.vertCount = pmesh.nverts;
    p.polys = pmesh.polys;
    p.polyAreas = pmesh.areas;
    p.polyFlags = pmesh.flags;
    p.polyCount = pmesh.npolys;
    p.nvp = pmesh.nvp;
    p.walkableHeight = c.agentHeight;
    p.walkableRadius = c.agentRadius;
    p.walkableClimb = c.ch;
    p.tileX = tx;
    p.tileY = tz;
    p.tileLayer = 0;
    p.bmin[0] = c.origin.x + static_cast<float>(tx) * c.tileWorld;
    p.bmin[1] = pmesh.bmin[1];
    p.bmin[2] = c.origin.y + static_cast<float>(tz) * c.tileWorld;
    for (int i = 0; i < 3; ++i)
        p.bmax[i] = p.bmin[i] + (pmesh.bmax[i] - pmesh.bmin[i]);
    p.cs = c.cs;
    p.ch = c.ch;
    p.buildBvTree = true;
    TileData t;
    if (!dtCreateNavMeshData(&p, &t.data, &t.size)) {
        log.errors.push_back("tile " + std::to_string(tx) + "," + std::to_string(tz) +
                             ": could not pack the tile");
        return {};
    }
    t.polygons = pmesh.npolys;
    return t;
}

}  // namespace

TilesNear::TilesNear(const Config& c)
    : margin_(c.cs), tileWorld_(c.tileWorld), tilesX_(c.tilesX), tilesZ_(c.tilesZ) {
    float bmin[3], bmax[3];
    ReadBounds(c, 0, 0, bmin, bmax);
    corner_ = Vec2(bmin[0], bmin[2]);
    reach_ = Vec2(bmax[0] - bmin[0], bmax[2] - bmin[2]);
}

TileRange TilesNear::operator()(const Vec2& lo, const Vec2& hi) const {
    const Vec2 from = (lo - corner_ - reach_ - Vec2(margin_)) / tileWorld_;
    const Vec2 to = (hi - corner_ + Vec2(margin_)) / tileWorld_;
    return {std::max(0, static_cast<int>(std::floor(from.x))),
            std::max(0, static_cast<int>(std::floor(from.y))),
            std::min(tilesX_ - 1, static_cast<int>(std::floor(to.x))),
            std::min(tilesZ_ - 1, static_cast<int>(std::floor(to.y)))};
}

NearTiles SortByTile(const Config& c, const std::vector<Vec2>& lows,
                     const std::vector<Vec2>& highs) {
    NearTiles out;
    const TilesNear near(c);
    ListByCell(
        lows.size(), c.tilesX, static_cast<std::size_t>(c.tilesX * c.tilesZ),
        [&](std::size_t i) { return near(lows[i], highs[i]); },
        [](std::size_t i) { return static_cast<int>(i); }, out.first, out.items);
    return out;
}

bool Overlaps(const Vec2& amin, const Vec2& amax, const float* bmin, const float* bmax) {
    return amin.x <= bmax[0] && amax.x >= bmin[0] && amin.y <= bmax[2] && amax.y >= bmin[2];
}

// The tile's height field box: the tile and its border, from under the keel to over the top.
void ReadBounds(const Config& c, int tx, int tz, float* bmin, float* bmax) {
    const float pad = static_cast<float>(c.border) * c.cs;
    const float span = static_cast<float>(c.tileSize + 2 * c.border) * c.cs;
    bmin[0] = c.origin.x + static_cast<float>(tx) * c.tileWorld - pad;
    bmin[1] = c.keelY - 2 * c.ch;
    bmin[2] = c.origin.y + static_cast<float>(tz) * c.tileWorld - pad;
    bmax[0] = bmin[0] + span;
    bmax[1] = c.topY + 2 * c.ch;
    bmax[2] = bmin[2] + span;
}

struct OpenTile {
    RcPtr<rcPolyMesh> polys;
};
void OpenTileDeleter::operator()(OpenTile* t) const {
    delete t;
}

void FreeTile(TileData& t) {
    dtFree(t.data);
    t = {};
}

// Whether a solid over the tile's box has anything the tile's stamp would take: a big mesh
// (an island, the harbour's land) lies over many tiles of open sea round its coast, or deep
// under them, where none of its triangles count.
bool Reaches(const Solid& s, int tx, int tz, const Config& c) {
    return s.trisByTile.empty() || !s.trisByTile.of(tx + tz * c.tilesX).empty();
}

int OpenClass(const Config& c, const SceneInput& in, int tx, int tz) {
    float bmin[3], bmax[3];
    ReadBounds(c, tx, tz, bmin, bmax);
    const int tile = tx + tz * c.tilesX;
    bool reached = false;
    in.solidsNear.Each(tile, in.solids.size(), [&](std::size_t i) {
        const Solid& s = in.solids[i];
        reached = reached || (Overlaps({s.min.x, s.min.z}, {s.max.x, s.max.z}, bmin, bmax) &&
                              Reaches(s, tx, tz, c));
    });
    in.keepOutsNear.Each(tile, in.keepOuts.size(), [&](std::size_t i) {
        const KeepOut& k = in.keepOuts[i];
        reached =
            reached || Overlaps(k.center - Vec2(k.radius), k.center + Vec2(k.radius), bmin, bmax);
    });
    if (reached) return -1;
    for (const AreaVolume& v : in.volumes) {
        if (Overlaps(v.min, v.max, bmin, bmax)) return -1;
    }
    // Within the sea along an axis, every tile is alike; where the edge cuts it, the tiles of
    // that one column (or row) are.
    const int x = bmin[0] < c.seaMin.x || bmax[0] > c.seaMax.x ? tx + 1 : 0;
    const int z = bmin[2] < c.seaMin.y || bmax[2] > c.seaMax.y ? tz + 1 : 0;
    return x + z * (c.tilesX + 1);
}

OpenTilePtr BuildOpenTile(const Config& c, const SceneInput& in, int tx, int tz, BuildLog& log) {
    RcPtr<rcPolyMesh> polys = BuildPolys(c, in, tx, tz, log);
    if (!polys) return nullptr;
    return OpenTilePtr(new OpenTile{std::move(polys)});
}

TileData PlaceOpenTile(const Config& c, const OpenTile& open, int tx, int tz, BuildLog& log) {
    return Pack(c, *open.polys, tx, tz, log);
}

TileData BuildTile(const Config& c, const SceneInput& in, int tx, int tz, BuildLog& log) {
    if (WhollyUnderLand(c, in, tx, tz)) return {};
    RcPtr<rcPolyMesh> polys = BuildPolys(c, in, tx, tz, log);
    return polys ? Pack(c, *polys, tx, tz, log) : TileData{};
}

}  // namespace dm::nav_detail
