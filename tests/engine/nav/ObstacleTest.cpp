#include "NavFixture.h"
#include "nav/NavMeshObstacle.h"

namespace dm::test {
namespace {

// A keep-out sphere counts for the builds it is active at, and only those.
TEST_F(NavTest, ObstacleCountsOnlyWhileActiveAtTheBuild) {
    GameObject& buoy = Object("keep-out", {0, 0, 0});
    NavMeshObstacle& keepOut = buoy.AddComponent<NavMeshObstacle>(100.f);

    ASSERT_TRUE(nav.BuildNavMesh());
    NavMeshPath p = Path(kWest, kEast);
    EXPECT_EQ(p.status, NavMeshPathStatus::Complete);
    EXPECT_GT(p.corners.size(), 2u);
    EXPECT_EQ(Crossing(p, Grown(Disc(0, 0, 100), kRadius)), "");

    // Switched off after the build: the mesh keeps it until the next build.
    buoy.SetActive(false);
    EXPECT_GT(Path(kWest, kEast).corners.size(), 2u);
    ASSERT_TRUE(nav.BuildNavMesh());
    EXPECT_EQ(Path(kWest, kEast).corners.size(), 2u);

    buoy.SetActive(true);
    keepOut.SetEnabled(false);
    ASSERT_TRUE(nav.BuildNavMesh());
    EXPECT_EQ(Path(kWest, kEast).corners.size(), 2u);
}

// Only the part of the sphere inside the water column carves: one deep below it leaves the
// water open, one centred on the keel carves its full width.
TEST_F(NavTest, ObstacleCarvesItsCutThroughTheWaterColumn) {
    Object("deep", {0, -300, 0}).AddComponent<NavMeshObstacle>(100.f);
    Object("wreck", {0, -8, 400}).AddComponent<NavMeshObstacle>(100.f);
    ASSERT_TRUE(nav.BuildNavMesh());

    EXPECT_EQ(Path(kWest, kEast).corners.size(), 2u);
    const NavMeshPath round = Path({-500, 0, 400}, {500, 0, 400});
    EXPECT_GT(round.corners.size(), 2u);
    EXPECT_EQ(Crossing(round, Grown(Disc(0, 400, 100), kRadius)), "");
}

}  // namespace
}  // namespace dm::test
