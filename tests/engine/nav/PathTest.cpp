#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "NavFixture.h"
#include "physics/CapsuleCollider.h"
#include "physics/MeshCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

namespace dm::test {
namespace {

// The same island stepped: a shore from 40 m under the water to 2 m above it 100 m out, and
// a hill from there to the top. The hill is all above the water: only which columns it covers
// counts, not how high it is in each.
void SteppedCone(GameObject& o) {
    std::vector<Vec3> v{{0, 80, 0}};
    std::vector<std::uint32_t> idx;
    constexpr std::uint32_t kSides = 24;
    for (std::uint32_t i = 0; i < kSides; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kSides;
        v.emplace_back(100 * std::sin(a), 2, 100 * std::cos(a));
        v.emplace_back(150 * std::sin(a), -40, 150 * std::cos(a));
    }
    for (std::uint32_t i = 0; i < kSides; ++i) {
        const std::uint32_t ring = 1 + 2 * i, next = 1 + 2 * ((i + 1) % kSides);
        idx.insert(idx.end(), {0, ring, next, ring, ring + 1, next + 1, ring, next + 1, next});
    }
    o.AddComponent<MeshCollider>(std::move(v), std::move(idx));
}

struct ShapeCase {
    const char* name;
    void (*build)(GameObject&);
    Footprint footprint;  // at sea level
    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class ObstacleShapes : public NavTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ObstacleShapes, PathGoesRoundTheObstacleWithTheShipsClearance) {
    GameObject& o = Object("obstacle");
    GetParam().build(o);
    ASSERT_TRUE(nav.BuildNavMesh());

    const NavMeshPath p = Path(kWest, kEast);
    EXPECT_EQ(p.status, NavMeshPathStatus::Complete);
    ASSERT_GT(p.corners.size(), 2u);
    EXPECT_LT(Flat(p.corners.front(), kWest), 0.5f);
    EXPECT_LT(Flat(p.corners.back(), kEast), 0.5f);
    for (const Vec3& c : p.corners)
        EXPECT_FLOAT_EQ(c.y, 0);
    // A ship's half beam clear of the shape all along the straight legs.
    EXPECT_EQ(Crossing(p, Grown(GetParam().footprint, kRadius)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Nav, ObstacleShapes,
    ::testing::Values(
        ShapeCase{"Box", [](GameObject& o) { o.AddComponent<BoxCollider>(Vec3(200, 60, 200)); },
                  Rect(0, 0, 100, 100)},
        ShapeCase{"RotatedBox",
                  [](GameObject& o) {
                      o.transform().SetEulerAngles({0, 45, 0});
                      o.AddComponent<BoxCollider>(Vec3(200, 60, 200));
                  },
                  [](float x, float z) { return std::abs(x) + std::abs(z) < 141; }},
        ShapeCase{"OpenMeshIsland", [](GameObject& o) { Cone(o); }, Disc(0, 0, 100)},
        ShapeCase{"SteppedOpenMeshIsland", SteppedCone, Disc(0, 0, 100)},
        ShapeCase{"Sphere", [](GameObject& o) { o.AddComponent<SphereCollider>(100.f); },
                  Disc(0, 0, 100)},
        ShapeCase{"LyingCapsule",
                  [](GameObject& o) {
                      o.AddComponent<CapsuleCollider>(60.f, 300.f, CapsuleCollider::Direction::Z);
                  },
                  Rect(0, 0, 60, 90)}),
    [](const auto& info) { return std::string(info.param.name); });

// Which colliders stand in a ship's way: the same 200 m box in different guises.
struct GuiseCase {
    const char* name;
    void (*dress)(GameObject& box);
    bool blocks;
    friend void PrintTo(const GuiseCase& c, std::ostream* os) { *os << c.name; }
};

class ObstacleGuises : public NavTest, public ::testing::WithParamInterface<GuiseCase> {};

TEST_P(ObstacleGuises, OnlyStaticCollidersInTheWaterColumnBlock) {
    GameObject& box = BoxIsland();
    GetParam().dress(box);
    ASSERT_TRUE(nav.BuildNavMesh());

    const NavMeshPath p = Path(kWest, kEast);
    EXPECT_EQ(p.status, NavMeshPathStatus::Complete);
    if (GetParam().blocks) {
        EXPECT_GT(p.corners.size(), 2u);
    } else {
        EXPECT_EQ(p.corners.size(), 2u);
    }
}

void MoveBox(GameObject& box, float bottom, float top) {
    box.GetComponent<BoxCollider>()->SetSize({200, top - bottom, 200});
    box.GetComponent<BoxCollider>()->SetCenter({0, (top + bottom) / 2, 0});
}

INSTANTIATE_TEST_SUITE_P(
    Nav, ObstacleGuises,
    ::testing::Values(
        GuiseCase{"Static", [](GameObject&) {}, true},
        GuiseCase{"KinematicBody",
                  [](GameObject& b) { b.AddComponent<Rigidbody>().SetKinematic(true); }, true},
        GuiseCase{"ShoalAboveTheKeel", [](GameObject& b) { MoveBox(b, -30, -3); }, true},
        GuiseCase{"LowBridgeDeck", [](GameObject& b) { MoveBox(b, 30, 35); }, true},
        GuiseCase{"DynamicBody", [](GameObject& b) { b.AddComponent<Rigidbody>(); }, false},
        GuiseCase{"ChildOfDynamicBody",
                  [](GameObject& b) {
                      GameObject& hull = b.world().CreateObject("hull");
                      hull.AddComponent<Rigidbody>();
                      b.transform().SetParent(&hull.transform());
                  },
                  false},
        GuiseCase{"Trigger", [](GameObject& b) { b.GetComponent<BoxCollider>()->SetTrigger(true); },
                  false},
        GuiseCase{"InactiveObject", [](GameObject& b) { b.SetActive(false); }, false},
        GuiseCase{"DisabledCollider",
                  [](GameObject& b) { b.GetComponent<BoxCollider>()->SetEnabled(false); }, false},
        GuiseCase{"BelowTheKeel", [](GameObject& b) { MoveBox(b, -40, -10); }, false},
        GuiseCase{"HighBridgeDeck", [](GameObject& b) { MoveBox(b, 45, 50); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The end out of reach: in a walled-off pocket, or on land.
struct PartialCase {
    const char* name;
    void (*build)(NavTest& t);
    float wall;  // distance from the end to the nearest outside face of the obstacle
    friend void PrintTo(const PartialCase& c, std::ostream* os) { *os << c.name; }
};

class PartialPaths : public NavTest, public ::testing::WithParamInterface<PartialCase> {};

TEST_P(PartialPaths, StopAtTheNearestReachableWater) {
    GetParam().build(*this);
    ASSERT_TRUE(nav.BuildNavMesh());

    const NavMeshPath p = Path(kWest, {0, 0, 0});
    EXPECT_EQ(p.status, NavMeshPathStatus::Partial);
    ASSERT_GE(p.corners.size(), 2u);
    EXPECT_LT(Flat(p.corners.front(), kWest), 0.5f);
    // Just off the wall on the outside: the ship's radius and a cell or two of rounding.
    const float d = Flat(p.corners.back(), {0, 0, 0});
    EXPECT_GT(d, GetParam().wall + kRadius - 1);
    EXPECT_LT(d, GetParam().wall + kRadius + 20);
}

INSTANTIATE_TEST_SUITE_P(
    Nav, PartialPaths,
    ::testing::Values(PartialCase{"WalledPocket",
                                  [](NavTest& t) {
                                      // A square of walls, 300 m of water inside, 20 m thick.
                                      auto wall = [&](const char* n, Vec3 at, Vec3 size) {
                                          t.Object(n, at).AddComponent<BoxCollider>(size);
                                      };
                                      wall("north", {0, 0, 160}, {340, 40, 20});
                                      wall("south", {0, 0, -160}, {340, 40, 20});
                                      wall("east", {160, 0, 0}, {20, 40, 300});
                                      wall("west", {-160, 0, 0}, {20, 40, 300});
                                  },
                                  170},
                      PartialCase{"OnAnIsland", [](NavTest& t) { t.BoxIsland(); }, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// No path at all gives no corners.
TEST_F(NavTest, NoMeshOrStartOffTheWaterGivesNoCorners) {
    EXPECT_FALSE(nav.hasNavMesh());
    NavMeshPath p = Path(kWest, kEast);
    EXPECT_TRUE(p.corners.empty());
    EXPECT_EQ(p.status, NavMeshPathStatus::Invalid);

    BoxIsland();
    Cone(Object("cone", {0, 0, 600}));
    ASSERT_TRUE(nav.BuildNavMesh());
    const Vec3 starts[] = {
        {5000, 0, 0},  // far outside the sea
        {0, 0, 0},     // in the middle of a box island, its walls 100 m off
        {0, 0, 600},   // on top of an island surface
    };
    for (const Vec3& start : starts) {
        EXPECT_FALSE(nav.CalculatePath(start, kEast, kNavAllAreas, p)) << start.x << "," << start.z;
        EXPECT_TRUE(p.corners.empty());
        EXPECT_EQ(p.status, NavMeshPathStatus::Invalid);
    }
}

TEST_F(NavTest, ABuildThatCannotRunLeavesNoMeshAndSaysWhy) {
    ASSERT_TRUE(nav.BuildNavMesh());
    nav.settings.areaSize = {0, 2000};
    EXPECT_FALSE(nav.BuildNavMesh());
    EXPECT_FALSE(nav.hasNavMesh());
    EXPECT_TRUE(Path(kWest, kEast).corners.empty());
    const auto& log = world().logLines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("Navigation mesh not built") != std::string::npos;
    }));
}

// A coast tile is built when a route first looks at it: not for routes that pass far off,
// nor for one that has to find its way round the far side of the sea.
TEST_F(NavTest, ARouteBuildsOnlyTheTilesOnItsWay) {
    BoxIsland("west", {-700, 0, -700});
    BoxIsland("east", {700, 0, 700});
    ASSERT_TRUE(nav.BuildNavMesh());
    EXPECT_EQ(nav.waitingTileCount(), 2);
    EXPECT_FALSE(Path({-700, 0, 700}, {-600, 0, 300}).corners.empty());
    EXPECT_EQ(nav.waitingTileCount(), 2);
    EXPECT_FALSE(Path({-700, 0, 700}, {700, 0, 450}).corners.empty());
    EXPECT_EQ(nav.waitingTileCount(), 1);  // east, passed close by; west still waits
    const NavMeshPath beside = Path({-700, 0, -450}, {-450, 0, -700});
    EXPECT_EQ(nav.waitingTileCount(), 0);
    EXPECT_GE(beside.corners.size(), 3u);  // round the island's corner
}

// Every tile reaches land, so none is built until asked: whether any water is left is only
// known from building them all, which the build does at once.
TEST_F(NavTest, ASeaAllUnderLandIsNoMeshAndOneWithAPoolIs) {
    Object("land").AddComponent<BoxCollider>(Vec3(2400, 60, 2400), Vec3(0, -10, 0));
    EXPECT_FALSE(nav.BuildNavMesh());
    EXPECT_FALSE(nav.hasNavMesh());
    const auto& log = world().logLines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("no open water") != std::string::npos;
    }));

    world().Find("land")->SetActive(false);
    // Land all round a pool 400 m wide in the middle.
    Object("west", {-700, 0, 0}).AddComponent<BoxCollider>(Vec3(1000, 60, 2400), Vec3(0, -10, 0));
    Object("east", {700, 0, 0}).AddComponent<BoxCollider>(Vec3(1000, 60, 2400), Vec3(0, -10, 0));
    Object("south", {0, 0, -700}).AddComponent<BoxCollider>(Vec3(400, 60, 1000), Vec3(0, -10, 0));
    Object("north", {0, 0, 700}).AddComponent<BoxCollider>(Vec3(400, 60, 1000), Vec3(0, -10, 0));
    ASSERT_TRUE(nav.BuildNavMesh());
    EXPECT_EQ(nav.waitingTileCount(), 0);
    EXPECT_GT(nav.polygonCount(), 0);
    EXPECT_FALSE(Path({-100, 0, -100}, {100, 0, 100}).corners.empty());
}

}  // namespace
}  // namespace dm::test
