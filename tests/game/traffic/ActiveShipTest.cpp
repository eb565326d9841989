// The traffic ship's controller on a bare sea: what its rays allow, how it turns, the routes of
// each kind with their ends adjusted, the stop at a berth, an empty route, the stuck watch's
// single reversal, the probe that finds its own bow, and a turn held off by what lies abeam.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/ship/ShipNew.h"
#include "game/state/ObjContainer.h"
#include "game/traffic/ActiveShip.h"
#include "game/traffic/HarbourRoutes.h"
#include "math/Angles.h"
#include "nav/NavMeshSurface.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "render/LineRenderer.h"
#include "render/ParticleSystem.h"
#include "support/HeadlessWorld.h"

namespace dm::test {
namespace {

using Type = ActiveShip::ShipType;
using State = ActiveShip::State;

// The wall in the held-ship test is 8000 wide so that it spans this area; enlarge them together.
NavMeshBuildSettings SmallSea() {
    NavMeshBuildSettings s;
    s.areaSize = {6000, 6000};
    s.threads = 1;
    return s;
}

// The physics world and the navigation surface are built on h.world, so h must stay the first
// member: it is constructed before them and destroyed after them.
struct TrafficScene {
    HeadlessWorld h;
    PhysicsWorld physics{h.world};
    NavMeshSurface nav{h.world, SmallSea()};
    ObjContainer* registry = nullptr;

    TrafficScene() {
        // A fixed seed makes the random choices, such as the side an exit ship turns to, the same
        // on each run.
        Random::InitState(3);
        registry = &h.world.CreateObject("Registry").AddComponent<ObjContainer>();
        registry->testLine = Template("Line", [](World& w) -> GameObject& {
            GameObject& o = w.CreateObject("Line");
            o.AddComponent<LineRenderer>();
            return o;
        });
    }

    // A hull of `length` metres floating weightless at sea level, marked as traffic.
    ActiveShip& Ship(Type type, const Vec3& at = {0, 0, 0}, float yaw = 0, float length = 100) {
        // The batch lasts until the function returns, so the body, hull, ship and controller are
        // all wired together before it closes.
        World::CreationBatch batch(h.world);
        GameObject& o = h.world.CreateObject("Traffic");
        o.transform().SetPositionAndRotation(at, math::FromEuler(0, yaw, 0));
        Rigidbody& body = o.AddComponent<Rigidbody>();
        body.SetMass(10);
        body.SetUseGravity(false);
        // The length lies along z, so at yaw 0 the bow points to +z, half the length from the
        // centre.
        o.AddComponent<BoxCollider>(Vec3{16, 10, length});
        h.world.CreateObject("Foam", &o.transform()).AddComponent<ParticleSystem>().emissionRate =
            50;
        ShipNew& ship = o.AddComponent<ShipNew>();
        ship.isActive = true;
        ship.shipRigid = &body;
        ship.targetLenght = length;
        ActiveShip& a = o.AddComponent<ActiveShip>();
        // The controller starts switched off and is found enabled once the world has run, so let
        // some time pass before reading its route or rays.
        a.SetEnabled(false);
        a.shipType = type;
        a.serviceSpeed = 5;
        a.fullTurnRate = 3;
        ship.activeShip = &a;
        return a;
    }

    // With a collider but no Rigidbody, the block is a fixed obstacle that a ship cannot push
    // away.
    GameObject& Block(const Vec3& at, const Vec3& size) {
        GameObject& o = h.world.CreateObject("Block");
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>(size);
        return o;
    }

    void Seconds(float s) { h.Seconds(s); }
};

// ----- the rays' rules

struct RayCase {
    std::array<float, 3> hits;  // port, ahead, starboard
    float baseForce, dAngle;
    const char* what;
};

class RayRules : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayRules, GiveTheForceAndTheAvoidanceTurn) {
    const RayCase& c = GetParam();
    const ActiveShip::RayCommand r = ActiveShip::FromRays(c.hits, 40);
    EXPECT_NEAR(r.baseForce, c.baseForce, 1e-4) << c.what;
    EXPECT_NEAR(r.dAngle, c.dAngle, 1e-4) << c.what;
}

// In these cases 210 means a clear ray. A lone hit ahead scales the force by distance over 100: 40
// * 80 / 100 = 32. A near side hit sets the force to its own distance, but not below 10: 30 gives
// 30, 5 gives 10. Starboard blocked takes a further quarter, so 20 gives 15 and 5 gives 7.5. The
// turn is 25 * (1 - force / 40), positive to starboard.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayRules,
    ::testing::Values(
        RayCase{{210, 210, 210}, 40, 0, "all clear: full force, no turn"},
        RayCase{{210, 80, 210}, 32, 0, "something far ahead, sides clear: slowed, no turn"},
        RayCase{{210, 99, 210}, 39.6f, 0, "just inside the ray"},
        RayCase{{210, 210, 5},
                7.5f,
                25 * (1 - 7.5f / 40) * -1,
                "close to starboard: a quarter less, turn to port"},
        RayCase{{5, 210, 210}, 10, 25 * (1 - 10.f / 40), "close to port: turn to starboard"},
        RayCase{{30, 60, 210}, 30, 25 * (1 - 30.f / 40), "the nearest hit rules"},
        RayCase{{20, 210, 20}, 15, 25 * (1 - 15.f / 40), "evenly blocked: to starboard"}));

TEST(RayRules, TheFarAheadSlowDownKeepsADamagedShipsThrottle) {
    // At 90 m the distance rule alone would give 36, more than the 5 this ship can make. The
    // smaller value stands, so an obstacle never speeds a ship up.
    const ActiveShip::RayCommand r = ActiveShip::FromRays({210, 90, 210}, 5);
    EXPECT_FLOAT_EQ(r.baseForce, 5);
    EXPECT_FLOAT_EQ(r.dAngle, 0);
}

TEST(TurnRules, TorqueSaturatesAtTwentyDegreesAndHalvesTheForce) {
    // Torque is 40 per degree up to 20 degrees: 10 gives 400, and 90 is held at 800. The two
    // angles add, so -15 and -10 make -25, which is held at -800.
    EXPECT_FLOAT_EQ(ActiveShip::TurnTorque(10, 0), 400);
    EXPECT_FLOAT_EQ(ActiveShip::TurnTorque(20, 0), 800);
    EXPECT_FLOAT_EQ(ActiveShip::TurnTorque(-15, -10), -800);
    EXPECT_FLOAT_EQ(ActiveShip::TurnTorque(90, 0), 800);
    EXPECT_FLOAT_EQ(ActiveShip::ForceTorqueFactor(800), 0.5f);
    EXPECT_FLOAT_EQ(ActiveShip::ForceTorqueFactor(-800), 0.5f);
    EXPECT_FLOAT_EQ(ActiveShip::ForceTorqueFactor(0), 1);
}

// ----- sailing

TEST(ActiveShip, AFreeShipPlansAheadAndRampsItsEngineOneUnitASecond) {
    TrafficScene t;
    ActiveShip& a = t.Ship(Type::FreeSail);
    // The mesh has to exist before time runs; without one a free ship gets an empty route.
    t.nav.BuildNavMesh();
    t.Seconds(0.5f);
    ASSERT_TRUE(a.enabled());
    EXPECT_EQ(a.gameObject().tag, "ShipCol");
    EXPECT_FLOAT_EQ(a.freeDistSet, 2500);
    ASSERT_GE(a.navPath.size(), 2u);
    // The hull reaches 50 m ahead of its centre, so a first mark at 100 m lies about 50 m beyond
    // the bow.
    EXPECT_NEAR(a.navPath.front().z, 100, 15) << "the route starts clear of the bow";
    ASSERT_TRUE(a.lineRenderers[3]);
    EXPECT_EQ(a.lineRenderers[3]->positions, a.navPath);
    t.Seconds(10);
    EXPECT_GE(a.force, 9);  // once a second, from up to a second after the route is planned
    EXPECT_LE(a.force, 11);
    // At one unit a second, 70 seconds would pass 40 if nothing held the force at its full value.
    t.Seconds(60);
    EXPECT_FLOAT_EQ(a.force, 40);
    EXPECT_NEAR(a.rig->velocity().z, a.serviceSpeed, 0.2f) << "settles at its service speed";
    EXPECT_EQ(a.state(), State::Sailing);
}

TEST(ActiveShip, ARouteWithNoCornersEndsTheSailingWhereTheShipLies) {
    TrafficScene t;
    ActiveShip& free = t.Ship(Type::FreeSail);  // no navigation mesh: no route
    // The harbour exists but its paths are left empty, so the enter and exit ships also get routes
    // without corners.
    HarbourRoutes& routes = t.h.world.CreateObject("Harbour").AddComponent<HarbourRoutes>();
    ActiveShip& enter = t.Ship(Type::Enter, {500, 0, 0});
    ActiveShip& exit = t.Ship(Type::Exit, {-500, 0, 0});
    (void)routes;
    // A running engine would have built up close to 30 units of force by now, so zero shows that
    // it never started.
    t.Seconds(30);
    for (ActiveShip* a : {&free, &enter, &exit}) {
        EXPECT_TRUE(a->navPath.empty());
        EXPECT_FLOAT_EQ(a->force, 0);
        EXPECT_LT(glm::length(a->rig->velocity()), 0.01f);
    }
}

TEST(ActiveShip, AnEnterShipComesInOffItsChannelAndStopsInItsSlot) {
    TrafficScene t;
    HarbourRoutes& routes = t.h.world.CreateObject("Harbour").AddComponent<HarbourRoutes>();
    routes.shipPathEnter = {{30, 0, 250}, {0, 0, 500}, {40, 0, 900}};
    ActiveShip& a = t.Ship(Type::Enter);
    a.setInd = 3;
    t.Seconds(1);
    ASSERT_EQ(a.navPath.size(), 3u);
    // The first mark is moved from (30, 250) to (-20, 150), 50 less in x and 100 less in z, while
    // the middle mark stays as given.
    EXPECT_EQ(a.navPath[0], (Vec3{-20, 0, 150}));
    EXPECT_EQ(a.navPath[1], (Vec3{0, 0, 500}));
    EXPECT_EQ(a.navPath[2], (Vec3{40 - 100 + 150, 0, 900})) << "the slot of setInd 3";
    EXPECT_FLOAT_EQ(a.freeDistSet, 10000);
    // The limit of 400 seconds ends the test with a failed check if the ship never berths, instead
    // of looping for ever.
    for (int s = 0; s < 400 && a.state() != State::Berthed; ++s)
        t.Seconds(1);
    EXPECT_EQ(a.state(), State::Berthed);
    EXPECT_FLOAT_EQ(a.force, 0);
    EXPECT_FLOAT_EQ(a.torque, 0);
    // The ship stops in the neighbourhood of its last mark, not exactly on it.
    EXPECT_LT(glm::distance(a.transform().position(), a.navPath.back()), 200.f);
    EXPECT_FLOAT_EQ(a.gameObject().GetComponentInChildren<ParticleSystem>()->emissionRate, 0);
}

TEST(ActiveShip, AnExitShipHeadsOffshoreAndPassesOverMarksAlreadyBehindIt) {
    TrafficScene t;
    ActiveShip& a = t.Ship(Type::Exit);
    t.Seconds(0.1f);
    // PathCopy moves markInd forward from its current value, so it is set back to 0 before each
    // route.
    a.markInd = 0;
    a.PathCopy({{0, 0, 100}, {0, 0, -20}, {0, 0, -100}, {0, 0, -300}});
    // The ship lies near z = 0 and leaves towards -z, which puts the limit at about -50: 100 and
    // -20 are passed over, -100 is the next mark.
    EXPECT_EQ(a.markInd, 2) << "marks north of 50 m short of the ship are passed over";
    EXPECT_FLOAT_EQ(std::abs(a.navPath.back().x), 500);
    EXPECT_FLOAT_EQ(a.navPath.back().z, -300);
    a.markInd = 0;
    a.PathCopy({{0, 0, 100}, {0, 0, 200}});
    // 2 is the size of the route, one past its last mark, so markInd must be checked against the
    // size before it is used as an index.
    EXPECT_EQ(a.markInd, 2) << "every mark behind: the route is over, and the skip stops there";
    a.markInd = 0;
    a.PathCopy({});
    EXPECT_TRUE(a.navPath.empty());
}

TEST(ActiveShip, AnExitShipsLastMarkGoesEitherWayForAMarkOnTheCentreLine) {
    TrafficScene t;
    ActiveShip& a = t.Ship(Type::Exit);
    t.Seconds(0.1f);
    int east = 0;
    for (int i = 0; i < 200; ++i) {
        a.markInd = 0;
        a.PathCopy({{0, 0, -100}, {0, 0, -400}});
        east += a.navPath.back().x > 0;
    }
    // An even chance gives 100 of 200 with a standard deviation of about 7, so the limits lie some
    // four deviations away on each side.
    EXPECT_GT(east, 70);
    EXPECT_LT(east, 130);
}

// A sea wall across the bow: the ship presses against it, the watch backs it off astern, and
// coming up against the wall again it stays held: one reversal, no more.
TEST(ActiveShip, AHeldShipBacksOffOnceAndOnlyOnce) {
    TrafficScene t;
    t.Block({0, 0, 140}, {8000, 40, 20});  // from shore to shore
    ActiveShip& a = t.Ship(Type::FreeSail);
    t.nav.BuildNavMesh();
    int reversals = 0, lastAhead = 1;
    bool wasStuck = false;
    for (int s = 0; s < 400; ++s) {
        t.Seconds(1);
        // Counts only the change to astern, not each second spent going astern.
        if (a.k_Ahead != lastAhead && a.k_Ahead == -1) ++reversals;
        lastAhead = a.k_Ahead;
        // The stuck state may have passed by the end of the run, so having seen it once is
        // remembered.
        wasStuck = wasStuck || a.state() == State::Stuck;
    }
    EXPECT_TRUE(wasStuck);
    EXPECT_EQ(reversals, 1);
    // The watch is spent after its one reversal, which is why the second meeting with the wall
    // causes no other.
    EXPECT_FALSE(a.canStopCheck);
    EXPECT_EQ(a.k_Ahead, 1) << "astern off the wall, then ahead again";
}

TEST(ActiveShip, TheHullProbeFindsTheBowOfTheLongestShipPastAnotherHull) {
    TrafficScene t;
    t.Block({0, 0, 260}, {30, 20, 30});  // inside the probe, 95 m off the bow
    ActiveShip& a = t.Ship(Type::FreeSail, {0, 0, 0}, 0, 330);
    t.Seconds(0.2f);
    // Half of 330 is 165, and the ray points sit 2 m outside the hull at each end. Had the probe
    // taken the block for the bow, the value would be near the block's faces at 245 or 275.
    EXPECT_NEAR(a.bowRayPoint, 167, 0.01f);
    EXPECT_NEAR(a.sternRayPoint, -167, 0.01f);
}

TEST(ActiveShip, SomethingCloseAbeamOnTheTurningSideHoldsTheTurnButNotTheEngine) {
    TrafficScene t;
    ActiveShip& a = t.Ship(Type::Exit);  // no routes: the controller idles and is driven here
    t.Seconds(0.2f);
    // 30 degrees is beyond the 20 at which torque saturates, so the full 800 is expected.
    a.angle = 30;
    a.torque = 1;  // turning to starboard
    a.ForceTorqueCalc();
    EXPECT_FLOAT_EQ(a.torque, 800);
    EXPECT_FLOAT_EQ(a.force, 1);
    // The block's near face is at x = 15 and the hull's side at x = 8, a gap of 7 m. It spans z 25
    // to 55, beside the forward part of the hull.
    t.Block({20, 0, 40}, {10, 20, 30});  // abreast to starboard, across the side ray
    // Makes the new block visible to the rays at once, as no physics step runs before the next
    // call.
    t.physics.SyncTransforms();
    a.ForceTorqueCalc();
    EXPECT_FLOAT_EQ(a.torque, 0);
    // Force rises by one with each call, from 1 to 2, even while the turn is held at zero.
    EXPECT_FLOAT_EQ(a.force, 2) << "the engine keeps answering";
}

}  // namespace
}  // namespace dm::test
