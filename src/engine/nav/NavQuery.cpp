// Path queries: snap both ends to the water, search the polygons, pull the corridor straight.

#include <DetourNode.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <vector>

#include "nav/NavMeshData.h"
#include "nav/NavMeshSurface.h"

namespace dm {

namespace {

constexpr int kMaxPolys = 4096;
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

}  // namespace

bool NavMeshSurface::CalculatePath(const Vec3& from, const Vec3& to, int areaMask,
                                   NavMeshPath& path) {
    path.Clear();
    if (!mesh_) return false;
    nav_detail::Mesh& m = *mesh_;
    dtNavMeshQuery& query = *m.query;

    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFu));
    filter.setExcludeFlags(0);
    const float high = 4 * m.ch;
    const Point start{from.x, m.surfaceY, from.z};
    const Point end{to.x, m.surfaceY, to.z};

    Point startPos{};
    const dtPolyRef startRef = Snap(query, filter, start, m.snap, high, startPos);
    if (!startRef) return false;

    // An end away from the water still gets a path: toward the water nearest it.
    Point endPos{};
    dtPolyRef endRef = Snap(query, filter, end, m.snap, high, endPos);
    bool partial = endRef == 0;
    for (float reach = m.snap * kWiden; !endRef; reach *= kWiden) {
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
    const bool clear = !partial && dtStatusSucceed(status) && hit == FLT_MAX && count > 0 &&
                       !dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    if (!clear) {
        status = query.findPath(startRef, endRef, startPos.data(), endPos.data(), &filter,
                                polys.data(), &count, kMaxPolys);
        if (dtStatusFailed(status) || count == 0) return false;
    }
    if (dtStatusDetail(status, DT_PARTIAL_RESULT)) {
        // The search stops at the polygon whose entry came nearest the end; the nearest point
        // of all the water it reached is the better place to stop.
        partial = true;
        Point nearest{};
        const dtPolyRef best = NearestReached(query, end, nearest);
        if (best && best != polys[static_cast<std::size_t>(count - 1)]) {
            status = query.findPath(startRef, best, startPos.data(), nearest.data(), &filter,
                                    polys.data(), &count, kMaxPolys);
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

}  // namespace dm
