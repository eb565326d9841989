// The level builder's layouts as the program loads them: the spiral's spacing by level, the
// hazards and the scenery the menu asks for, the spiral levels, departures on the level
// pieces, the traffic round a piece, every harbour open to a ship from the start, the terrain
// channels, and the sandbox chart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "content/levels/LevelPieces.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/level/Indicator.h"
#include "game/levelgen/IslandsGen.h"
#include "game/levelgen/ProcIsland.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/state/SaveSand.h"
#include "nav/NavMeshPath.h"
#include "nav/NavMeshSurface.h"
#include "physics/BoxCollider.h"
#include "store/Json.h"

namespace dm::app {
namespace {

constexpr Vec3 kShipStart{0, 0, -600};

float Yaw(const Transform& t) { return t.eulerAngles().y; }

// Whole objects (not their parts) carrying `tag`.
int CountRoots(const World& world, const char* tag) {
    int n = 0;
    for (const GameObject* o : world.FindGameObjectsWithTag(tag)) n += o->transform().parent() == nullptr;
    return n;
}

std::vector<ShipNew*> Ships(const World& world, bool (*which)(const ShipNew&)) {
    std::vector<ShipNew*> found;
    for (ShipNew* s : world.FindObjectsOfType<ShipNew>(true)) {
        if (which(*s)) found.push_back(s);
    }
    return found;
}
bool Traffic(const ShipNew& s) { return s.isActive; }
bool Moored(const ShipNew& s) { return s.isStatic; }
bool Any(const ShipNew&) { return true; }

// Water beside the berth, clear of the quay that runs along the gate's right-hand side: where
// a ship lies when it has berthed.
Vec3 OffTheQuay(const IslandsGen& b) {
    const Transform& gate = b.targetGate->transform();
    return gate.position() - gate.right() * IslandsGen::kBerthOffset;
}

NavMeshPath PathOverTheLevel(World& world, const Vec3& from, const Vec3& to) {
    NavMeshPath path;
    NavMeshSurface* surface = NavMeshSurface::Of(world);
    if (surface) surface->CalculatePath(from, to, kNavAllAreas, path);
    return path;
}

float Length(const NavMeshPath& path) {
    float length = 0;
    for (std::size_t k = 1; k < path.corners.size(); ++k)
        length += glm::distance(path.corners[k - 1], path.corners[k]);
    return length;
}

// The levels 4 to 18 that the sea scene plays, each on level piece level - 4.
std::vector<int> FixedSeaLevels() {
    std::vector<int> levels;
    for (int level = 4; level <= 18; ++level) {
        if (!IsTerrainLevel(level)) levels.push_back(level);
    }
    return levels;
}

// (x, z) on the spiral at angle a: the spiral's centre lies at (-128, -128).
Vec2 Spiral(float a, float pitch) { return {std::cos(a) * a * pitch - 128, std::sin(a) * a * pitch - 128}; }

// The spiral angle of a point placed on it, from its distance to the centre.
float SpiralAngle(const Vec3& p, float pitch) { return std::hypot(p.x + 128, p.z + 128) / pitch; }

void ExpectOnSpiral(const Vec3& p, float pitch) {
    const Vec2 on = Spiral(SpiralAngle(p, pitch), pitch);
    EXPECT_NEAR(p.x, on.x, 1) << "at " << p.x << ", " << p.z;
    EXPECT_NEAR(p.z, on.y, 1) << "at " << p.x << ", " << p.z;
}

TEST(LevelLayout, TheSpiralsSpacingShrinksWithTheLevelBetweenItsBounds) {
    struct Case {
        int level;
        float kDiff;
    };
    for (const Case c : {Case{3, 200}, Case{18, 200}, Case{19, 195}, Case{25, 165}, Case{27, 155},
                         Case{29, 150}, Case{59, 150}}) {
        SCOPED_TRACE(c.level);
        SeaLevel s({.level = c.level});
        EXPECT_FLOAT_EQ(s.builder().kDiff, c.kDiff);
    }
}

TEST(LevelLayout, IcebergsComeOnlyWhenAskedForAndUpToTwoMore) {
    SeaLevel none({.ice = 0});
    EXPECT_EQ(none.builder().iceNum, 0);
    EXPECT_EQ(CountRoots(none.world, "Iceberg"), 0);

    struct Case {
        std::uint32_t seed;
        int asked;
    };
    std::set<int> extras;
    for (const Case c : {Case{1, 20}, Case{2, 6}, Case{3, 1}}) {
        SCOPED_TRACE(testing::Message() << c.asked << " asked, seed " << c.seed);
        SeaLevel s({.seed = c.seed, .ice = c.asked});
        const int made = s.builder().iceNum;
        EXPECT_GE(made - c.asked, 0);
        EXPECT_LE(made - c.asked, 2);
        EXPECT_EQ(CountRoots(s.world, "Iceberg"), made);
        extras.insert(made - c.asked);
    }
    EXPECT_EQ(extras, (std::set<int>{0, 1, 2}));
}

TEST(LevelLayout, BuildingDensityGrowsWithQuality) {
    constexpr float kSceneDensity = 0.3f;  // the sea scene's, at full quality
    for (int quality : {0, 1, 2}) {
        SCOPED_TRACE(quality);
        SeaLevel s({.quality = quality});
        EXPECT_FLOAT_EQ(s.builder().buildingsDensity, kSceneDensity * 0.5f * static_cast<float>(quality));
    }
}

TEST(LevelLayout, SpiralLevelsPlaceIslandsAndThePieceOnTheSpiralWithoutTraffic) {
    for (int level : {19, 20, 22, 23, 24, 25}) {
        SCOPED_TRACE(level);
        SeaLevel s({.level = level, .traffic = 0});
        IslandsGen& b = s.builder();
        EXPECT_EQ(b.deltaLevel, 19);
        EXPECT_TRUE(Ships(s.world, Traffic).empty());

        std::vector<ProcIsland*> islands = s.world.FindObjectsOfType<ProcIsland>(true);
        EXPECT_GE(islands.size(), 3u);
        for (const ProcIsland* island : islands) {
            EXPECT_EQ(island->gameObject().name, "ProcIsland");
            const Vec3 p = island->transform().position();
            EXPECT_FLOAT_EQ(p.y, -1);
            ExpectOnSpiral(p, b.spiralPitch);
        }

        // The piece stands on the spiral beyond targetFi, and the gate on its berth.
        ASSERT_TRUE(b.targetSet);
        ASSERT_NE(b.fixedLevel.get(), nullptr);
        const Transform& piece = b.fixedLevel->transform();
        ExpectOnSpiral(piece.position(), b.spiralPitch);
        EXPECT_FLOAT_EQ(piece.position().y, 0);
        EXPECT_GT(SpiralAngle(piece.position(), b.spiralPitch), b.targetFi);
        const Transform* berth = piece.Find("BaseLevel");
        ASSERT_NE(berth, nullptr);
        EXPECT_FALSE(berth->gameObject().activeSelf());
        ExpectNear(b.targetGate->transform().position(), berth->position(), 0.01f);
        EXPECT_NEAR(Yaw(b.targetGate->transform()), Yaw(*berth), 0.01f);
    }
}

TEST(LevelLayout, SpiralTrafficSailsFromTheSpiral) {
    SeaLevel s({.level = 20, .traffic = 4});
    const IslandsGen& b = s.builder();
    const std::vector<ShipNew*> traffic = Ships(s.world, Traffic);
    EXPECT_GE(b.shipN, 1);
    EXPECT_LE(b.shipN, 4);
    EXPECT_EQ(static_cast<int>(traffic.size()), b.shipN);
    for (const ShipNew* ship : traffic) ExpectOnSpiral(ship->transform().position(), b.spiralPitch);
    EXPECT_FALSE(s.world.FindObjectsOfType<ProcIsland>().empty());
}

// Departing, the berthing side turns over: a piece berthed starboard side to is left with the
// quay to port, bow first out of the berth.
TEST(LevelLayout, DeparturesFromAPieceLieAlongsideTheQuayOnTheOtherSide) {
    // Both sides, the piece whose berth faces east, the longest way out, and two on the spiral.
    for (int level : {4, 9, 10, 14, 18, 22, 25}) {
        SCOPED_TRACE(level);
        SeaLevel s({.level = level, .departure = true, .traffic = 0});
        IslandsGen& b = s.builder();
        const int piece = level - (level < 19 ? 4 : 19);
        const int side = IslandsGen::kFixedPort.at(static_cast<std::size_t>(piece));
        EXPECT_EQ(b.isPort, -side);

        const Transform& gate = b.targetGate->transform();
        const Vec3 off = s.ship().position() - b.targetFrame->position();
        EXPECT_GT(b.shipWidthReal, 5.f);
        EXPECT_NEAR(glm::dot(off, gate.right()), IslandsGen::kBerthOffset - b.shipWidthReal / 2, 0.5f);
        EXPECT_NEAR(glm::dot(off, gate.forward()), 0, 0.5f);
        // Bow along the berth: against the gate's heading for a starboard side berth.
        EXPECT_NEAR(glm::dot(s.ship().forward(), gate.forward()), static_cast<float>(-side), 0.01f);
        ExpectNear(b.departureExit->position(), {0, 1.5f, 0});
    }
}

TEST(LevelLayout, TrafficRoundAPieceKeepsOffTheStartAndTheWayIn) {
    constexpr int kAsked = 8;
    for (int level : {4, 11, 16, 18}) {  // 18: the longest corridor
        SCOPED_TRACE(level);
        SeaLevel s({.level = level, .traffic = kAsked});
        EXPECT_EQ(s.builder().shipN, kAsked);
        const std::vector<ShipNew*> traffic = Ships(s.world, Traffic);
        EXPECT_EQ(static_cast<int>(traffic.size()), kAsked);
        const float zMax = level == 18 ? 3000.f : 2000.f;
        for (std::size_t i = 0; i < traffic.size(); ++i) {
            const Vec3 p = traffic[i]->transform().position();
            EXPECT_GE(std::hypot(p.x, p.z), 299.f) << "at " << p.x << ", " << p.z;
            EXPECT_LE(std::hypot(p.x, p.z), IslandsGen::kTrafficDisc + 1);
            const bool inCorridor = p.x > -2000 && p.x < 2000 && p.z > -1000 && p.z < zMax;
            EXPECT_FALSE(inCorridor) << "at " << p.x << ", " << p.z;
            for (std::size_t j = 0; j < i; ++j) {
                const Vec3 q = traffic[j]->transform().position();
                EXPECT_GE(std::hypot(p.x - q.x, p.z - q.z), 299.f);
            }
        }
    }
}

// A ship at `from` finds a way in to the berth.
void ExpectOpenToTheBerth(SeaLevel& s, const Vec3& from) {
    const Vec3 berth = OffTheQuay(s.builder());
    const NavMeshPath path = PathOverTheLevel(s.world, from, berth);
    ASSERT_EQ(path.status, NavMeshPathStatus::Complete)
        << "no way in to the berth at " << berth.x << ", " << berth.z;
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(glm::distance(path.corners.back(), berth), 15.f);
}

TEST(LevelLayout, EveryPieceOfTheSeaSceneIsOpenFromTheStart) {
    for (int level : FixedSeaLevels()) {
        SCOPED_TRACE(level);
        SeaLevel s({.level = level});
        ExpectOpenToTheBerth(s, kShipStart);
    }
}

// The piece moved out onto the spiral brings its land along, and the spiral's first turns pass
// within 200 m of the start: for one draw in seven the ship stood on a quay's land or an
// island's shore, metres above the sea, for good.
TEST(LevelLayout, SpiralLevelsLeaveTheStartAfloatAndOpenToTheBerth) {
    for (int level = 19; level <= 25; ++level) {
        if (IsTerrainLevel(level)) continue;
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", seed " << seed);
            SeaLevel s({.level = level, .ship = 0, .seed = seed, .traffic = 0});
            s.GameSeconds(1);
            EXPECT_NEAR(s.ship().position().y, 0, 1.f);
            ExpectOpenToTheBerth(s, kShipStart);
        }
    }
}

// The pieces whose level numbers go to a terrain scene, laid out in turn on level 2's sea.
TEST(LevelLayout, EveryPieceLeftToTheTerrainScenesIsOpenFromTheStart) {
    SeaLevel s({.level = 2, .traffic = 0});
    IslandsGen& b = s.builder();
    const std::vector<Template> pieces = content::LevelPieces();
    ASSERT_EQ(pieces.size(), IslandsGen::kFixedPort.size());
    for (int level = 4; level <= 18; ++level) {
        if (!IsTerrainLevel(level)) continue;
        SCOPED_TRACE(testing::Message() << "piece " << level - 4);
        GameObject& piece = s.world.Instantiate(pieces[static_cast<std::size_t>(level - 4)]);
        b.fixedLevel = &piece;
        b.FixedLevelSet(false, false, {0, 0, 0});
        ASSERT_TRUE(NavMeshSurface::Of(s.world)->BuildNavMesh());
        ExpectOpenToTheBerth(s, kShipStart);
        s.world.DestroyImmediate(piece);
    }
}

// Each level of a terrain scene: the ship on the channel's water, with a way to the berth,
// and the start distance measured along the channel from the gate.
void ExpectTerrainLevelsAfloat(int scene, std::span<const int> levels) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "level " << levels[i]);
        SeaLevel s({.level = levels[i], .traffic = 0, .scene = scene});
        s.Frames(1);
        IslandsGen& b = s.builder();
        ASSERT_TRUE(b.isTerrainLevel);
        EXPECT_EQ(b.terrainLevelInd, static_cast<int>(i));
        ExpectNear(s.ship().position() * Vec3{1, 0, 1}, b.terrainStartPos, 0.5f);
        ExpectOpenToTheBerth(s, s.ship().position());

        const Vec3 gate = b.targetGate->transform().position();
        const NavMeshPath wayIn = PathOverTheLevel(s.world, gate, b.terrainStartPos);
        ASSERT_GE(wayIn.corners.size(), 2u);
        const float miles = s.world.FindObjectOfType<Indicator>(true)->startDistance;
        const float straight = glm::distance(gate * Vec3{1, 0, 1}, b.terrainStartPos);
        EXPECT_GT(miles, 0);
        EXPECT_NEAR(miles, Length(wayIn) / Indicator::kMile, 0.001f);
        EXPECT_GT(miles * Indicator::kMile, straight - 60);
        EXPECT_LT(miles * Indicator::kMile, 3 * straight + 500);
    }
}

TEST(LevelLayout, TerrainSceneALevelsStartAfloatWithTheWayInMeasured) {
    ExpectTerrainLevelsAfloat(content::kTerrainSceneA, GameManager::kTerrainLevelsA);
}

TEST(LevelLayout, TerrainSceneBLevelsStartAfloatWithTheWayInMeasured) {
    ExpectTerrainLevelsAfloat(content::kTerrainSceneB, GameManager::kTerrainLevelsB);
}

// ----- the sandbox chart

std::string Chart() {
    SaveSand chart;
    chart.fileName = "SaveTmp";
    chart.blocks = {50, 60, 30, 20, 30};
    chart.ships = {
        100, -50, 30, 0, 1,   // a moored ship of the first kind
        -80, 40, 0, 999, 0,   // a kind the game does not have
        -80, -40, 0, -1, 1,
    };
    chart.shipValues = {20, -30, 30};
    chart.targetEuler = 45;
    return ToJson(chart);
}

TEST(LevelLayout, TheSandboxChartTurnsItsPiecesAsTheEditorShowedThem) {
    const std::string chart = Chart();
    SeaLevel s({.traffic = 0, .sandbox = true, .chart = chart.c_str()});
    IslandsGen& b = s.builder();

    GameObject* block = s.world.Find("SandBlock");
    ASSERT_NE(block, nullptr);
    ExpectNear(block->transform().position(), {100, -41, 120});
    EXPECT_NEAR(Yaw(block->transform()), 330, 0.01f);
    ExpectNear(block->transform().localScale, {600, 100, 400});

    ASSERT_EQ(Ships(s.world, Any).size(), 2u);  // the ships of unknown kinds are left out
    const std::vector<ShipNew*> moored = Ships(s.world, Moored);
    ASSERT_EQ(moored.size(), 1u);
    EXPECT_NEAR(moored[0]->transform().position().x, 200, 0.5f);
    EXPECT_NEAR(moored[0]->transform().position().z, -100, 0.5f);
    EXPECT_NEAR(Yaw(moored[0]->transform()), 60, 0.5f);
    EXPECT_EQ(moored[0]->templateInd, 0);

    EXPECT_NEAR(s.ship().position().x, 40, 0.5f);
    EXPECT_NEAR(s.ship().position().z, -60, 0.5f);
    EXPECT_NEAR(Yaw(s.ship()), 330, 0.5f);
    ExpectNear(b.targetGate->transform().position(), {0, 0, 0});
    EXPECT_NEAR(Yaw(b.targetGate->transform()), 315, 0.01f);
}

TEST(LevelLayout, TheSandboxPlaysOnTheOpenWaterItsChartShowed) {
    SeaLevel first({.traffic = 0});
    ASSERT_FALSE(first.builder().firstLevelsScenery.empty());
    for (const Ref<GameObject>& o : first.builder().firstLevelsScenery) EXPECT_TRUE(o->activeSelf());

    const std::string chart = Chart();
    SeaLevel s({.traffic = 0, .sandbox = true, .chart = chart.c_str()});
    ASSERT_FALSE(s.builder().firstLevelsScenery.empty());
    for (const Ref<GameObject>& o : s.builder().firstLevelsScenery) EXPECT_FALSE(o->activeSelf());
}

TEST(LevelLayout, ASandboxChartHoldingMoreThanALayoutMayIsBuiltUpToTheBound) {
    SaveSand chart = SaveSand::NewChart();
    const std::size_t blocks = SaveSand::kMaxBlocks + 50, ships = SaveSand::kMaxShips + 30;
    for (std::size_t i = 0; i < blocks; ++i) {
        const auto x = static_cast<std::int32_t>(i % 20) * 40 - 400;
        const auto y = static_cast<std::int32_t>(i / 20) * 40 + 200;
        chart.blocks.insert(chart.blocks.end(), {x, y, 20, 20, 0});
    }
    for (std::size_t i = 0; i < ships; ++i) {
        const auto x = static_cast<std::int32_t>(i % 20) * 40 - 400;
        const auto y = -static_cast<std::int32_t>(i / 20) * 60 - 200;
        chart.ships.insert(chart.ships.end(), {x, y, 0, 0, 1});
    }
    const std::string text = ToJson(chart);
    SeaLevel s({.traffic = 0, .sandbox = true, .chart = text.c_str()});
    std::size_t built = 0;
    for (const BoxCollider* c : s.world.FindObjectsOfType<BoxCollider>()) {
        built += c->gameObject().name == "SandBlock";
    }
    EXPECT_EQ(built, SaveSand::kMaxBlocks);
    EXPECT_EQ(Ships(s.world, Moored).size(), SaveSand::kMaxShips);
    const auto& log = s.world.logLines();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) {
                                return l.find("blocks kept; only the first") != std::string::npos;
                            }),
              1);
}

TEST(LevelLayout, AMissingOrUnreadableSandboxChartPlaysAsANewOne) {
    for (const char* chart : {static_cast<const char*>(nullptr), "{\"blocks\": [1, 2,"}) {
        SCOPED_TRACE(chart ? chart : "no chart");
        SeaLevel s({.traffic = 0, .sandbox = true, .chart = chart});
        EXPECT_EQ(s.builder().saveSand, SaveSand::NewChart());
        EXPECT_EQ(s.world.Find("SandBlock"), nullptr);
        EXPECT_EQ(Ships(s.world, Any).size(), 1u);
        // At the new chart's start, 400 m west of the gate: not moored before casting off.
        EXPECT_NEAR(s.ship().position().x, -400, 0.5f);
        EXPECT_NEAR(s.ship().position().z, 0, 0.5f);
        EXPECT_NEAR(std::remainder(Yaw(s.ship()), 360.f), 0, 0.5f);
        EXPECT_FALSE(s.display().offGame);
    }
}

}  // namespace
}  // namespace dm::app
