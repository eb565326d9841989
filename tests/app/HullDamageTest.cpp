// Hull damage in a real level: the menu's depth tables fit the ship the level builds, at either
// detail, and a dent is gone when the level is played again.

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "game/ship/HullMeshes.h"
#include "game/ship/ShipNew.h"
#include "math/Mesh.h"
#include "render/MeshFilter.h"

namespace dm::app {
namespace {

std::vector<std::vector<Vec3>> ModelVertices(const GameObject& model) {
    std::vector<std::vector<Vec3>> all;
    for (const MeshFilter* f : MeshPartsOf(model))
        all.push_back(f->mesh->vertices());
    return all;
}

TEST(HullDamage, ALevelPlayedAgainAfterADentStartsWithAWholeHull) {
    for (int quality : {0, 2}) {
        LevelOptions o;
        o.quality = quality;
        SeaLevel level(o);
        ShipNew* first = level.display().ship.get();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->zCheck)
            << "the menu's table fits the model the ship shows, quality " << quality;
        const auto whole = ModelVertices(*first->shipMesh);
        first->point = first->transform().TransformPoint({0, 0, -0.5f * first->targetLenght});
        first->velocity = {0, 0, 3};
        first->DeformMeshParts(first->collisionMeshParts, first->HasDepthTable());
        ASSERT_GT(first->DentedVertices(), 0u);
        EXPECT_NE(ModelVertices(*first->shipMesh), whole);

        level.world.LoadSceneNow(content::kSeaScene);
        level.Frames(2);
        ShipNew* again = level.display().ship.get();
        ASSERT_NE(again, nullptr);
        ASSERT_NE(again, first);
        EXPECT_EQ(again->DentedVertices(), 0u);
        EXPECT_EQ(ModelVertices(*again->shipMesh), whole) << "quality " << quality;
    }
}

}  // namespace
}  // namespace dm::app
