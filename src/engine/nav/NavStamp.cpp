// Solids stamped into a tile's height field, each as one span per column it covers, so that
// hollow shapes (a box's inside, the ground under an island's surface) never count as water.

#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "nav/NavBuild.h"
#include "nav/NavField.h"

namespace dm::nav_detail {

namespace {

struct FreeField {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};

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
void StampUpright(const Config& c, const Solid& s, TileField& hf) {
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
        for (int x = x0; x <= x1; ++x)
            hf.Add(x, z, smin, smax, RC_NULL_AREA, 1);
    }
}

// The height from which an open mesh's exact roofs stop mattering in columns x0..x1, z0..z1.
// Land from the field's floor up takes in each column's spans up to its roof, the water's
// among them. The library keeps the joined span walkable only when its top is within a cell
// of a walkable span's top; one at least two cells above the highest of them is blocked
// whatever its height, and stays blocked: later solids add blocked spans only, and nothing
// after the stamps reads the height of a blocked span.
float BlockedFrom(const Config& c, const Solid& s, const TileField& hf, int x0, int z0, int x1,
                  int z1) {
    if (s.min.y > hf.bmin[1]) return INFINITY;  // not from the floor: its roofs are read
    int walkableTop = 0;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            for (int i = hf.First(x, z); i >= 0; i = hf.span(i).next) {
                if (hf.span(i).area != RC_NULL_AREA)
                    walkableTop = std::max(walkableTop, static_cast<int>(hf.span(i).smax));
            }
        }
    }
    // A cell more than needed: the roofs pass through the scratch field's rounding first.
    return hf.bmin[1] + static_cast<float>(walkableTop + 3) * c.ch;
}

// Stamps a solid into `hf` as one span per column it covers: the solid is rasterized on its
// own into a scratch field over its footprint, whose spans per column are then joined.
void Stamp(rcContext& ctx, const Config& c, const Solid& s, int tile, TileField& hf,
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
        const std::span<const int> share = s.trisByTile.of(tile);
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
        Roofs(s.verts, tris, sbmin, sbmax, w, h, c.cs, sch, BlockedFrom(c, s, hf, x0, z0, x1, z1),
              roofs);
    } else {
        std::unique_ptr<rcHeightfield, FreeField> scratch(rcAllocHeightfield());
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
            hf.Add(x0 + x, z0 + z, smin, smax, RC_NULL_AREA, 1);
        }
    }
}

}  // namespace

void StampSolid(rcContext& ctx, const Config& c, const Solid& s, int tile, TileField& hf,
                BuildLog& log) {
    if (s.upright.empty()) {
        Stamp(ctx, c, s, tile, hf, log);
    } else {
        StampUpright(c, s, hf);
    }
}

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
    // Triangles. An open mesh (land) is shared out from a few hundred, which also lets a tile
    // it covers be known as inland; a closed one only when far bigger: a rock bank's 288
    // facets are looked at whole, as sharing them out cost more than it saved.
    const std::size_t shareFrom = s.fillDown ? 256 : 1024;
    if (s.tris.size() / 3 < shareFrom) return;
    const float deepest = DeepestThatCounts(c, s);
    // Each triangle's tiles, none when it lies too deep to count; counted from the corner of
    // the tiles the whole mesh lies over.
    TileShares& out = s.trisByTile;
    const TilesNear near(c);
    const TileRange all = near({s.min.x, s.min.z}, {s.max.x, s.max.z});
    out.tilesX = c.tilesX;
    out.x0 = all.x0;
    out.z0 = all.z0;
    out.w = std::max(0, all.x1 - all.x0 + 1);
    const int h = std::max(0, all.z1 - all.z0 + 1);
    std::vector<TileRange> of;
    of.reserve(s.tris.size() / 3);
    for (std::size_t t = 0; t + 2 < s.tris.size(); t += 3) {
        Vec2 lo(INFINITY), hi(-INFINITY);
        float top = -INFINITY;
        for (std::size_t k = 0; k < 3; ++k) {
            const float* v = &s.verts[3 * static_cast<std::size_t>(s.tris[t + k])];
            lo = glm::min(lo, Vec2(v[0], v[2]));
            hi = glm::max(hi, Vec2(v[0], v[2]));
            top = std::max(top, v[1]);
        }
        TileRange r;
        if (top >= deepest) {
            r = near(lo, hi);
            r = {r.x0 - out.x0, r.z0 - out.z0, r.x1 - out.x0, r.z1 - out.z0};
        }
        of.push_back(r);
    }
    ListByCell(
        of.size(), out.w, static_cast<std::size_t>(out.w * h), [&](std::size_t i) { return of[i]; },
        [](std::size_t i) { return static_cast<int>(3 * i); }, out.first, out.tris);
}

}  // namespace dm::nav_detail
