#pragma once
// A small sea (2 km square, 4 x 4 tiles) with a headless world, and what the tests check paths
// with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "nav/NavMeshSurface.h"
#include "physics/BoxCollider.h"
#include "physics/MeshCollider.h"
#include "support/HeadlessWorld.h"

namespace dm::test {

// Blocked water, as seen from above.
using Footprint = std::function<bool(float x, float z)>;

inline Footprint Rect(float cx, float cz, float halfX, float halfZ) {
    return [=](float x, float z) { return std::abs(x - cx) < halfX && std::abs(z - cz) < halfZ; };
}
inline Footprint Disc(float cx, float cz, float r) {
    return [=](float x, float z) { return (x - cx) * (x - cx) + (z - cz) * (z - cz) < r * r; };
}

// The footprint grown by `r` (sampled in eight directions).
inline Footprint Grown(Footprint f, float r) {
    return [f = std::move(f), r](float x, float z) {
        for (int i = 0; i < 8; ++i) {
            const float a = kPi / 4 * static_cast<float>(i);
            if (f(x + r * std::cos(a), z + r * std::sin(a))) return true;
        }
        return f(x, z);
    };
}

// An island as an open cone surface (no base), the way terrain meshes come: apex `top` up,
// rim `radius` out at 40 m below the water, in `sides` facets. The default is 100 m wide at
// sea level.
inline void Cone(GameObject& o, int sides = 24, float radius = 150, float top = 80) {
    std::vector<Vec3> v{{0, top, 0}};
    std::vector<std::uint32_t> idx;
    for (int i = 0; i < sides; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
        v.emplace_back(radius * std::sin(a), -40, radius * std::cos(a));
        idx.insert(idx.end(), {0, 1 + static_cast<std::uint32_t>(i),
                               1 + static_cast<std::uint32_t>((i + 1) % sides)});
    }
    o.AddComponent<MeshCollider>(std::move(v), std::move(idx));
}

// Public: table cases build their scenes through it.
class NavTest : public ::testing::Test {
public:
    static constexpr float kRadius = 15;
    // Either side of the middle, straight across it: what the obstacles stand in the way of.
    const Vec3 kWest{-500, 0, 0};
    const Vec3 kEast{500, 0, 0};

    HeadlessWorld h;
    NavMeshSurface nav{h.world, SmallSea()};

    static NavMeshBuildSettings SmallSea() {
        NavMeshBuildSettings s;
        s.areaSize = {2000, 2000};
        s.agentRadius = kRadius;
        s.tileSize = 50;  // 500 m tiles: paths across the middle cross tile seams
        return s;
    }

    World& world() { return h.world; }
    GameObject& Object(const std::string& name, const Vec3& position = {0, 0, 0}) {
        GameObject& o = h.world.CreateObject(name);
        o.transform().localPosition = position;
        return o;
    }
    // A box island 200 m square standing from the sea bed to 20 m above the water.
    GameObject& BoxIsland(const std::string& name = "island", const Vec3& at = {0, 0, 0}) {
        GameObject& o = Object(name, at);
        o.AddComponent<BoxCollider>(Vec3(200, 60, 200), Vec3(0, -10, 0));
        return o;
    }

    NavMeshPath Path(const Vec3& from, const Vec3& to, int mask = kNavAllAreas) {
        NavMeshPath p;
        nav.CalculatePath(from, to, mask, p);
        return p;
    }
};

// The first point on the path's segments (sampled every metre) inside `blocked`, if any.
inline std::string Crossing(const NavMeshPath& p, const Footprint& blocked) {
    for (std::size_t i = 0; i + 1 < p.corners.size(); ++i) {
        const Vec3 a = p.corners[i], b = p.corners[i + 1];
        const int steps = std::max(1, static_cast<int>(glm::length(b - a)));
        for (int s = 0; s <= steps; ++s) {
            const Vec3 q = a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps));
            if (blocked(q.x, q.z)) {
                return "segment " + std::to_string(i) + " crosses at (" + std::to_string(q.x) +
                       ", " + std::to_string(q.z) + ")";
            }
        }
    }
    return {};
}

inline float Flat(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace dm::test
