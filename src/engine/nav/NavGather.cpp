// What a build takes from the scene: static colliders turned into world-space triangles,
// obstacles cut down to discs on the water, area boxes down to their footprints.

#include <algorithm>
#include <array>
#include <cmath>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "nav/NavBuild.h"
#include "nav/NavMeshModifierVolume.h"
#include "nav/NavMeshObstacle.h"
#include "nav/NavMeshSurface.h"
#include "nav/NavTileCache.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/MeshCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

namespace dm::nav_detail {

namespace {

// Tessellation of round shapes; the facets are pushed out so the shape is never undersized.
constexpr int kSegments = 16;
constexpr int kRings = 8;  // even: the capsule splits at the middle ring

float MaxAbs(const Vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

void Push(Solid& s, const Vec3& p) {
    s.verts.insert(s.verts.end(), {p.x, p.y, p.z});
}

void Finish(Solid& s) {
    s.min = Vec3(s.verts[0], s.verts[1], s.verts[2]);
    s.max = s.min;
    for (std::size_t i = 0; i < s.verts.size(); i += 3) {
        const Vec3 p(s.verts[i], s.verts[i + 1], s.verts[i + 2]);
        s.min = glm::min(s.min, p);
        s.max = glm::max(s.max, p);
    }
}

// A box whose edges along its own y stand plumb, with level top and bottom faces: a quay, a
// breakwater, a sandbox block. Corner i has bit 1 for +x, 2 for +y and 4 for +z.
void MarkUpright(Solid& s) {
    auto corner = [&s](int i) {
        return Vec3(s.verts[3 * i], s.verts[3 * i + 1], s.verts[3 * i + 2]);
    };
    constexpr int kBottom[4] = {0, 1, 5, 4};  // round the footprint
    const float yLow = corner(0).y, yHigh = corner(2).y;
    const float tolerance = 1e-4f * std::max(1.f, MaxAbs(corner(0)) + MaxAbs(corner(7)));
    for (int i : kBottom) {
        const Vec3 low = corner(i), high = corner(i | 2);
        if (std::abs(low.x - high.x) > tolerance || std::abs(low.z - high.z) > tolerance ||
            std::abs(low.y - yLow) > tolerance || std::abs(high.y - yHigh) > tolerance)
            return;
    }
    for (int i : kBottom)
        s.upright.emplace_back(corner(i).x, corner(i).z);
}

Solid BoxSolid(const Transform& t, const Vec3& center, const Vec3& size) {
    Solid s;
    const Vec3 h = glm::abs(size) * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        Push(s, t.TransformPoint(center + corner));
    }
    // Winding does not matter to the rasterizer: only which cells each face covers.
    s.tris = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
              2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    MarkUpright(s);
    return s;
}

// A capsule along local y of `halfStraight` between the cap centres (0: a sphere), placed by
// `place`.
template <class Place>
Solid RoundSolid(float radius, float halfStraight, Place place) {
    Solid s;
    const float grow = 1 / (std::cos(kPi / kSegments) * std::cos(kPi / kRings));
    const float r = radius * grow;
    int rings = 0;
    for (int i = 0; i <= kRings; ++i) {
        const float polar = kPi * static_cast<float>(i) / kRings;
        // The middle ring twice: once for each cap.
        for (int copy = 0; copy < (i == kRings / 2 ? 2 : 1); ++copy) {
            const float shift =
                (i < kRings / 2 || (i == kRings / 2 && copy == 0)) ? halfStraight : -halfStraight;
            for (int j = 0; j < kSegments; ++j) {
                const float a = 2 * kPi * static_cast<float>(j) / kSegments;
                const Vec3 local(r * std::sin(polar) * std::cos(a), r * std::cos(polar) + shift,
                                 r * std::sin(polar) * std::sin(a));
                Push(s, place(local));
            }
            ++rings;
        }
    }
    for (int ring = 0; ring + 1 < rings; ++ring) {
        for (int j = 0; j < kSegments; ++j) {
            const int a = ring * kSegments + j, b = ring * kSegments + (j + 1) % kSegments;
            const int c = a + kSegments, d = b + kSegments;
            s.tris.insert(s.tris.end(), {a, c, d, a, d, b});
        }
    }
    return s;
}

bool MeshSolid(const Transform& t, const MeshCollider& m, Solid& s) {
    const auto& vertices = m.vertices();
    const auto& indices = m.indices();
    if (vertices.empty() || indices.size() < 3) return false;
    for (std::uint32_t i : indices) {
        if (i >= vertices.size()) return false;
    }
    const Mat4 toWorld = t.localToWorldMatrix();
    s.verts.reserve(vertices.size() * 3);
    for (const Vec3& v : vertices)
        Push(s, Vec3(toWorld * Vec4(v, 1)));
    s.tris.assign(indices.begin(),
                  indices.begin() + static_cast<std::ptrdiff_t>(indices.size() / 3 * 3));
    // A static mesh collides as its triangles: islands and sea beds are open surfaces, land
    // below them. A convex one collides as a closed hull.
    s.fillDown = !m.convex();
    return true;
}

// A sphere or capsule as the build sees it: in the world, sized as the physics sizes it.
struct Round {
    float radius = 0, halfStraight = 0;  // half the length between the cap centres
    Vec3 center{0};
    Quat rotation{1, 0, 0, 0};
    int axis = 1;         // the capsule's, in its own frame
    bool sphere = false;  // placed by its centre alone
};

bool RoundOf(const Collider& collider, Round& out) {
    const Transform& t = collider.transform();
    const Vec3 scale = t.lossyScale();
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        out.radius = std::abs(sphere->radius()) * MaxAbs(scale);
        out.center = t.TransformPoint(sphere->center());
        out.sphere = true;
        return true;
    }
    const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider);
    if (!capsule) return false;
    // Radius by the larger cross axis scale.
    const int axis = static_cast<int>(capsule->direction());
    const float across = std::max(std::abs(scale[(axis + 1) % 3]), std::abs(scale[(axis + 2) % 3]));
    out.radius = std::abs(capsule->radius()) * across;
    out.halfStraight =
        std::max(std::abs(capsule->height() * scale[axis]) - 2 * out.radius, 0.f) * 0.5f;
    out.center = t.TransformPoint(capsule->center());
    out.rotation = t.rotation();
    out.axis = axis;
    return true;
}

// What a round shape's triangles are made from, as a key.
std::vector<float> Recipe(const Round& r) {
    return {r.radius,
            r.halfStraight,
            r.center.x,
            r.center.y,
            r.center.z,
            r.rotation.w,
            r.rotation.x,
            r.rotation.y,
            r.rotation.z,
            static_cast<float>(r.axis),
            r.sphere ? 1.f : 0.f};
}

Solid ToSolid(const Round& round) {
    const int axis = round.axis;
    // Local y onto the capsule's axis.
    auto toAxis = [axis](const Vec3& p) {
        if (axis == 0) return Vec3(p.y, p.x, p.z);
        if (axis == 2) return Vec3(p.x, p.z, p.y);
        return p;
    };
    Solid s = round.sphere
                  ? RoundSolid(round.radius, 0, [&](const Vec3& p) { return round.center + p; })
                  : RoundSolid(round.radius, round.halfStraight, [&](const Vec3& p) {
                        return round.center + round.rotation * toAxis(p);
                    });
    Finish(s);
    return s;
}

// The collider as triangles, or false when it has no shape to give.
bool ToSolid(const Collider& collider, Solid& s) {
    const Transform& t = collider.transform();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        s = BoxSolid(t, box->center(), box->size());
    } else if (Round round; RoundOf(collider, round)) {
        s = ToSolid(round);
        return true;
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        if (!MeshSolid(t, *mesh, s)) return false;
    } else {
        return false;
    }
    Finish(s);
    return true;
}

bool IsStatic(const Collider& collider) {
    if (!collider.isActiveAndEnabled() || collider.isTrigger()) return false;
    const Rigidbody* body = collider.attachedRigidbody();
    return !body || body->isKinematic();
}

// The convex hull of points in the x-z plane (monotone chain), as Recast's x, y, z corners.
std::vector<float> Footprint(std::vector<Vec2> p) {
    std::sort(p.begin(), p.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vec2> hull(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0)
            --k;
        hull[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0)
            --k;
        hull[k++] = p[i - 1];
    }
    hull.resize(k > 1 ? k - 1 : k);
    std::vector<float> out;
    for (const Vec2& h : hull)
        out.insert(out.end(), {h.x, 0.f, h.y});
    return out;
}

}  // namespace

SceneInput Gather(const World& world, const Config& c, TileCache* kept) {
    SceneInput in;
    const TileKey grid = KeyOf(c);
    for (const Collider* collider : world.FindObjectsOfType<Collider>()) {
        if (!IsStatic(*collider)) continue;
        // A round shape kept from an earlier build over this grid is taken as it was: made
        // of many facets, the same again wherever it stands still.
        TileKey recipe;
        Round round;
        const bool isRound = kept && RoundOf(*collider, round);
        if (isRound) recipe = Join(KeyOf(Recipe(round)), grid);
        if (const Solid* found = isRound ? kept->FindSolid(recipe) : nullptr) {
            if (found->max.y >= c.keelY && found->min.y <= c.topY) in.solids.push_back(*found);
            continue;
        }
        Solid s;
        if (isRound) {
            s = ToSolid(round);
        } else if (!ToSolid(*collider, s)) {
            continue;
        }
        if (s.max.y < c.keelY || s.min.y > c.topY) continue;  // under the keel or overhead
        s.key = KeyOf(s);
        const TileKey shares = Join(s.key, grid);
        if (const TileShares* found = kept ? kept->FindShares(shares) : nullptr) {
            s.trisByTile = *found;
        } else {
            ShareOutByTile(c, s);
            if (kept && !s.trisByTile.empty()) kept->KeepShares(shares, s.trisByTile);
        }
        if (isRound) kept->KeepSolid(recipe, s);
        in.solids.push_back(std::move(s));
    }
    for (const NavMeshObstacle* o : world.FindObjectsOfType<NavMeshObstacle>()) {
        if (!o->isActiveAndEnabled()) continue;
        const Transform& t = o->transform();
        const Vec3 center = t.TransformPoint(o->center);
        const float r = std::abs(o->radius) * MaxAbs(t.lossyScale());
        // The widest cut of the sphere within the water column.
        const float off = center.y - std::clamp(center.y, c.keelY, c.topY);
        if (std::abs(off) >= r) continue;
        in.keepOuts.push_back({{center.x, center.z}, std::sqrt(r * r - off * off)});
    }
    for (const NavMeshModifierVolume* v : world.FindObjectsOfType<NavMeshModifierVolume>()) {
        if (!v->isActiveAndEnabled() || v->area < 0 || v->area >= kNavAreaCount) continue;
        const Transform& t = v->transform();
        const Vec3 h = glm::abs(v->size) * 0.5f;
        std::vector<Vec2> corners;
        float lo = INFINITY, hi = -INFINITY;
        for (int i = 0; i < 8; ++i) {
            const Vec3 p = t.TransformPoint(
                v->center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
            corners.emplace_back(p.x, p.z);
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
        if (hi < c.keelY || lo > c.topY) continue;
        AreaVolume a;
        a.footprint = Footprint(std::move(corners));
        if (a.footprint.size() < 9) continue;  // flat as seen from above
        a.min = a.max = Vec2(a.footprint[0], a.footprint[2]);
        for (std::size_t i = 0; i < a.footprint.size(); i += 3) {
            a.min = glm::min(a.min, Vec2(a.footprint[i], a.footprint[i + 2]));
            a.max = glm::max(a.max, Vec2(a.footprint[i], a.footprint[i + 2]));
        }
        a.area = v->area;
        in.volumes.push_back(std::move(a));
    }
    std::vector<Vec2> lows, highs;
    for (const Solid& s : in.solids) {
        lows.emplace_back(s.min.x, s.min.z);
        highs.emplace_back(s.max.x, s.max.z);
    }
    in.solidsNear = SortByTile(c, lows, highs);
    lows.clear();
    highs.clear();
    for (const KeepOut& k : in.keepOuts) {
        lows.push_back(k.center - Vec2(k.radius));
        highs.push_back(k.center + Vec2(k.radius));
    }
    in.keepOutsNear = SortByTile(c, lows, highs);
    return in;
}

}  // namespace dm::nav_detail
