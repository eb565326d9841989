// Hull damage in a real level: the menu's depth tables fit the ship the level builds, at either
// detail, a dent is gone when the level is played again, and a ship that founders and breaks
// says so in the dump.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LevelFixture.h"
#include "PlayStateDump.h"
#include "game/ship/HullMeshes.h"
#include "game/ship/ShipNew.h"
#include "math/Mesh.h"
#include "physics/Collision.h"
#include "render/MeshFilter.h"
#include "support/MineBlast.h"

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

// The dump's `ship` object of this moment.
std::string ShipLineNow(const World& world) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("dockmaster-hull-" + std::to_string(getpid()) + ".jsonl");
    std::string error;
    auto dump = PlayStateDump::Open(file.string(), error);
    EXPECT_TRUE(dump) << error;
    if (!dump) return {};
    EXPECT_TRUE(dump->Finish(world, error)) << error;
    dump.reset();
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    std::filesystem::remove(file);
    const std::size_t at = line.find("\"ship\":");
    return at == std::string::npos ? line : line.substr(at, line.find('}', at) - at);
}

// A mine under the bow: the ship takes water, founders and, reared bow down as a ship going
// down by the head is, breaks in two. The stern section floats on the hull's aftmost point.
TEST(HullDamage, AShipThatFoundersAndBreaksShowsItInTheDump) {
    SeaLevel level(LevelOptions{});
    ShipNew* s = level.display().ship.get();
    ASSERT_NE(s, nullptr);
    const std::string whole = ShipLineNow(level.world);
    const std::string points = "\"floatPoints\":" + std::to_string(s->floatPos.size());
    EXPECT_NE(whole.find("\"split\":false"), std::string::npos) << whole;
    EXPECT_NE(whole.find(points), std::string::npos) << whole;

    test::SetOffMineAt(level.world, *s, {0, -2, 0.45f * s->targetLenght});
    for (int i = 0; i < 120 && !s->IsLost(); ++i)
        level.GameSeconds(0.5f);
    ASSERT_TRUE(s->IsLost());
    const Quat heading =
        glm::angleAxis(glm::radians(s->transform().eulerAngles().y), Vec3{0, 1, 0});
    Vec3 at = s->transform().position();
    at.y = 0;
    s->transform().SetPositionAndRotation(
        at, heading * glm::angleAxis(glm::radians(40.f), Vec3{1, 0, 0}));
    level.Frames(3);
    ASSERT_TRUE(s->IsSplit());

    const std::string broken = ShipLineNow(level.world);
    EXPECT_NE(broken.find("\"split\":true"), std::string::npos) << broken;
    EXPECT_NE(broken.find(points), std::string::npos)
        << "the hull's aftmost point went to the stern section: " << broken;
    EXPECT_GT(s->DentedVertices(), 0u);
}

}  // namespace
}  // namespace dm::app
