// Vessels held by a hinge that sink when the player's ship rams them: the order of the sinking,
// who counts as a ram, the lights, and when a sunk vessel is removed.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/state/GameManager.h"
#include "game/traffic/ActiveCollision.h"
#include "game/traffic/StaticCollision.h"
#include "physics/BoxCollider.h"
#include "physics/Collision.h"
#include "physics/HingeJoint.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "render/ParticleSystem.h"
#include "support/HeadlessWorld.h"

namespace dm::test {
namespace {

enum class Kind { Active, Static };

struct VesselScene {
    // 1/64 s frames: whole seconds are whole numbers of frames.
    static constexpr float kFrame = 1.f / 64;
    static constexpr int kPerSecond = 64;

    HeadlessWorld h;
    PhysicsWorld physics{h.world};
    GameManager* gm = nullptr;
    GameObject* vessel = nullptr;
    Ref<GameObject> alive;  // empty once the vessel has been removed
    Rigidbody* body = nullptr;
    GameObject* weight = nullptr;
    GameObject* lights = nullptr;
    ParticleSystem* smoke = nullptr;
    ActiveCollision* active = nullptr;
    StaticCollision* hull = nullptr;
    Rigidbody* ship = nullptr;
    float now = 0;

    explicit VesselScene(Kind kind, bool night = true, bool withLights = true, unsigned seed = 9) {
        Random::InitState(seed);
        gm = &h.world.CreateObject("GameManager").AddComponent<GameManager>();
        gm->isNight = night;
        World::CreationBatch batch(h.world);
        vessel = &h.world.CreateObject("Vessel");
        alive = vessel;
        body = &vessel->AddComponent<Rigidbody>();
        body->SetMass(1000);
        body->SetUseGravity(false);
        vessel->AddComponent<BoxCollider>(Vec3{10, 4, 30});
        vessel->AddComponent<HingeJoint>().SetAxis({0, 0, 1});  // heels about its keel line
        weight = &h.world.CreateObject("Weight", &vessel->transform());
        weight->AddComponent<BoxCollider>(Vec3{2, 2, 2});
        weight->SetActive(false);
        if (kind == Kind::Active) {
            active = &vessel->AddComponent<ActiveCollision>();
            active->activeMass = weight;
            active->activeShip = vessel;
            smoke =
                &h.world.CreateObject("Smoke", &vessel->transform()).AddComponent<ParticleSystem>();
            active->particleSystems.emplace_back(smoke);
            if (withLights) {
                lights = &h.world.CreateObject("Lights", &vessel->transform());
                active->activeIllumination = lights;
            }
        } else {
            hull = &vessel->AddComponent<StaticCollision>();
            hull->faultMass = weight;
        }
    }

    void Frames(int n) {
        h.Frames(n, kFrame);
        now += static_cast<float>(n) * kFrame;
    }
    // Frame by frame until `done`; the time it took, or -1 past `limit` seconds.
    float Until(const std::function<bool()>& done, float limit = 60) {
        const float from = now;
        while (!done()) {
            if (now - from > limit) return -1;
            Frames(1);
        }
        return now - from;
    }

    bool Hit() const { return active ? active->isFault : hull->isCollision; }
    bool Held() const { return vessel->GetComponent<HingeJoint>() && !body->useGravity(); }

    // The player's ship drives into the vessel's starboard side and, once it has touched, backs
    // off out of the way.
    void Ram() {
        GameObject& s = h.world.CreateObject("PlayerShip");
        s.tag = "Ship";
        s.transform().localPosition = {12, 0, 0};
        ship = &s.AddComponent<Rigidbody>();
        ship->SetMass(1000);
        ship->SetUseGravity(false);
        s.AddComponent<BoxCollider>(Vec3{10, 4, 40});
        Frames(1);
        ship->SetVelocity({-3, 0, 0});
        ASSERT_GE(Until([this] { return Hit(); }, 5), 0);
        ship->SetVelocity({0, 0, 0});
        ship->SetPosition({200, 0, 0});
    }

    // A contact reported by hand: `tag` touches the vessel at `point`.
    void Touch(const std::string& tag, const Vec3& point) {
        GameObject& other = h.world.CreateObject("Other");
        other.tag = tag;
        Collision c;
        c.gameObject = &other;
        c.transform = &other.transform();
        ContactPoint p;
        p.point = point;
        c.contacts.push_back(p);
        if (active) active->OnCollisionEnter(c);
        if (hull) hull->OnCollisionEnter(c);
    }
};

TEST(RammedVessel, ARamWeighsTheVesselDownThenLetsItGoThenPutsOutItsLights) {
    VesselScene v(Kind::Active);
    v.Frames(1);
    EXPECT_TRUE(v.lights->activeSelf());
    v.Ram();
    EXPECT_TRUE(v.weight->activeSelf());
    EXPECT_NEAR(v.weight->transform().position().x, 5, 0.3f);  // on the rammed side
    EXPECT_TRUE(v.Held());

    const float released = v.Until([&] { return !v.Held(); });
    EXPECT_GE(released, 5 - VesselScene::kFrame);
    EXPECT_LE(released, 10 + VesselScene::kFrame);
    EXPECT_EQ(v.body->drag(), 10);
    EXPECT_GE(v.body->angularDrag(), 1);
    EXPECT_LE(v.body->angularDrag(), 2);
    EXPECT_EQ(v.smoke->emissionRate, 0);
    EXPECT_TRUE(v.lights->activeSelf());

    const float dark = v.Until([&] { return !v.lights->activeSelf(); });
    EXPECT_GE(dark, 3 - VesselScene::kFrame);
    EXPECT_LE(dark, 6 + VesselScene::kFrame);
    const float depth = v.vessel->transform().position().y;
    v.Frames(10 * VesselScene::kPerSecond);
    EXPECT_LT(v.vessel->transform().position().y, depth - 5);  // going down
    EXPECT_TRUE(v.alive);
}

TEST(RammedVessel, ASecondRamOrARamByAnythingButTheShipChangesNothing) {
    for (Kind kind : {Kind::Active, Kind::Static}) {
        SCOPED_TRACE(kind == Kind::Active ? "active" : "static");
        for (const char* tag : {"Untagged", "ShipCol", "Terrain", "Iceberg"}) {
            VesselScene v(kind);
            v.Frames(1);
            v.Touch(tag, {5, 0, 3});
            v.Frames(15 * VesselScene::kPerSecond);
            EXPECT_FALSE(v.Hit()) << tag;
            EXPECT_FALSE(v.weight->activeSelf()) << tag;
            EXPECT_EQ(v.weight->transform().localPosition, Vec3(0)) << tag;
            EXPECT_TRUE(v.Held()) << tag;
        }

        VesselScene v(kind);
        v.Frames(1);
        v.Touch("Ship", {5, 0, 3});
        const std::size_t routines = v.h.world.routines().LiveCount();
        v.Frames(2 * VesselScene::kPerSecond);
        v.Touch("Ship", {-5, 1, -8});
        EXPECT_EQ(v.h.world.routines().LiveCount(), routines);  // no second sinking
        EXPECT_EQ(v.weight->transform().position(), Vec3(5, 0, 3));
    }
}

TEST(RammedVessel, WithoutLightsItSinksTheSameWayAndByDayItsLightsAreOffFromTheStart) {
    struct Run {
        float released, depth;
    };
    // One world at a time: each is the live world while it runs.
    auto sink = [](bool withLights) {
        VesselScene v(Kind::Active, true, withLights);
        v.Frames(1);
        v.Ram();
        const float released = v.Until([&] { return !v.Held(); });
        v.Frames(30 * VesselScene::kPerSecond);
        return Run{released, v.vessel->transform().position().y};
    };
    const Run lit = sink(true), plain = sink(false);
    EXPECT_EQ(plain.released, lit.released);
    EXPECT_NEAR(plain.depth, lit.depth, 1e-3f);
    EXPECT_LT(plain.depth, -10);

    VesselScene day(Kind::Active, false, true);
    day.Frames(1);
    EXPECT_FALSE(day.lights->activeSelf());
    day.Ram();
    day.Frames(30 * VesselScene::kPerSecond);
    EXPECT_FALSE(day.lights->activeSelf());
    EXPECT_FALSE(day.Held());
}

TEST(RammedVessel, ASunkVesselIsRemovedOnlyAtItsFiveSecondLook) {
    struct Case {
        float sinkAfterDark;  // seconds after the lights go out that it lies below -100 m
        float removedAfterDark;
    };
    // Below already when the looking starts: removed at once. Sunk a second into a wait: the
    // next look, 5 seconds after the last.
    const Case cases[] = {{-1, 0}, {1, 5}, {6, 10}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sinkAfterDark);
        VesselScene v(Kind::Active);
        v.Frames(1);
        v.Ram();
        ASSERT_GE(v.Until([&] { return !v.Held(); }), 0);
        if (k.sinkAfterDark < 0) v.body->SetPosition({0, -150, 0});
        // A vessel already below goes with its lights in the frame they go out: the lights
        // are read only while it is still there.
        ASSERT_GE(v.Until([&] { return !v.alive || !v.lights->activeSelf(); }), 0);
        const float dark = v.now;
        if (k.sinkAfterDark >= 0) {
            v.Frames(static_cast<int>(k.sinkAfterDark * VesselScene::kPerSecond));
            ASSERT_TRUE(v.alive);
            v.body->SetPosition({0, -150, 0});
        }
        const float gone = v.Until([&] { return !v.alive; }, 20);
        ASSERT_GE(gone, 0);
        EXPECT_NEAR(v.now - dark, k.removedAfterDark, 2 * VesselScene::kFrame);
    }
}

TEST(RammedVessel, ARammedHullSinksAndStaysInTheScene) {
    VesselScene v(Kind::Static);
    v.Frames(1);
    v.Ram();
    EXPECT_TRUE(v.weight->activeSelf());
    EXPECT_NEAR(v.weight->transform().position().x, 5, 0.3f);
    const float released = v.Until([&] { return !v.Held(); });
    EXPECT_GE(released, 5 - VesselScene::kFrame);
    EXPECT_LE(released, 10 + VesselScene::kFrame);
    EXPECT_EQ(v.body->drag(), 10);
    v.body->SetPosition({0, -150, 0});
    v.Frames(20 * VesselScene::kPerSecond);
    EXPECT_TRUE(v.alive);
    EXPECT_LT(v.vessel->transform().position().y, -150);
}

}  // namespace
}  // namespace dm::test
