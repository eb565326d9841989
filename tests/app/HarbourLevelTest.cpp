// The generated harbours of levels 26 to 59 as the program loads them: every one starts the
// ship afloat at sea with the berth reachable up the channel and the start distance measured
// along it; the two traffic routes and the lanes that shaped them; the traffic's kinds and
// berths; a departure sailed out past the line off the mouth; the robot's stored score; and
// the harbour's sound handling of scene values that cannot be laid out as they stand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>
#include <vector>

#include "LevelFixture.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/level/Indicator.h"
#include "game/levelgen/IslandsGen.h"
#include "game/levelgen/ProcHarbour.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/traffic/ActiveShip.h"
#include "math/Angles.h"
#include "nav/NavMeshObstacle.h"
#include "nav/NavMeshPath.h"
#include "nav/NavMeshSurface.h"
#include "physics/Rigidbody.h"
#include "render/MeshFilter.h"

namespace dm::app {
namespace {

NavMeshPath PathOverTheLevel(World& world, const Vec3& from, const Vec3& to) {
    NavMeshPath path;
    if (NavMeshSurface* surface = NavMeshSurface::Of(world))
        surface->CalculatePath(from, to, kNavAllAreas, path);
    return path;
}

// Where a berthed ship lies: beside the gate, off the quay on its right-hand side.
Vec3 OffTheQuay(const IslandsGen& b) {
    const Transform& gate = b.targetGate->transform();
    return gate.position() - gate.right() * IslandsGen::kBerthOffset;
}

ProcHarbour& Harbour(SeaLevel& s) {
    return *s.world.FindObjectOfType<ProcHarbour>();
}

std::vector<ActiveShip*> Traffic(const World& world, ActiveShip::ShipType kind) {
    std::vector<ActiveShip*> found;
    for (ActiveShip* a : world.FindObjectsOfType<ActiveShip>(true)) {
        const ShipNew* ship = a->GetComponent<ShipNew>();
        if (a->shipType == kind && ship && ship->isActive) found.push_back(a);
    }
    return found;
}

// ----- every harbour level

class EveryHarbourLevel : public testing::TestWithParam<int> {};

TEST_P(EveryHarbourLevel, StartsAfloatAtSeaWithTheBerthUpTheChannel) {
    const int level = GetParam();
    if (IsTerrainLevel(level)) GTEST_SKIP() << "played in a terrain scene";
    SeaLevel s({.level = level, .traffic = 2});
    s.Frames(1);
    ProcHarbour& h = Harbour(s);
    const int count = level - 25;
    EXPECT_EQ(h.count, count);
    EXPECT_EQ(h.startPos, 80 - count);

    // Afloat where the level puts it, on water the navigation mesh knows.
    const Vec3 start = s.ship().position();
    EXPECT_NEAR(start.z, -4200 - 60 * count, 0.5f);
    EXPECT_LE(std::abs(start.x), 30.f * static_cast<float>(count) + 0.5f);
    EXPECT_NEAR(start.y, 0, 1);
    EXPECT_EQ(s.ship().gameObject().GetComponent<ShipNew>()->collisionCount, 0);

    // The berth is reachable from there, and the start distance is the channel's length.
    const NavMeshPath path = PathOverTheLevel(s.world, start, OffTheQuay(s.builder()));
    ASSERT_EQ(path.status, NavMeshPathStatus::Complete);
    float sailed = 0;
    for (std::size_t k = 1; k < path.corners.size(); ++k)
        sailed += glm::distance(path.corners[k - 1], path.corners[k]);
    const float miles = s.world.FindObjectOfType<Indicator>(true)->startDistance;
    EXPECT_GT(miles, 0);
    EXPECT_NEAR(miles, (h.channelLenght + ProcHarbour::kLengthMargin) / Indicator::kMile, 1e-4f);
    EXPECT_GT(miles * Indicator::kMile, 0.8f * sailed) << "the channel is longer than the way in";
    EXPECT_LT(miles * Indicator::kMile, 1.5f * sailed + 500);

    // Both routes were planned all the way (a lane that shuts a sharp bend is opened there);
    // the lanes that shaped them are gone.
    ASSERT_GE(h.shipPathExit.size(), 2u);
    ASSERT_GE(h.shipPathEnter.size(), 2u);
    EXPECT_LT(glm::distance(h.shipPathExit.back() * Vec3{1, 0, 1}, ProcHarbour::kExitTo), 50.f);
    EXPECT_LT(glm::distance(h.shipPathEnter.back() * Vec3{1, 0, 1}, ProcHarbour::kEnterTo), 50.f);
    EXPECT_TRUE(s.world.FindObjectsOfType<NavMeshObstacle>(true).empty());
}

INSTANTIATE_TEST_SUITE_P(Levels26To59, EveryHarbourLevel, testing::Range(26, 60));

// ----- the routes

TEST(HarbourLevel, OutboundShipsKeepWestAndInboundOnesEastOfTheChannelsMiddle) {
    SeaLevel s({.level = 30, .traffic = 0});
    ProcHarbour& h = Harbour(s);
    ASSERT_GE(h.shipPathExit.size(), 2u);
    ASSERT_GE(h.shipPathEnter.size(), 2u);
    EXPECT_LT(glm::distance(h.shipPathExit.back() * Vec3{1, 0, 1}, ProcHarbour::kExitTo), 60.f);
    EXPECT_LT(glm::distance(h.shipPathEnter.back() * Vec3{1, 0, 1}, ProcHarbour::kEnterTo), 60.f);
    // Compared where both run through the channel: by the route's x at each row of it.
    auto xAt = [](const std::vector<Vec3>& route, float z) {
        for (std::size_t k = 1; k < route.size(); ++k) {
            const Vec3 a = route[k - 1], b = route[k];
            if ((a.z - z) * (b.z - z) <= 0 && a.z != b.z)
                return a.x + (b.x - a.x) * (z - a.z) / (b.z - a.z);
        }
        return NAN;
    };
    int west = 0, rows = 0;
    for (float z = -20.f * static_cast<float>(h.startPos) - 200; z > -3800; z -= 100) {
        const float out = xAt(h.shipPathExit, z), in = xAt(h.shipPathEnter, z);
        if (std::isnan(out) || std::isnan(in)) continue;
        ++rows;
        west += out < in;
    }
    ASSERT_GT(rows, 10);
    EXPECT_GT(west, rows * 3 / 4) << west << " of " << rows << " rows";
}

TEST(HarbourLevel, TheInboundRouteIsPlannedWithoutTheOutboundLaneInTheWay) {
    SeaLevel s({.level = 30, .traffic = 0});
    ProcHarbour& h = Harbour(s);
    // An outbound lane that shuts the whole mouth, and an empty inbound one: once the outbound
    // route is planned that lane must be out of the way, though its destroy waits for the
    // frame's end.
    GameObject& right = s.world.CreateObject("NoEnterRight");
    GameObject& shut = s.world.CreateObject("Shut", &right.transform());
    shut.transform().SetPosition(h.startPosEnter);
    shut.AddComponent<NavMeshObstacle>(400.f);
    h.noEnterRight = &right;
    h.noEnterLeft = &s.world.CreateObject("NoEnterLeft");
    h.PathCalculation();
    ASSERT_GE(h.shipPathEnter.size(), 2u);
    EXPECT_LT(
        glm::distance(h.shipPathEnter.front() * Vec3{1, 0, 1}, h.startPosEnter * Vec3{1, 0, 1}),
        60.f);
    EXPECT_LT(glm::distance(h.shipPathEnter.back() * Vec3{1, 0, 1}, ProcHarbour::kEnterTo), 60.f);
}

TEST(HarbourLevel, ALaneThatShutsTheChannelIsOpenedWhereItsRouteStopped) {
    SeaLevel s({.level = 30, .traffic = 0});
    ProcHarbour& h = Harbour(s);
    // An inbound lane of spheres right across the channel, halfway up it.
    const Vec3 across = h.shipPathEnter[h.shipPathEnter.size() / 2];
    GameObject& left = s.world.CreateObject("NoEnterLeft");
    for (float x = -1000; x <= 1000; x += 25) {
        GameObject& sphere = s.world.CreateObject("NoEnter", &left.transform());
        sphere.transform().SetPosition({x, 0, across.z});
        sphere.AddComponent<NavMeshObstacle>(20.f);
    }
    h.noEnterRight = &s.world.CreateObject("NoEnterRight");
    h.noEnterLeft = &left;
    h.PathCalculation();
    ASSERT_FALSE(h.shipPathEnter.empty());
    EXPECT_LT(glm::distance(h.shipPathEnter.back() * Vec3{1, 0, 1}, ProcHarbour::kEnterTo), 50.f);
}

TEST(HarbourLevel, BuildingsStandOnTheFlatLandRoundTheBasin) {
    SeaLevel s({.level = 40, .traffic = 0, .quality = 2});
    s.Frames(3);
    const GameObject* buildings = s.builder().buildT.get();
    ASSERT_NE(buildings, nullptr);
    ASSERT_GT(buildings->transform().childCount(), 10u);
    const float land = Harbour(s).hBase;
    for (const Transform* b : buildings->transform().children()) {
        const Vec3 p = b->position();
        EXPECT_GE(p.y, land - 2.01f);  // let into the ground by their group's offset
        EXPECT_LE(p.y, land);
        // On land, not in the basin or the channel.
        EXPECT_TRUE(std::abs(p.x) > ProcHarbour::kBasinHalfWidth || p.z > 0) << p.x << ", " << p.z;
    }
}

// ----- traffic

TEST(HarbourLevel, DepartingShipsWaitInTheChannelAndArrivingOnesOutAtSea) {
    SeaLevel s({.level = 40, .traffic = 6});
    const ProcHarbour& h = Harbour(s);
    const auto leaving = Traffic(s.world, ActiveShip::ShipType::Exit);
    const auto coming = Traffic(s.world, ActiveShip::ShipType::Enter);
    EXPECT_EQ(static_cast<int>(leaving.size()), h.departureNumber);
    EXPECT_GE(h.departureNumber, 3);
    EXPECT_LE(static_cast<int>(coming.size()), h.arriveNumber);
    EXPECT_GE(coming.size(), 1u);
    for (const ActiveShip* a : leaving) {
        const Transform& t = a->transform();
        EXPECT_TRUE(a->GetComponent<ShipNew>()->isActive);
        EXPECT_LT(t.position().z, -20.f * static_cast<float>(h.startPos) + 1);
        EXPECT_LT(t.forward().z, 0) << "headed down the channel";
    }
    std::set<int> slots;
    for (const ActiveShip* a : coming) {
        EXPECT_TRUE(a->GetComponent<ShipNew>()->isActive);
        EXPECT_LT(a->transform().position().z, ProcHarbour::kStartZ);
        for (const ActiveShip* b : coming) {
            if (a == b) continue;
            EXPECT_GE(glm::distance(a->transform().position(), b->transform().position()), 299.f);
        }
        slots.insert(a->setInd);
    }
    EXPECT_EQ(slots.size(), coming.size()) << "each arriving ship has its own berth";
}

TEST(HarbourLevel, TheLastTwoQuietHarboursHaveNoTraffic) {
    for (int level : {56, 59}) {
        SCOPED_TRACE(level);
        SeaLevel s({.level = level, .traffic = 6});
        EXPECT_EQ(Harbour(s).arriveNumber + Harbour(s).departureNumber, 0);
        for (const ShipNew* ship : s.world.FindObjectsOfType<ShipNew>(true))
            EXPECT_FALSE(ship->isActive);
    }
}

TEST(HarbourLevel, AHeavyTrafficSettingBerthsNoArrivingShipInTheBankOrThePlayersBerth) {
    SeaLevel s({.level = 27, .traffic = 80});
    const ProcHarbour& h = Harbour(s);
    EXPECT_GT(h.arriveNumber, ProcHarbour::BerthSlots());
    const auto coming = Traffic(s.world, ActiveShip::ShipType::Enter);
    ASSERT_FALSE(coming.empty());
    EXPECT_LE(static_cast<int>(coming.size()), ProcHarbour::BerthSlots());
    const Vec3 gate = s.builder().targetGate->transform().position();
    std::set<int> slots;
    for (const ActiveShip* a : coming) {
        slots.insert(a->setInd);
        // Where the ship's route ends: the slot across the basin's end of the inbound route.
        const Vec3 berth{ProcHarbour::kEnterTo.x + ProcHarbour::kBerthSlotFirst +
                             ProcHarbour::kBerthSlotStep * static_cast<float>(a->setInd),
                         0, ProcHarbour::kEnterTo.z};
        EXPECT_LE(std::abs(berth.x),
                  ProcHarbour::kBasinHalfWidth - ProcHarbour::kSlotBankClearance);
        EXPECT_GE(glm::distance(berth, gate * Vec3{1, 0, 1}), 299.f);
    }
    EXPECT_EQ(slots.size(), coming.size());
}

// ----- departures and results

TEST(HarbourLevel, ADepartureSailedOutDownTheChannelEndsPastTheLineOffTheMouth) {
    SeaLevel s({.level = 30, .departure = true, .traffic = 0});
    IslandsGen& b = s.builder();
    const ProcHarbour& h = Harbour(s);
    // In the berth, the line off the mouth facing up the channel.
    EXPECT_LT(glm::distance(s.ship().position() * Vec3{1, 0, 1}, OffTheQuay(b) * Vec3{1, 0, 1}),
              40.f);
    const Transform& line = *b.departureExit;
    ExpectNear(line.position(), {h.x0, ProcHarbour::kLineHeight, h.z0}, 0.01f);
    EXPECT_GT(line.forward().z, 0.5f);

    // Sailed down the channel's way out, at a steady 12 m/s, until the level decides.
    const Vec3 beyond = line.position() - line.forward() * 300.f;
    Rigidbody& body = *s.ship().gameObject().GetComponent<Rigidbody>();
    const NavMeshPath way = PathOverTheLevel(s.world, s.ship().position(), beyond * Vec3{1, 0, 1});
    ASSERT_EQ(way.status, NavMeshPathStatus::Complete);
    std::size_t next = 1;
    GameDisp& d = s.display();
    // Off the quay first, sideways, as the tugs would take her; then down the channel.
    const Vec3 offQuay = -s.builder().targetGate->transform().right();
    for (int frame = 0; frame < 60 * 10; ++frame) {
        body.SetVelocity(offQuay * 4.f);
        s.Frames(1);
    }
    for (int frame = 0; frame < 60 * 600 && !d.offGame && next < way.corners.size(); ++frame) {
        Vec3 to = way.corners[next] - s.ship().position();
        to.y = 0;
        if (glm::length(to) < 30) {
            ++next;
            continue;
        }
        const Vec3 heading = glm::normalize(to);
        s.ship().SetRotation(math::LookRotation(heading));
        body.SetVelocity(heading * 12.f);
        body.SetAngularVelocity({0, 0, 0});
        s.Frames(1);
    }
    ASSERT_TRUE(d.offGame) << "never crossed the line";
    EXPECT_FALSE(d.isEnd);
    s.GameSeconds(3);
    EXPECT_GT(d.eff, 0);
    GameManager& gm = *GameManager::instance();
    EXPECT_GT(gm.svDep.effSave.at(static_cast<std::size_t>(gm.shipInd * 60 + 30)), 0);
}

TEST(HarbourLevel, TheRobotCompletesAHarbourLevelAndItsScoreIsStored) {
    SeaLevel s({.level = 26, .robot = true});
    GameManager& gm = *GameManager::instance();
    const int ship = gm.shipInd;
    for (int i = 0; i < 60 * 60 && gm.levelDiff == 26; ++i)
        s.Frames(1);
    ASSERT_EQ(gm.levelDiff, 27) << "the robot did not complete level 26";
    EXPECT_GT(gm.sv.effSave.at(static_cast<std::size_t>(ship * 60 + 26)), 0);
    EXPECT_TRUE(s.store->HasKey(keys::kSave));
}

// ----- scene values the harbour cannot lay out as they stand

struct BadValues {
    const char* what;
    void (*set)(ProcHarbour&);
};

TEST(HarbourLevel, SceneValuesThatCannotBeLaidOutStillGiveAHarbourWithItsPlaces) {
    const BadValues cases[] = {
        {"no channel rows past the basin", [](ProcHarbour& h) { h.baseR = 100; }},
        {"rows of no length", [](ProcHarbour& h) { h.segmentL = 0; }},
        {"marks every no rows", [](ProcHarbour& h) { h.markDist = 0; }},
        {"a coast that starts after it ends", [](ProcHarbour& h) { h.segmentStart = 350; }},
    };
    for (const BadValues& c : cases) {
        SCOPED_TRACE(c.what);
        SeaLevel s({.level = 34, .traffic = 0});
        ProcHarbour& h = Harbour(s);
        c.set(h);
        h.LevelSet();
        ASSERT_GT(h.meshBuilder.vertices.size(), 12u);
        for (std::int32_t k : h.meshBuilder.indices) {
            ASSERT_GE(k, 0);
            ASSERT_LT(static_cast<std::size_t>(k), h.meshBuilder.vertices.size());
        }
        EXPECT_GT(s.world.FindObjectOfType<Indicator>(true)->startDistance, 0);
        ASSERT_EQ(h.shipsPos.size(), 1u);
        ExpectNear(h.shipsPos[0], s.ship().position());
        EXPECT_GT(h.segmentL, 0);
        EXPECT_GT(h.markDist, 0);
        EXPECT_LT(h.segmentStart, h.m_SegmentCount);
    }
}

TEST(HarbourLevel, ADepartingShipOnTheLastRowSailsOutAsTheOthersDo) {
    SeaLevel s({.level = 34, .traffic = 0});
    ProcHarbour& h = Harbour(s);
    // One row only: the inner end is the mouth, and the one departing ship waits there.
    h.baseR = static_cast<float>(h.segmentL * (h.startPos + 1)) - 1;
    h.departureNumber = 1;
    h.LevelSet();
    const auto leaving = Traffic(s.world, ActiveShip::ShipType::Exit);
    ASSERT_EQ(leaving.size(), 1u);
    EXPECT_EQ(h.shipCurrent, 1);
    EXPECT_LT(leaving[0]->transform().forward().z, 0) << "headed out, not left as it was made";
}

}  // namespace
}  // namespace dm::app
