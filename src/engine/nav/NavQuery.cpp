// Path queries: snap both ends to the water, search the polygons, pull the corridor straight.

#include <DetourNode.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "nav/NavMeshData.h"
#include "nav/NavMeshSurface.h"

namespace dm {

namespace {

constexpr int kMaxPolys = 4096;
constexpr int kFirstProbe = 64;  // nodes
constexpr int kMaxCorners = 1024;
constexpr float kWiden = 8;         // how much further each search for a far-off end looks
constexpr float kStraight = 0.05f;  // metres off the line that still count as no turn

using Point = std::array<float, 3>;

float Distance2(const Point& a, const Point& b) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return dx * dx + dz * dz;
}

// How far `p` lies off the segment a-b.
float OffLine(const Vec3& a, const Vec3& b, const Vec3& p) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::length(a + ab * t - p);
}

// The water nearest `p` no more than `reach` off along x and z, or 0. The library's search
// picks among polygons whose bounds come within reach, so the point it finds may lie further.
dtPolyRef Snap(const dtNavMeshQuery& query, const dtQueryFilter& filter, const Point& p,
               float reach, float high, Point& nearest) {
    const Point extents{reach, high, reach};
    dtPolyRef ref = 0;
    query.findNearestPoly(p.data(), extents.data(), &filter, &ref, nearest.data());
    if (std::abs(nearest[0] - p[0]) > reach || std::abs(nearest[2] - p[2]) > reach) return 0;
    return ref;
}

// The polygon the last search reached whose water comes nearest `target`, and that point.
dtPolyRef NearestReached(const dtNavMeshQuery& query, const Point& target, Point& nearest) {
    const dtNodePool* pool = query.getNodePool();
    dtPolyRef best = 0;
    float bestD = FLT_MAX;
    for (int i = 1; i <= pool->getNodeCount(); ++i) {
        const dtNode* node = pool->getNodeAtIdx(static_cast<unsigned>(i));
        if (!node || !node->id || !(node->flags & (DT_NODE_OPEN | DT_NODE_CLOSED))) continue;
        Point p;
        if (dtStatusFailed(query.closestPointOnPoly(node->id, target.data(), p.data(), nullptr)))
            continue;
        if (const float d = Distance2(p, target); d < bestD) {
            bestD = d;
            best = node->id;
            nearest = p;
        }
    }
    return best;
}

// The waiting tiles a query has looked at, by tile index: its answer is the whole mesh's only
// when there are none.
class Looked {
public:
    explicit Looked(const nav_detail::Mesh& m) : m_(m) {}
    bool any() const { return !tiles.empty(); }
    std::vector<int> tiles;

    // A search for the water nearest `p` within `reach` reads every tile its box touches.
    void Box(const Point& p, float reach) {
        const nav_detail::Config& c = m_.config;
        auto tile = [&](float at, float origin) {
            return static_cast<int>(std::floor((at - origin) / c.tileWorld));
        };
        const int x0 = std::max(tile(p[0] - reach, c.origin.x), 0);
        const int x1 = std::min(tile(p[0] + reach, c.origin.x), c.tilesX - 1);
        const int z0 = std::max(tile(p[2] - reach, c.origin.y), 0);
        const int z1 = std::min(tile(p[2] + reach, c.origin.y), c.tilesZ - 1);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x)
                Tile(x, z);
        }
    }
    // A polygon the search went on from: across an edge on its tile's side it would have gone
    // into the tile there, had that been built.
    void Edges(dtPolyRef ref) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        m_.nav->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        for (int j = 0; j < poly->vertCount; ++j) {
            if (!(poly->neis[j] & DT_EXT_LINK)) continue;
            static constexpr int kStep[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                                {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
            const int side = poly->neis[j] & 0xff;
            if (side >= 8) continue;
            Tile(tile->header->x + kStep[side][0], tile->header->y + kStep[side][1]);
        }
    }
    // Every polygon the last search reached: those it went on from, and those it only came to
    // (the library does not tell them apart once a polygon is opened again).
    void Searched(const dtNavMeshQuery& query) {
        const dtNodePool* pool = query.getNodePool();
        for (int i = 1; i <= pool->getNodeCount(); ++i) {
            const dtNode* node = pool->getNodeAtIdx(static_cast<unsigned>(i));
            if (node && node->id && (node->flags & (DT_NODE_OPEN | DT_NODE_CLOSED)))
                Edges(node->id);
        }
    }

private:
    void Tile(int tx, int tz) {
        if (m_.Waiting(tx, tz)) tiles.push_back(tx + tz * m_.config.tilesX);
    }
    const nav_detail::Mesh& m_;
};

// Before a search of the whole mesh, the same search cut short, with room for a few nodes and
// then twice as many each time: up to where its room runs out it goes as the full search
// does, so the waiting tiles it looks at are ones the full search would look at too. Left to
// the full search, one whose end lies past a tile not built yet would find no way there and
// search all the sea, and have every coast tile round it built. False when tiles are wanted.
bool Probe(const nav_detail::Mesh& m, dtPolyRef from, dtPolyRef to, const Point& fromPos,
           const Point& toPos, const dtQueryFilter& filter, Looked& looked) {
    std::vector<dtPolyRef> polys(kMaxPolys);
    for (int nodes = kFirstProbe; nodes < nav_detail::kQueryNodes; nodes *= 2) {
        std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> probe(dtAllocNavMeshQuery(),
                                                                         dtFreeNavMeshQuery);
        if (!probe || dtStatusFailed(probe->init(m.nav, nodes))) return true;
        int count = 0;
        const dtStatus status = probe->findPath(from, to, fromPos.data(), toPos.data(), &filter,
                                                polys.data(), &count, kMaxPolys);
        looked.Searched(*probe);
        if (looked.any()) return false;
        if (!dtStatusDetail(status, DT_OUT_OF_NODES)) return true;
    }
    return true;
}

// The path over the tiles built so far; when the search looked at a tile still waiting, `looked`
// says which, and the answer is to be asked again once they are built.
bool Ask(nav_detail::Mesh& m, const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path,
         Looked& looked) {
    dtNavMeshQuery& query = *m.query;

    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFu));
    filter.setExcludeFlags(0);
    const float high = 4 * m.ch;
    const Point start{from.x, m.surfaceY, from.z};
    const Point end{to.x, m.surfaceY, to.z};

    looked.Box(start, m.snap);
    looked.Box(end, m.snap);
    if (looked.any()) return false;
    Point startPos{};
    const dtPolyRef startRef = Snap(query, filter, start, m.snap, high, startPos);
    if (!startRef) return false;

    // An end away from the water still gets a path: toward the water nearest it.
    Point endPos{};
    dtPolyRef endRef = Snap(query, filter, end, m.snap, high, endPos);
    bool partial = endRef == 0;
    for (float reach = m.snap * kWiden; !endRef; reach *= kWiden) {
        looked.Box(end, reach);
        if (looked.any()) return false;
        endRef = Snap(query, filter, end, reach, high, endPos);
        if (reach > m.reach) break;
    }
    if (!endRef) return false;

    std::vector<dtPolyRef> polys(kMaxPolys);
    int count = 0;
    // Open water first: the search over polygons steers by their edges' midpoints and can
    // wander round a big polygon a straight line crosses.
    float hit = 0;
    Point normal{};
    dtStatus status = query.raycast(startRef, startPos.data(), endPos.data(), &filter, &hit,
                                    normal.data(), polys.data(), &count, kMaxPolys);
    // A line stopped at a tile's side may only have met a tile not built yet.
    if (dtStatusSucceed(status) && hit != FLT_MAX && count > 0)
        looked.Edges(polys[static_cast<std::size_t>(count - 1)]);
    if (looked.any()) return false;
    const bool clear = !partial && dtStatusSucceed(status) && hit == FLT_MAX && count > 0 &&
                       !dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    if (!clear) {
        if (!Probe(m, startRef, endRef, startPos, endPos, filter, looked)) return false;
        status = query.findPath(startRef, endRef, startPos.data(), endPos.data(), &filter,
                                polys.data(), &count, kMaxPolys);
        looked.Searched(query);
        if (looked.any()) return false;
        if (dtStatusFailed(status) || count == 0) return false;
    }
    if (dtStatusDetail(status, DT_PARTIAL_RESULT)) {
        // The search stops at the polygon whose entry came nearest the end; the nearest point
        // of all the water it reached is the better place to stop.
        partial = true;
        Point nearest{};
        const dtPolyRef best = NearestReached(query, end, nearest);
        if (best && best != polys[static_cast<std::size_t>(count - 1)]) {
            if (!Probe(m, startRef, best, startPos, nearest, filter, looked)) return false;
            status = query.findPath(startRef, best, startPos.data(), nearest.data(), &filter,
                                    polys.data(), &count, kMaxPolys);
            looked.Searched(query);
            if (looked.any()) return false;
            if (dtStatusFailed(status) || count == 0) return false;
        }
        // With nothing better found the straight path clamps the end to the last polygon.
        if (best) endPos = nearest;
    }
    // Out of nodes or room: the corridor stops short.
    if (dtStatusDetail(status, DT_OUT_OF_NODES) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL) ||
        (!clear && polys[static_cast<std::size_t>(count - 1)] != endRef)) {
        partial = true;
    }

    std::vector<float> corners(kMaxCorners * 3);
    int cornerCount = 0;
    if (dtStatusFailed(query.findStraightPath(startPos.data(), endPos.data(), polys.data(), count,
                                              corners.data(), nullptr, nullptr, &cornerCount,
                                              kMaxCorners))) {
        return false;
    }
    // The corridor also bends at tile corners a straight line happens to touch: those
    // corners make no turn and go.
    for (int i = 0; i < cornerCount; ++i) {
        const Vec3 c(corners[3 * i], m.seaLevel, corners[3 * i + 2]);
        if (!path.corners.empty() && i + 1 < cornerCount) {
            const Vec3 a = path.corners.back();
            const Vec3 b(corners[3 * i + 3], m.seaLevel, corners[3 * i + 5]);
            if (OffLine(a, b, c) < kStraight) continue;
        }
        path.corners.push_back(c);
    }
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return !path.corners.empty();
}

}  // namespace

bool NavMeshSurface::CalculatePath(const Vec3& from, const Vec3& to, int areaMask,
                                   NavMeshPath& path) {
    for (;;) {
        path.Clear();
        if (!mesh_) return false;
        Looked looked(*mesh_);
        const bool found = Ask(*mesh_, from, to, areaMask, path, looked);
        if (!looked.any()) return found;
        BuildWaiting(std::move(looked.tiles));
    }
}

}  // namespace dm
