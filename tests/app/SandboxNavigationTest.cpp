// A sandbox chart as large as a record may hold — kilometre-long blocks lying over each other,
// moored ships among them — still gives a navigation mesh that keeps every ship out of the
// blocks and finds the water between them, and a mesh taken from kept tiles is the one a fresh
// build gives.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "game/state/SaveSand.h"
#include "nav/NavMeshPath.h"
#include "nav/NavMeshSurface.h"
#include "physics/BoxCollider.h"
#include "store/Json.h"

namespace dm::app {
namespace {

// Two rows of blocks 1.2 to 2 km long, turned every way and lying over each other, with a
// lane of open water between the rows, and moored ships along the lane's edges.
SaveSand KilometreBlocks() {
    SaveSand chart = SaveSand::NewChart();
    for (std::size_t i = 0; i < SaveSand::kMaxBlocks; ++i) {
        const auto k = static_cast<std::int32_t>(i);
        const std::int32_t row = k % 2 == 0 ? 1 : -1;
        chart.blocks.insert(chart.blocks.end(),
                            {(k / 2) * 60 - 1500, row * (1100 + (k * 53) % 300), 60 + (k * 17) % 41,
                             30 + (k * 29) % 21, (k * 37) % 360});
    }
    for (std::size_t i = 0; i < SaveSand::kMaxShips; ++i) {
        const auto k = static_cast<std::int32_t>(i);
        chart.ships.insert(chart.ships.end(), {(k / 2) * 120 - 1500, k % 2 == 0 ? 400 : -400, 90,
                                               k % 4, SaveSand::kStatic});
    }
    chart.shipValues = {-2200, 0, 90};
    return chart;
}

struct Footprint {
    const Transform* transform;
    Vec3 center, half;
    bool Holds(const Vec3& p, float margin) const {
        const Vec3 local = transform->InverseTransformPoint({p.x, center.y, p.z}) - center;
        const Vec3 scale = transform->lossyScale();
        return std::abs(local.x) * std::abs(scale.x) < half.x * std::abs(scale.x) - margin &&
               std::abs(local.z) * std::abs(scale.z) < half.z * std::abs(scale.z) - margin;
    }
};

std::vector<Footprint> Blocks(const World& world) {
    std::vector<Footprint> out;
    for (const BoxCollider* c : world.FindObjectsOfType<BoxCollider>()) {
        if (c->gameObject().name != "SandBlock") continue;
        out.push_back({&c->transform(), c->center(), glm::abs(c->size()) * 0.5f});
    }
    return out;
}

TEST(SandboxNavigation, KilometreBlocksAtTheRecordsBoundKeepShipsOutAndLeaveTheLaneOpen) {
    const std::string chart = ToJson(KilometreBlocks());
    SeaLevel s({.traffic = 0, .sandbox = true, .chart = chart.c_str()});
    s.Frames(3);  // the moored ships settle, then the level charts them
    NavMeshSurface* surface = NavMeshSurface::Of(s.world);
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(surface->hasNavMesh());
    const std::vector<Footprint> blocks = Blocks(s.world);
    ASSERT_EQ(blocks.size(), SaveSand::kMaxBlocks);

    // Along the lane from west to east: the path never enters a block.
    NavMeshPath path;
    ASSERT_TRUE(surface->CalculatePath({-4000, 0, 0}, {4000, 0, 0}, kNavAllAreas, path));
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_NEAR(path.corners.back().x, 4000, 1);
    for (std::size_t i = 0; i + 1 < path.corners.size(); ++i) {
        for (int step = 0; step <= 20; ++step) {
            const Vec3 p = glm::mix(path.corners[i], path.corners[i + 1], step / 20.f);
            for (const Footprint& b : blocks)
                ASSERT_FALSE(b.Holds(p, 0)) << p.x << ", " << p.z;
        }
    }
    // The heart of each block is no water: a path there stops short, outside the block.
    for (const Footprint& b : blocks) {
        const Vec3 heart = b.transform->TransformPoint(b.center);
        surface->CalculatePath({-4000, 0, 0}, {heart.x, 0, heart.z}, kNavAllAreas, path);
        if (path.corners.empty()) continue;  // walled in by its neighbours
        for (const Footprint& other : blocks)
            EXPECT_FALSE(other.Holds(path.corners.back(), 0));
    }

    // Taken from the kept tiles, and built afresh: the same mesh (the scene as it stands now,
    // the moored ships having floated on since the level's own build).
    ASSERT_TRUE(surface->BuildNavMesh());
    surface->BuildAllTiles();
    const std::uint64_t built = surface->fingerprint();
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(surface->waitingTileCount(), 0);
    // Every tile of the grid, those with no water in them too.
    const NavMeshBuildSettings& grid = surface->settings;
    const float tileWorld = static_cast<float>(grid.tileSize) * grid.cellSize;
    EXPECT_EQ(surface->reusedTileCount(), static_cast<int>(std::ceil(grid.areaSize.x / tileWorld) *
                                                           std::ceil(grid.areaSize.y / tileWorld)));
    EXPECT_EQ(surface->fingerprint(), built);
    surface->ForgetKeptTiles();
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(surface->reusedTileCount(), 0);
    surface->BuildAllTiles();
    EXPECT_EQ(surface->fingerprint(), built);
}

}  // namespace
}  // namespace dm::app
