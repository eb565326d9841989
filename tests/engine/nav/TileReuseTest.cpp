#include <functional>
#include <ostream>
#include <vector>

#include "NavFixture.h"
#include "nav/NavMeshModifierVolume.h"
#include "nav/NavMeshObstacle.h"
#include "physics/CapsuleCollider.h"
#include "physics/MeshCollider.h"

namespace dm::test {
namespace {

// Tiles kept from an earlier build must give the mesh a build from nothing gives: the same
// bytes in every tile and the same answer to every query. So must a mesh whose coast tiles are
// built only as the queries look at them.

// Corners and status of paths between points spread over the sea, the test's "answers".
std::vector<NavMeshPath> Answers(NavMeshSurface& surface) {
    std::vector<NavMeshPath> answers;
    for (float x = -900; x <= 900; x += 450) {
        for (float z = -900; z <= 900; z += 450) {
            NavMeshPath p;
            surface.CalculatePath({x, 0, z}, {-x * 0.7f, 0, 850 - z * 0.3f}, kNavAllAreas, p);
            answers.push_back(p);
        }
    }
    return answers;
}

void ExpectSameAnswers(const std::vector<NavMeshPath>& a, const std::vector<NavMeshPath>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].status, b[i].status) << "query " << i;
        EXPECT_EQ(a[i].corners, b[i].corners) << "query " << i;
    }
}

enum class Reuse { All, Some, None };

struct Change {
    const char* name;
    std::function<void(NavTest&)> apply;
    Reuse reuse;  // a change leaves the tiles it does not reach as they were
    friend void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }
};

class TileReuse : public NavTest, public ::testing::WithParamInterface<Change> {};

TEST_P(TileReuse, ABuildFromKeptTilesEqualsAFreshBuild) {
    BoxIsland("island", {-300, 0, 300});
    Object("buoy", {400, 0, -400}).AddComponent<NavMeshObstacle>(60.f);
    ASSERT_TRUE(nav.BuildNavMesh());
    EXPECT_EQ(nav.reusedTileCount(), 0);
    nav.BuildAllTiles();  // all kept

    GetParam().apply(*this);
    ASSERT_TRUE(nav.BuildNavMesh());
    nav.BuildAllTiles();
    const int tiles = nav.tileCount();
    switch (GetParam().reuse) {
        case Reuse::All:
            EXPECT_EQ(nav.reusedTileCount(), 16);
            break;  // the 4 x 4 tiles
        case Reuse::Some:
            EXPECT_GT(nav.reusedTileCount(), 0);
            EXPECT_LT(nav.reusedTileCount(), 16);
            break;
        case Reuse::None:
            EXPECT_EQ(nav.reusedTileCount(), 0);
            break;
    }
    const std::uint64_t kept = nav.fingerprint();
    const std::vector<NavMeshPath> keptAnswers = Answers(nav);

    NavMeshSurface fresh(world(), nav.settings);  // nothing kept yet
    ASSERT_TRUE(fresh.BuildNavMesh());
    EXPECT_EQ(fresh.reusedTileCount(), 0);
    EXPECT_GT(fresh.waitingTileCount(), 0);  // the island's and the buoy's
    ExpectSameAnswers(Answers(fresh), keptAnswers);
    fresh.BuildAllTiles();
    EXPECT_EQ(fresh.waitingTileCount(), 0);
    EXPECT_EQ(fresh.tileCount(), tiles);
    EXPECT_EQ(fresh.polygonCount(), nav.polygonCount());
    EXPECT_EQ(fresh.fingerprint(), kept);
}

INSTANTIATE_TEST_SUITE_P(
    Nav, TileReuse,
    ::testing::Values(
        Change{"NothingChanged", [](NavTest&) {}, Reuse::All},
        Change{"IslandMoved",
               [](NavTest& t) {
                   t.world().Find("island")->transform().localPosition = {-300, 0, -300};
               },
               Reuse::Some},
        Change{"ObstacleSwitchedOff", [](NavTest& t) { t.world().Find("buoy")->SetActive(false); },
               Reuse::Some},
        Change{"AreaMarked",
               [](NavTest& t) {
                   t.Object("shallows", {300, 0, 300})
                       .AddComponent<NavMeshModifierVolume>(Vec3{150, 50, 150}, 3);
               },
               Reuse::Some},
        Change{"WiderShips", [](NavTest& t) { t.nav.settings.agentRadius = 25; }, Reuse::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, NoMeshNoFingerprint) {
    EXPECT_EQ(nav.fingerprint(), 0u);
    ASSERT_TRUE(nav.BuildNavMesh());
    EXPECT_NE(nav.fingerprint(), 0u);
    nav.Clear();
    EXPECT_EQ(nav.fingerprint(), 0u);
}

// A tile is found by what it reads, wherever the builds came from: after another layout,
// the first one's tiles are still there to take.
TEST_F(NavTest, ALayoutBuiltBeforeIsTakenBackAfterAnother) {
    GameObject& island = BoxIsland();
    ASSERT_TRUE(nav.BuildNavMesh());
    nav.BuildAllTiles();
    const std::uint64_t first = nav.fingerprint();
    island.SetActive(false);
    ASSERT_TRUE(nav.BuildNavMesh());
    EXPECT_NE(nav.fingerprint(), first);
    island.SetActive(true);
    ASSERT_TRUE(nav.BuildNavMesh());
    EXPECT_EQ(nav.reusedTileCount(), 16);
    EXPECT_EQ(nav.fingerprint(), first);
}

// A hill of many facets is shared out by tile, and the shares are kept for the next build: one
// moved in between must be shared out where it now lies.
TEST_F(NavTest, AHillMovedBetweenBuildsIsSharedOutWhereItNowLies) {
    GameObject& hill = Object("hill", {-300, 0, 300});
    Cone(hill, 300, 180, 60);
    auto whole = [](NavMeshSurface& s) {
        EXPECT_TRUE(s.BuildNavMesh());
        s.BuildAllTiles();
        return s.fingerprint();
    };
    const std::uint64_t there = whole(nav);
    hill.transform().localPosition = {300, 0, -300};
    const std::uint64_t moved = whole(nav);
    EXPECT_NE(moved, there);
    NavMeshSurface fresh(world(), nav.settings);
    EXPECT_EQ(whole(fresh), moved);
    hill.transform().localPosition = {-300, 0, 300};
    EXPECT_EQ(whole(nav), there);
}

// A rock bank is a capsule of many facets, kept from one build to the next as long as it stays
// as it was: moved, turned or grown, it is made again, and the mesh is the one a fresh build
// gives.
TEST_F(NavTest, ABankChangedBetweenBuildsIsMadeAgain) {
    GameObject& bank = Object("bank", {-200, 0, 250});
    auto& capsule = bank.AddComponent<CapsuleCollider>(1.f, 2.f, CapsuleCollider::Direction::Z);
    bank.transform().localScale = {10, 10, 80};
    auto whole = [](NavMeshSurface& s) {
        EXPECT_TRUE(s.BuildNavMesh());
        s.BuildAllTiles();
        return s.fingerprint();
    };
    const std::vector<std::function<void()>> changes{
        [&] {
            bank.transform().localPosition = {250, 0, -150};
        },
        [&] {
            bank.transform().SetEulerAngles({0, 40, 0});
        },
        [&] {
            bank.transform().localScale = {10, 10, 120};
        },
        [&] { capsule.SetDirection(CapsuleCollider::Direction::X); },
    };
    std::uint64_t before = whole(nav);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        const std::uint64_t now = whole(nav);
        EXPECT_NE(now, before) << "change " << i;
        NavMeshSurface fresh(world(), nav.settings);
        EXPECT_EQ(whole(fresh), now) << "change " << i;
        before = now;
    }
}

}  // namespace
}  // namespace dm::test
