// Scene 1 laid out for the first levels, as the program loads it: where the gate, the target
// circle, the departure line and the ship end up for each level and kind, the robot mooring
// and chaining levels, and a careless ship running aground on the island.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "LevelFixture.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "game/bridge/BridgeCommon.h"
#include "game/bridge/DoubleTelegr.h"
#include "game/bridge/TitanicTelegraph.h"
#include "game/level/GameDisp.h"
#include "game/levelgen/IslandsGen.h"
#include "game/ship/ShipNew.h"
#include "game/sky/DayCycleManager.h"
#include "game/state/GameManager.h"
#include "game/state/Keys.h"
#include "math/Angles.h"
#include "physics/Collider.h"
#include "physics/Layers.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "render/Camera.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/RenderSettings.h"
#include "store/SettingsStore.h"

namespace dm::app {
namespace {

TEST(SeaLevel, EachFirstLevelPutsTheGoalWhereItsTaskNeedsIt) {
    struct Case {
        int level;
        bool departure;
        Vec3 target, gate, line;
        bool lineShown;
        float lineYaw;
    };
    // The first level's circle is the scene's own, nearer than the second level's.
    const Vec3 scene{300, 0, 1000}, sceneTarget{150, 1.5f, 250}, sceneLine{0, 1.5f, -300};
    const Case cases[] = {
        {0, false, sceneTarget, scene, sceneLine, false, 0},
        {1, false, {300, 1.5f, 1000}, scene, sceneLine, false, 0},
        {0, true, sceneTarget, scene, sceneLine, true, 180},  // turned to face the ship
        {1, true, {300, 1.5f, 1000}, scene, {300, 1.5f, 1000}, true, 180},
        {2, false, sceneTarget, {0, 0, 0}, sceneLine, false, 0},
        {3, false, sceneTarget, {0, 0, 300}, sceneLine, false, 0},
        {2, true, sceneTarget, {0, 0, 0}, {0, 1.5f, -300}, true, 0},
        {3, true, sceneTarget, {0, 0, 300}, {0, 1.5f, -600}, true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.departure ? " departing" : ""));
        SeaLevel s({c.level, c.departure});
        IslandsGen& b = s.builder();
        ExpectNear(b.target->position(), c.target);
        ExpectNear(b.targetGate->transform().position(), c.gate);
        GameObject* line = &b.departureExit->gameObject();
        EXPECT_EQ(line->activeSelf(), c.lineShown);
        if (!c.lineShown) continue;
        ExpectNear(line->transform().position(), c.line);
        EXPECT_NEAR(line->transform().eulerAngles().y, c.lineYaw, 0.01f);
        // The ship meets the line from its front side.
        const Vec3 toShip = s.ship().position() - line->transform().position();
        EXPECT_GT(glm::dot(toShip, line->transform().forward()), 0);
    }
}

TEST(SeaLevel, ArrivalsStartAtTheStartingPlaceHeadingNorth) {
    SeaLevel s({3, false});
    ExpectNear(s.ship().position(), {0, 0, -600}, 1);
    EXPECT_NEAR(std::remainder(s.ship().eulerAngles().y, 360.f), 0, 0.5f);
}

TEST(SeaLevel, TheLightHoldsForALevelAndThePictureFollowsTheQuality) {
    struct Case {
        int quality;
        int samples;
        float ripples;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{1, 1, 4}, Case{2, 4, 6}}) {
        LevelOptions o{0, false};
        o.quality = c.quality;
        SeaLevel s(o);
        const DayCycleManager* day = s.world.FindObjectOfType<DayCycleManager>();
        ASSERT_NE(day, nullptr);
        // Twenty minutes a day at least: a level keeps the light it was chosen for.
        EXPECT_GE(day->dayDuration, 20 * 60) << c.quality;
        ASSERT_NE(s.world.Service<RenderSettings>(), nullptr);
        EXPECT_EQ(s.world.Service<RenderSettings>()->antiAliasing, c.samples) << c.quality;
        const MeshRenderer* sea = nullptr;
        for (const MeshRenderer* r : s.world.FindObjectsOfType<MeshRenderer>(true)) {
            if (r->sharedMaterial() && r->sharedMaterial()->shader() == "Water/Waves") sea = r;
        }
        ASSERT_NE(sea, nullptr);
        EXPECT_EQ(sea->sharedMaterial()->GetFloat("_Ripples"), c.ripples) << c.quality;
    }
}

TEST(SeaLevel, TheMapShowsTheSeaButNotTheNightsStars) {
    SeaLevel s({3, false});
    const GameObject* stars = nullptr;  // hidden by day
    for (const MeshRenderer* r : s.world.FindObjectsOfType<MeshRenderer>(true)) {
        if (r->gameObject().name == "StarField") stars = &r->gameObject();
    }
    ASSERT_NE(stars, nullptr);
    const Camera& map = *s.display().mapCamera;
    const Camera& eye = *Camera::main();
    EXPECT_FALSE(layers::InMask(stars->layer, map.cullingMask));
    EXPECT_TRUE(layers::InMask(stars->layer, eye.cullingMask));
    EXPECT_TRUE(layers::InMask(s.ship().gameObject().layer, map.cullingMask));
}

TEST(SeaLevel, EveryBuildingGlazesItsWindowsWithTheGlassTheDayCycleLights) {
    SeaLevel s({3, false});
    GameManager& gm = *GameManager::instance();
    ASSERT_EQ(gm.buildingTemplates.size(), 3u);
    for (std::size_t group = 0; group < gm.buildingTemplates.size(); ++group) {
        const MaterialRef lit = group < 2 ? gm.buildingsMaterial.at(0) : gm.skyscrapperMat.at(0);
        GameObject& buildings = s.world.Instantiate(gm.buildingTemplates[group]);
        int windows = 0;
        for (const MeshRenderer* r : buildings.GetComponentsInChildren<MeshRenderer>(true)) {
            if (r->gameObject().name != "Windows") continue;
            EXPECT_EQ(r->sharedMaterial(), lit) << gm.buildingTemplates[group].name();
            ++windows;
        }
        EXPECT_EQ(windows, 3) << "three buildings to a group, each with windows";
    }
}

// The level builder probes each corner of its building grid once for the cells round it; that
// holds only while no building reaches over a corner of its own cell, however it is turned.
TEST(SeaLevel, EveryBuildingStaysInsideItsCellAtEveryQuarterTurn) {
    SeaLevel s({3, false});
    GameManager& gm = *GameManager::instance();
    PhysicsWorld& physics = *PhysicsWorld::Of(s.world);
    const float half = 0.5f * static_cast<float>(IslandsGen::kBuildingCell);
    int checked = 0;
    for (const Template& group : gm.buildingTemplates) {
        GameObject& alternatives = s.world.Instantiate(group);
        for (std::size_t i = 0; i < alternatives.transform().childCount(); ++i) {
            Transform& building = *alternatives.transform().GetChild(i);
            const auto colliders = building.gameObject().GetComponentsInChildren<Collider>(true);
            EXPECT_FALSE(colliders.empty()) << building.gameObject().name;
            for (int turn = 0; turn < 4; ++turn) {
                building.SetPositionAndRotation({0, 0, 0}, math::FromEuler(0, 90.f * turn, 0));
                physics.SyncTransforms();
                for (const Collider* c : colliders) {
                    const Bounds b = c->bounds();
                    SCOPED_TRACE(testing::Message()
                                 << building.gameObject().name << " turn " << turn);
                    EXPECT_LT(std::max(std::abs(b.min().x), std::abs(b.max().x)), half);
                    EXPECT_LT(std::max(std::abs(b.min().z), std::abs(b.max().z)), half);
                    ++checked;
                }
            }
        }
        s.world.Destroy(alternatives);
    }
    EXPECT_EQ(checked, 9 * 4) << "three groups of three buildings, one box each";
}

TEST(SeaLevel, DeparturesStartAlongsideTheQuayWithTheTugsLedOut) {
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        SeaLevel s({level, true});
        IslandsGen& b = s.builder();
        const Transform& berth = *b.targetFrame;
        const Transform& gate = b.targetGate->transform();
        const Vec3 off = s.ship().position() - berth.position();
        // Side to the quay, which runs along the gate's right-hand side.
        EXPECT_GT(b.shipWidthReal, 5.f);
        EXPECT_NEAR(glm::dot(off, gate.right()), IslandsGen::kBerthOffset - b.shipWidthReal / 2, 0.5f);
        EXPECT_NEAR(glm::dot(off, gate.forward()), 0, 0.5f);
        // Bow to the open sea: the ship heads south, toward the line.
        EXPECT_LT(s.ship().forward().z, -0.99f);
        // The tugs moved 150 m out from the quay.
        for (const Ref<Transform>& tug : b.tugs) {
            const float out = -glm::dot(tug->position() - gate.position(), gate.right());
            EXPECT_NEAR(out, 90 + IslandsGen::kTugsLeadOut, 0.5f);
        }
    }
}

TEST(SeaLevel, TheRobotMoorsFirstLevelsAndChainsThemIntoTheStore) {
    SeaLevel s({0, false, true});
    GameManager& gm = *GameManager::instance();
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(gm.levelDiff, level);
        const int ship = gm.shipInd;
        // Three seconds to berth, then a completion and the next level at five times speed.
        for (int i = 0; i < 60 * 60 && gm.levelDiff == level; ++i) s.Frames(1);
        ASSERT_EQ(gm.levelDiff, level + 1) << "the robot did not complete level " << level;
        EXPECT_GT(gm.sv.effSave.at(static_cast<std::size_t>(ship * 60 + level)), 0);
    }
    EXPECT_EQ(gm.robotNum, 4);
    EXPECT_TRUE(s.store->HasKey(keys::kSave));
}

TEST(SeaLevel, SmallCraftRideAStrongBreezeWithoutCapsizing) {
    for (int ship : {3, 6}) {  // the yacht and the pilot launch, lying stopped
        SCOPED_TRACE(ship);
        LevelOptions o;
        o.ship = ship;
        o.storm = 0.5f;
        SeaLevel s(o);
        float worstRoll = 0;
        for (int second = 0; second < 60; ++second) {
            s.GameSeconds(1);
            const float roll = std::abs(std::remainder(s.ship().eulerAngles().z, 360.f));
            worstRoll = std::max(worstRoll, roll);
        }
        EXPECT_FALSE(s.display().isEnd);
        EXPECT_LT(worstRoll, 60);
    }
}

TEST(SeaLevel, ShipsRunAgroundAgainAndAgainFounderAndTheLevelIsLost) {
    SeaLevel s({0, false});
    ShipNew& ship = *s.display().ship;
    // Under way toward the island's shore, 210 m east of its summit, heading west.
    auto ram = [&] {
        ship.transform().SetPositionAndRotation({-540, 0, -150}, math::FromEuler(0, -90, 0));
        ship.shipRigid->SetVelocity(ship.transform().forward() * 8.f);
        ship.shipRigid->SetAngularVelocity({0, 0, 0});
        s.GameSeconds(15);
    };
    ram();
    EXPECT_GE(ship.collisionCount, 1);  // holed, taking water
    EXPECT_GT(ship.sumMass, 0);
    EXPECT_FALSE(s.display().offGame);
    ram();
    ram();
    s.GameSeconds(60);
    EXPECT_GE(ship.sumMass, 0.2f);
    EXPECT_TRUE(s.display().offGame);
    EXPECT_TRUE(s.display().isEnd);
}

// A player on the drawn console: the lever telegraph and the helm, worked by pointer presses,
// bring a freighter from the start into the first level's circle and stop it there.
TEST(SeaLevel, APlayerSailsIntoTheCircleWithTheDrawnControls) {
    // A freighter on the lever telegraph, and the three-shaft liner on hers (the turbine
    // comes in by itself at the top orders).
    for (int shipIndex : {4, 2}) {
        SCOPED_TRACE(shipIndex);
        SeaLevel s({0, false, false, shipIndex});
        ShipNew& ship = *s.display().ship;
        const DoubleTelegr* levers = s.world.FindObjectOfType<DoubleTelegr>();
        const TitanicTelegraph* liner = s.world.FindObjectOfType<TitanicTelegraph>();
        ASSERT_TRUE(levers || liner);
        auto current = [&] { return levers ? levers->modeID.at(0) : liner->modeID.at(0); };
        const Vec3 goal = s.builder().target->position();
        auto order = [&](int wanted) {
            for (int i = 0; i < 12 && current() != wanted; ++i) {
                s.Tap(current() < wanted ? "Ahead0" : "Astern0");
            }
        };
        auto steer = [&] {
            // The helm lever points where the finger is: up is amidships, left is to port.
            const Vec3 local = ship.transform().InverseTransformPoint(goal);
            const float off = glm::degrees(std::atan2(local.x, local.z));  // + to starboard
            const float helm = glm::radians(std::clamp(-1.5f * off, -35.f, 35.f));
            s.Tap("SteeringPan", Vec2{-std::sin(helm), std::cos(helm)} * 80.f);
        };

        if (liner && !liner->isLock) s.Tap("LockObj");  // both wing engines on one handle
        s.Tap("TimeButton");  // 2X
        s.Tap("TimeButton");  // 4X: open water is crossed faster
        ASSERT_FLOAT_EQ(Time::timeScale(), 4);
        for (int second = 0; second < 1500 && !s.display().offGame; ++second) {
            steer();
            const Vec3 to = goal - ship.transform().position();
            const float d = std::sqrt(to.x * to.x + to.z * to.z);
            const float v = s.display().v;
            // A speed that falls with the distance left, astern to take the way off her.
            const float wanted = std::clamp((d - 40) / 200, 0.f, 4.f);
            if (v > wanted + 0.3f) {
                order(0);  // full astern
            } else if (v < wanted - 0.3f) {
                order(wanted > 3 ? 8 : 6);
            } else {
                order(bridge::kStop);
            }
            s.GameSeconds(1);
        }
        ASSERT_TRUE(s.display().offGame)
            << "still sailing, " << glm::length(goal - ship.transform().position()) << " m from the goal at "
            << s.display().v << " m/s";
        EXPECT_FALSE(s.display().isEnd);
        EXPECT_GT(s.display().eff, 50);
    }
}

}  // namespace
}  // namespace dm::app
