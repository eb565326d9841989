// A level's coast tiles are built only as routes look at them. Every route over the mesh as far
// as it is built must be the one the whole mesh gives: across the sea, into the harbour, to
// points on land, and from where no water is near.

#include <gtest/gtest.h>

#include <vector>

#include "LevelFixture.h"
#include "nav/NavMeshPath.h"
#include "nav/NavMeshSurface.h"

namespace dm::app {
namespace {

// From every point of a coarse grid over the level's sea to a few far-apart ends: routes that
// cross the whole sea, end in the basin or on land, or start where no water is near. The tiles
// they have built join the mesh as it stands; after every row of starts it must be linked as a
// mesh of the same tiles put together afresh.
std::vector<NavMeshPath> Routes(NavMeshSurface& surface) {
    const NavMeshBuildSettings& s = surface.settings;
    auto at = [&](float u, float v) {
        const Vec2 p = s.areaCenter + s.areaSize * (Vec2(u, v) - 0.5f);
        return Vec3(p.x, 0, p.y);
    };
    const std::vector<Vec3> ends{at(0.5f, 0.45f), at(0.5f, 0.1f), at(0.85f, 0.8f), at(0.2f, 0.55f),
                                 at(0.5f, 0.5f)};
    std::vector<NavMeshPath> routes;
    for (float u = 0.05f; u < 1; u += 0.15f) {
        for (float v = 0.05f; v < 1; v += 0.15f) {
            for (const Vec3& to : ends) {
                NavMeshPath path;
                surface.CalculatePath(at(u, v), to, kNavAllAreas, path);
                routes.push_back(path);
            }
        }
        EXPECT_TRUE(surface.LinkedAsAfresh()) << "after the starts at u = " << u;
    }
    return routes;
}

class WaitingTiles : public testing::TestWithParam<int> {};

TEST_P(WaitingTiles, RoutesAreTheWholeMeshsWhateverIsBuiltYet) {
    const int level = GetParam();
    LevelOptions o;
    o.level = level;
    o.scene = IsTerrainLevel(level) ? content::kTerrainSceneA : content::kSeaScene;
    SeaLevel play(o);
    NavMeshSurface* surface = NavMeshSurface::Of(play.world);
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(surface->hasNavMesh());
    const int waiting = surface->waitingTileCount();
    EXPECT_GT(waiting, 0) << "the level's own routes built every tile";

    const std::vector<NavMeshPath> asBuilt = Routes(*surface);
    EXPECT_LT(surface->waitingTileCount(), waiting);
    surface->BuildAllTiles();
    ASSERT_EQ(surface->waitingTileCount(), 0);
    const std::vector<NavMeshPath> whole = Routes(*surface);

    ASSERT_EQ(asBuilt.size(), whole.size());
    int found = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(asBuilt[i].status, whole[i].status) << "route " << i;
        EXPECT_EQ(asBuilt[i].corners, whole[i].corners) << "route " << i;
        found += whole[i].corners.empty() ? 0 : 1;
    }
    EXPECT_GT(found, static_cast<int>(whole.size()) / 4);
}

// Two harbours, and a terrain channel.
INSTANTIATE_TEST_SUITE_P(Levels, WaitingTiles, testing::Values(34, 58, 8));

}  // namespace
}  // namespace dm::app
