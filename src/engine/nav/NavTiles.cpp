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

// The part of convex polygon `in` with lo <= p[axis] <= hi.
void ClipToSlab(const std::vector<Vec2>& in, int axis, float lo, float hi, std::vector<Vec2>& out) {
    std::vector<Vec2> half;
    auto keep = [](const std::vector<Vec2>& from, int a, float bound, float side,
                   std::vector<Vec2>& to) {
        to.clear();
        for (std::size_t i = 0; i < from.size(); ++i) {
            const Vec2& p = from[i];
            const Vec2& q = from[(i + 1) % from.size()];
            const float dp = (p[a] - bound) * side, dq = (q[a] - bound) * side;
            if (dp >= 0) to.push_back(p);
            if ((dp < 0) != (dq < 0)) to.push_back(p + (q - p) * (dp / (dp - dq)));
        }
    };
    keep(in, axis, lo, 1, half);
    keep(half, axis, hi, -1, out);
}

// An upright box needs no rasterizing: each row of cells its footprint crosses is one run of
// columns, solid from its bottom to its top. A sandbox chart of kilometre-long blocks lying
// over each other would otherwise have every block's faces clipped cell by cell in every tile.
void StampUpright(Context& ctx, const Config& c, const Solid& s, rcHeightfield& hf) {
    if (s.max.y < hf.bmin[1] || s.min.y > hf.bmax[1]) return;
    const int top = static_cast<int>(std::ceil((hf.bmax[1] - hf.bmin[1]) / c.ch));
    const int smin =
        std::clamp(static_cast<int>(std::floor((s.min.y - hf.bmin[1]) / c.ch)), 0, top - 1);
    const int smax =
        std::clamp(static_cast<int>(std::ceil((s.max.y - hf.bmin[1]) / c.ch)), smin + 1, top);
    const int z0 = std::max(0, static_cast<int>(std::floor((s.min.z - hf.bmin[2]) / c.cs)));
    const int z1 =
        std::min(hf.height - 1, static_cast<int>(std::floor((s.max.z - hf.bmin[2]) / c.cs)));
    std::vector<Vec2> row;
    for (int z = z0; z <= z1; ++z) {
        const float zLow = hf.bmin[2] + static_cast<float>(z) * c.cs;
        ClipToSlab(s.upright, 1, zLow, zLow + c.cs, row);
        if (row.size() < 3) continue;
        float lo = row[0].x, hi = row[0].x;
        for (const Vec2& p : row) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        const int x0 = std::max(0, static_cast<int>(std::floor((lo - hf.bmin[0]) / c.cs)));
        const int x1 =
            std::min(hf.width - 1, static_cast<int>(std::floor((hi - hf.bmin[0]) / c.cs)));
        for (int x = x0; x <= x1; ++x) {
            rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin),
                      static_cast<unsigned short>(smax), RC_NULL_AREA, 1);
        }
    }
}

// Stamps a solid into `hf` as one span per column it covers: the solid is rasterized on its
// own into a scratch field over its footprint, whose spans per column are then joined.
void Stamp(Context& ctx, const Config& c, const Solid& s, int tile, rcHeightfield& hf,
           BuildLog& log) {
    const int x0 = std::max(0, static_cast<int>(std::floor((s.min.x - hf.bmin[0]) / c.cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((s.min.z - hf.bmin[2]) / c.cs)));
    const int x1 =
        std::min(hf.width - 1, static_cast<int>(std::floor((s.max.x - hf.bmin[0]) / c.cs)));
    const int z1 =
        std::min(hf.height - 1, static_cast<int>(std::floor((s.max.z - hf.bmin[2]) / c.cs)));
    if (x0 > x1 || z0 > z1) return;

    const float sch = ScratchCellHeight(c, s);
    const float sbmin[3] = {hf.bmin[0] + static_cast<float>(x0) * c.cs, s.min.y - sch,
                            hf.bmin[2] + static_cast<float>(z0) * c.cs};
    const float sbmax[3] = {hf.bmin[0] + static_cast<float>(x1 + 1) * c.cs, s.max.y + sch,
                            hf.bmin[2] + static_cast<float>(z1 + 1) * c.cs};
    const int w = x1 - x0 + 1, h = z1 - z0 + 1;
    // Only the triangles over this footprint: a landscape spans many tiles, and the library
    // would look at every one of its triangles for each of them to pass over the rest. Those
    // left out are the ones it passes over, and the rest keep their order: the same field.
    const int nv = static_cast<int>(s.verts.size() / 3);
    std::vector<int> tris;
    // Leaving out the deep triangles of an open mesh changes no column: one that only they
    // reach is passed over below, the same as when they are there.
    const float deepest = DeepestThatCounts(c, s);
    auto look = [&](std::size_t t) {
        const float* a = &s.verts[3 * s.tris[t]];
        const float* b = &s.verts[3 * s.tris[t + 1]];
        const float* d = &s.verts[3 * s.tris[t + 2]];
        if (std::max({a[1], b[1], d[1]}) < deepest) return;
        float lo[2] = {s.verts[3 * s.tris[t]], s.verts[3 * s.tris[t] + 2]};
        float hi[2] = {lo[0], lo[1]};
        for (std::size_t k = 1; k < 3; ++k) {
            const float x = s.verts[3 * s.tris[t + k]], z = s.verts[3 * s.tris[t + k] + 2];
            lo[0] = std::min(lo[0], x);
            hi[0] = std::max(hi[0], x);
            lo[1] = std::min(lo[1], z);
            hi[1] = std::max(hi[1], z);
        }
        if (lo[0] > sbmax[0] || hi[0] < sbmin[0] || lo[1] > sbmax[2] || hi[1] < sbmin[2]) return;
        tris.insert(tris.end(), {s.tris[t], s.tris[t + 1], s.tris[t + 2]});
    };
    if (s.trisByTile.empty()) {
        tris.reserve(s.tris.size());
        for (std::size_t t = 0; t + 2 < s.tris.size(); t += 3)
            look(t);
    } else {
        const std::vector<int>& share = s.trisByTile[static_cast<std::size_t>(tile)];
        tris.reserve(3 * share.size());
        for (int t : share)
            look(static_cast<std::size_t>(t));
    }
    const int nt = static_cast<int>(tris.size() / 3);
    if (nt == 0) return;
    // Per scratch column, the lowest and highest span ends; -1: nothing there. An open mesh
    // needs only its roofs.
    std::vector<int> lows, roofs;
    if (s.fillDown) {
        Roofs(s.verts, tris, sbmin, sbmax, w, h, c.cs, sch, roofs);
    } else {
        RcPtr<rcHeightfield> scratch(rcAllocHeightfield());
        if (!scratch || !rcCreateHeightfield(&ctx, *scratch, w, h, sbmin, sbmax, c.cs, sch)) {
            log.errors.emplace_back("out of memory for a collider's height field");
            return;
        }
        std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 1);
        if (!rcRasterizeTriangles(&ctx, s.verts.data(), nv, tris.data(), areas.data(), nt, *scratch,
                                  0)) {
            return;
        }
        lows.assign(static_cast<std::size_t>(w * h), -1);
        roofs.assign(static_cast<std::size_t>(w * h), -1);
        for (int i = 0; i < w * h; ++i) {
            const rcSpan* span = scratch->spans[i];
            if (!span) continue;
            unsigned lo = span->smin, hi = span->smax;
            for (; span; span = span->next) {
                lo = std::min<unsigned>(lo, span->smin);
                hi = std::max<unsigned>(hi, span->smax);
            }
            lows[static_cast<std::size_t>(i)] = static_cast<int>(lo);
            roofs[static_cast<std::size_t>(i)] = static_cast<int>(hi);
        }
    }

    const int top = static_cast<int>(std::ceil((hf.bmax[1] - hf.bmin[1]) / c.ch));
    for (int z = 0; z < h; ++z) {
        for (int x = 0; x < w; ++x) {
            const int hi = roofs[static_cast<std::size_t>(x + z * w)];
            if (hi < 0) continue;
            const float bottom =
                s.fillDown
                    ? s.min.y
                    : sbmin[1] +
                          static_cast<float>(lows[static_cast<std::size_t>(x + z * w)]) * sch;
            const float roof = sbmin[1] + static_cast<float>(hi) * sch;
            if (roof < hf.bmin[1] || bottom > hf.bmax[1]) continue;
            const int smin =
                std::clamp(static_cast<int>(std::floor((bottom - hf.bmin[1]) / c.ch)), 0, top - 1);
            const int smax =
                std::clamp(static_cast<int>(std::ceil((roof - hf.bmin[1]) / c.ch)), smin + 1, top);
            rcAddSpan(&ctx, hf, x0 + x, z0 + z, static_cast<unsigned short>(smin),
                      static_cast<unsigned short>(smax), RC_NULL_AREA, 1);
        }
    }
}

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

    RcPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cells, cells, bmin, bmax, c.cs, c.ch))
        return fail("out of memory for the height field");

    // The water: the sea's rectangle at keel depth, cut to this tile.
    const float x0 = std::max(c.seaMin.x, bmin[0]), x1 = std::min(c.seaMax.x, bmax[0]);
    const float z0 = std::max(c.seaMin.y, bmin[2]), z1 = std::min(c.seaMax.y, bmax[2]);
    if (x0 >= x1 || z0 >= z1) return nullptr;
    if (x0 == bmin[0] && x1 == bmax[0] && z0 == bmin[2] && z1 == bmax[2]) {
        // Sea over the whole tile: every column gets the one span the rasterizer would give
        // the flat water there, without clipping the two triangles cell by cell.
        const float y = c.keelY - hf->bmin[1], ich = 1.0f / hf->ch;
        const int low = std::clamp(static_cast<int>(std::floor(y * ich)), 0, RC_SPAN_MAX_HEIGHT);
        const int high =
            std::clamp(static_cast<int>(std::ceil(y * ich)), low + 1, RC_SPAN_MAX_HEIGHT);
        for (int z = 0; z < cells; ++z) {
            for (int x = 0; x < cells; ++x) {
                if (!rcAddSpan(&ctx, *hf, x, z, static_cast<unsigned short>(low),
                               static_cast<unsigned short>(high), ToRecastArea(0), 1))
                    return fail("could not rasterize the water");
            }
        }
    } else {
        const float water[12] = {x0, c.keelY, z0, x1, c.keelY, z0,
                                 x1, c.keelY, z1, x0, c.keelY, z1};
        const int waterTris[6] = {0, 1, 2, 0, 2, 3};
        const unsigned char waterAreas[2] = {ToRecastArea(0), ToRecastArea(0)};
        if (!rcRasterizeTriangles(&ctx, water, 4, waterTris, waterAreas, 2, *hf, 1))
            return fail("could not rasterize the water");
    }

    for (const Solid& s : in.solids) {
        if (!Overlaps({s.min.x, s.min.z}, {s.max.x, s.max.z}, bmin, bmax)) continue;
        if (s.upright.empty()) {
            Stamp(ctx, c, s, tx + tz * c.tilesX, *hf, log);
        } else {
            StampUpright(ctx, c, s, *hf);
        }
    }
    // Water with a solid less than a ship's height above it is no water.
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *hf);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *hf, *chf))
        return fail("could not build the compact height field");
    hf.reset();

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

float ScratchCellHeight(const Config& c, const Solid& s) {
    const float tall = s.max.y - s.min.y + 2 * c.ch;
    return std::max(c.ch, tall / static_cast<float>(RC_SPAN_MAX_HEIGHT - 2));
}

float DeepestThatCounts(const Config& c, const Solid& s) {
    if (!s.fillDown) return -INFINITY;
    // A column's roof is its highest triangle's top rounded up by less than two scratch
    // cells; below the tile's floor it is passed over.
    float bmin[3], bmax[3];
    ReadBounds(c, 0, 0, bmin, bmax);
    return bmin[1] - 2 * ScratchCellHeight(c, s);
}

void ShareOutByTile(const Config& c, Solid& s) {
    constexpr std::size_t kShareFrom = 2048;  // triangles
    if (s.tris.size() / 3 < kShareFrom) return;
    s.trisByTile.assign(static_cast<std::size_t>(c.tilesX * c.tilesZ), {});
    const float deepest = DeepestThatCounts(c, s);
    float bmin[3], bmax[3];
    ReadBounds(c, 0, 0, bmin, bmax);
    const Vec2 reach(bmax[0] - bmin[0], bmax[2] - bmin[2]);  // of a tile's read bounds
    for (std::size_t t = 0; t + 2 < s.tris.size(); t += 3) {
        Vec2 lo(INFINITY), hi(-INFINITY);
        float top = -INFINITY;
        for (std::size_t k = 0; k < 3; ++k) {
            const float* v = &s.verts[3 * static_cast<std::size_t>(s.tris[t + k])];
            lo = glm::min(lo, Vec2(v[0], v[2]));
            hi = glm::max(hi, Vec2(v[0], v[2]));
            top = std::max(top, v[1]);
        }
        if (top < deepest) continue;
        // The tiles whose read bounds, a cell wider each way, it overlaps: a few more than the
        // stamp takes, never fewer; the stamp sorts them out.
        const Vec2 from = (lo - Vec2(bmin[0], bmin[2]) - reach - Vec2(c.cs)) / c.tileWorld;
        const Vec2 to = (hi - Vec2(bmin[0], bmin[2]) + Vec2(c.cs)) / c.tileWorld;
        const int tx0 = std::max(0, static_cast<int>(std::floor(from.x)));
        const int tz0 = std::max(0, static_cast<int>(std::floor(from.y)));
        const int tx1 = std::min(c.tilesX - 1, static_cast<int>(std::floor(to.x)));
        const int tz1 = std::min(c.tilesZ - 1, static_cast<int>(std::floor(to.y)));
        for (int tz = tz0; tz <= tz1; ++tz) {
            for (int tx = tx0; tx <= tx1; ++tx)
                s.trisByTile[static_cast<std::size_t>(tx + tz * c.tilesX)].push_back(
                    static_cast<int>(t));
        }
    }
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

int OpenClass(const Config& c, const SceneInput& in, int tx, int tz) {
    float bmin[3], bmax[3];
    ReadBounds(c, tx, tz, bmin, bmax);
    for (const Solid& s : in.solids) {
        if (Overlaps({s.min.x, s.min.z}, {s.max.x, s.max.z}, bmin, bmax)) return -1;
    }
    for (const KeepOut& k : in.keepOuts) {
        if (Overlaps(k.center - Vec2(k.radius), k.center + Vec2(k.radius), bmin, bmax)) return -1;
    }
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
    RcPtr<rcPolyMesh> polys = BuildPolys(c, in, tx, tz, log);
    return polys ? Pack(c, *polys, tx, tz, log) : TileData{};
}

}  // namespace dm::nav_detail
