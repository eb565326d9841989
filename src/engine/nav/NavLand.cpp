// Tiles wholly under land. Most of a harbour's tiles, and a landscape's hills, lie inside the
// land with no water anywhere in them, yet each would be stamped column by column and put
// through the whole build only to come out empty. A tile is known to be so when an open mesh
// covers its whole field, seamlessly, with every triangle high enough to block the water in
// whatever column it covers.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "nav/NavBuild.h"
#include "platform/Compat.h"  // <bit>

namespace dm::nav_detail {

namespace {

struct Box2 {
    float x0, z0, x1, z1;
    bool Overlaps(float ax, float az, float bx, float bz) const {
        return std::max(ax, bx) >= x0 && std::min(ax, bx) <= x1 && std::max(az, bz) >= z0 &&
               std::min(az, bz) <= z1;
    }
};

// Twice the area of the triangle seen from above, signed by its winding.
float Winding(const float* a, const float* b, const float* c) {
    return (b[0] - a[0]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[0] - a[0]);
}

// The top of the water's span in the tile's field, in cells, worked out as the build lays it.
int WaterTop(const Config& c, float fieldBottom) {
    const float y = (c.keelY - fieldBottom) * (1.0f / c.ch);
    const int low = static_cast<int>(std::floor(y));
    return std::max(static_cast<int>(std::ceil(y)), low + 1);
}

// Whether the triangles `tris` of open mesh `s` cover `box` seamlessly and each lies wholly at
// or above `blockedFrom`. Seen from above the mesh must be one sheet there: every edge that
// reaches into the box is shared by exactly two triangles wound alike (so the sheet neither
// ends nor folds back), and the box's middle lies on one of them. A box inside the sheet is
// then wholly covered, so every cell of it is covered by some triangle with room to spare.
bool CoversHigh(const Solid& s, std::span<const int> tris, const Box2& box, float blockedFrom) {
    auto vertex = [&s](int i) { return &s.verts[3 * static_cast<std::size_t>(i)]; };
    // Corners are told apart by where they are, not by their index: a mesh built fan by fan
    // may give neighbouring triangles corners of their own at the same place.
    using Place = std::array<std::uint32_t, 3>;
    struct PlaceHash {
        std::size_t operator()(const Place& p) const {
            return (p[0] * 0x9E3779B1u) ^ (p[1] * 0x85EBCA77u) ^ (p[2] * 0xC2B2AE3Du);
        }
    };
    std::unordered_map<Place, int, PlaceHash> places;
    places.reserve(tris.size());
    auto place = [&](int i) {
        const float* v = vertex(i);
        const Place key{std::bit_cast<std::uint32_t>(v[0]), std::bit_cast<std::uint32_t>(v[1]),
                        std::bit_cast<std::uint32_t>(v[2])};
        return places.try_emplace(key, static_cast<int>(places.size())).first->second;
    };
    std::unordered_map<long long, int> edges;  // per pair of places, 1 one way, 1 << 16 back
    edges.reserve(3 * tris.size());
    const float midX = 0.5f * (box.x0 + box.x1), midZ = 0.5f * (box.z0 + box.z1);
    float winding = 0;
    bool middleCovered = false;
    for (int t : tris) {
        const int corner[3] = {s.tris[static_cast<std::size_t>(t)],
                               s.tris[static_cast<std::size_t>(t) + 1],
                               s.tris[static_cast<std::size_t>(t) + 2]};
        const float *a = vertex(corner[0]), *b = vertex(corner[1]), *c = vertex(corner[2]);
        const float lowX = std::min({a[0], b[0], c[0]}), highX = std::max({a[0], b[0], c[0]});
        const float lowZ = std::min({a[2], b[2], c[2]}), highZ = std::max({a[2], b[2], c[2]});
        if (!box.Overlaps(lowX, lowZ, highX, highZ)) continue;
        if (std::min({a[1], b[1], c[1]}) < blockedFrom) return false;
        const float w = Winding(a, b, c);
        if (w == 0 || (winding != 0 && (w > 0) != (winding > 0))) return false;
        winding = w;
        for (int k = 0; k < 3; ++k) {
            const float *p = vertex(corner[k]), *q = vertex(corner[(k + 1) % 3]);
            if (!box.Overlaps(p[0], p[2], q[0], q[2])) continue;
            const int from = place(corner[k]), to = place(corner[(k + 1) % 3]);
            if (from == to) return false;
            const int lo = std::min(from, to), hi = std::max(from, to);
            edges[(static_cast<long long>(lo) << 32) | static_cast<unsigned>(hi)] +=
                from < to ? 1 : 1 << 16;
        }
        if (!middleCovered) {
            const float pm[3] = {midX, 0, midZ};
            const float u = Winding(a, b, pm), v = Winding(b, c, pm), x = Winding(c, a, pm);
            middleCovered = w > 0 ? (u >= 0 && v >= 0 && x >= 0) : (u <= 0 && v <= 0 && x <= 0);
        }
    }
    if (!middleCovered) return false;
    // Each edge once each way: two neighbours, wound alike.
    return std::all_of(edges.begin(), edges.end(),
                       [](const auto& e) { return e.second == 1 + (1 << 16); });
}

}  // namespace

bool WhollyUnderLand(const Config& c, const SceneInput& in, int tx, int tz) {
    float bmin[3], bmax[3];
    ReadBounds(c, tx, tz, bmin, bmax);
    const Box2 box{bmin[0], bmin[2], bmax[0], bmax[2]};
    const int tile = tx + tz * c.tilesX;
    // Each solid stamped before the land may raise the water's top by a cell where it joins
    // the water within the merge threshold; the land must stand clear of the highest it can be.
    int before = 0;
    const int top = static_cast<int>(std::ceil((bmax[1] - bmin[1]) / c.ch));
    for (const Solid& s : in.solids) {
        if (!Overlaps({s.min.x, s.min.z}, {s.max.x, s.max.z}, bmin, bmax)) continue;
        if (s.fillDown && s.min.y <= bmin[1] && !s.trisByTile.empty()) {
            // Land from the field's floor up: in each column its span takes in the water's.
            const int walkableTop = WaterTop(c, bmin[1]) + before;
            if (walkableTop + 2 <= top) {
                // A cell more than needed: the roofs pass through the stamp's rounding first.
                const float blockedFrom = bmin[1] + static_cast<float>(walkableTop + 3) * c.ch;
                if (CoversHigh(s, s.trisByTile.of(tile), box, blockedFrom)) return true;
            }
        }
        ++before;
    }
    return false;
}

}  // namespace dm::nav_detail
