// The island as the content builds it: land the ships ground on, with its four marks wired to
// the generator and dark until the first night.

#include <gtest/gtest.h>

#include "content/IslandTemplate.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/levelgen/ProcIsland.h"
#include "math/Mesh.h"
#include "physics/MeshCollider.h"
#include "physics/PhysicsWorld.h"
#include "render/Light.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "support/HeadlessWorld.h"

namespace dm::test {
namespace {

TEST(IslandTemplate, BuildsTerrainWithFourDarkMarksAndSixLandMaterials) {
    HeadlessWorld h;
    PhysicsWorld physics{h.world};
    Random::InitState(11);
    GameObject& land = h.world.Instantiate(content::IslandTemplate(), {0, 0, 0}, {1, 0, 0, 0});
    h.Frames(2);

    EXPECT_EQ(land.tag, "Terrain");
    auto* island = land.GetComponent<ProcIsland>();
    ASSERT_NE(island, nullptr);
    ASSERT_EQ(island->materials.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NE(island->materials[i], island->materials[i + 3]);
    EXPECT_EQ(land.GetComponent<MeshRenderer>()->sharedMaterial(),
              island->materials[static_cast<std::size_t>(island->matNum)]);

    // Drawn on the finer coast grid, collided with as the field's grid.
    ASSERT_GT(island->coastDetail, 1);
    const auto side = static_cast<std::size_t>(island->m_SegmentCount + 1);
    const auto drawnSide =
        static_cast<std::size_t>(island->m_SegmentCount * island->coastDetail + 1);
    EXPECT_EQ(land.GetComponent<MeshFilter>()->mesh->vertexCount(), drawnSide * drawnSide);
    EXPECT_EQ(land.GetComponent<MeshCollider>()->vertices().size(), side * side);
    // The grid's corner is sea floor, under water, whatever the noise gave the land.
    EXPECT_LT(land.GetComponent<MeshFilter>()->mesh->vertices().front().y, 0);

    ASSERT_EQ(island->markBase.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(island->flash[i]);
        EXPECT_FALSE(island->flash[i]->activeSelf());
        EXPECT_NE(island->flash[i]->GetComponentInChildren<Light>(true), nullptr);
        ASSERT_TRUE(island->markBase[i]);
        EXPECT_TRUE(island->markBase[i]->activeInHierarchy());
        // Each mark stands off the shore, clear of the land.
        const Vec3 at = island->flash[i]->transform().parent()->position();
        EXPECT_GT(glm::length(Vec2{at.x, at.z}),
                  0.5f * static_cast<float>(island->m_SegmentCount) * island->m_Width);
    }
}

}  // namespace
}  // namespace dm::test
