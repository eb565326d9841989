// The whole game beside the library it stands on: a level runs headless, and each iteration
// first steps the same bodies — the level's own Bullet world, as the game left it — with a
// bare stepSimulation (their state put back afterwards), then runs one whole frame of the game
// (one physics step of 0.02 s, with every hook, routine and the null renderer). Reported per
// step: `raw_us`, `game_us`, their `ratio`, and `realtime_x`, game seconds per wall second of
// the whole frame.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <string>
#include <vector>

#include "GameRig.h"
#include "game/state/GameManager.h"
#include "physics/PhysicsScene.h"
#include "physics/PhysicsWorld.h"

namespace {

using namespace dm;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;  // one frame of the virtual clock = one physics step

// What a step changes on a moving body, to put back after the bare step.
struct Saved {
    btRigidBody* body;
    btTransform pose, interpolationPose;
    btVector3 linear, angular, interpolationLinear, interpolationAngular;
    int activation;
    btScalar sleepTime;
};

std::vector<Saved> Save(btDiscreteDynamicsWorld& w) {
    std::vector<Saved> saved;
    for (int i = 0; i < w.getNumCollisionObjects(); ++i) {
        btRigidBody* b = btRigidBody::upcast(w.getCollisionObjectArray()[i]);
        if (!b || b->isStaticObject()) continue;
        saved.push_back({b, b->getWorldTransform(), b->getInterpolationWorldTransform(),
                         b->getLinearVelocity(), b->getAngularVelocity(),
                         b->getInterpolationLinearVelocity(), b->getInterpolationAngularVelocity(),
                         b->getActivationState(), b->getDeactivationTime()});
    }
    return saved;
}

void Restore(const std::vector<Saved>& saved) {
    for (const Saved& s : saved) {
        s.body->setWorldTransform(s.pose);
        s.body->setInterpolationWorldTransform(s.interpolationPose);
        s.body->setLinearVelocity(s.linear);
        s.body->setAngularVelocity(s.angular);
        s.body->setInterpolationLinearVelocity(s.interpolationLinear);
        s.body->setInterpolationAngularVelocity(s.interpolationAngular);
        s.body->forceActivationState(s.activation);
        s.body->setDeactivationTime(s.sleepTime);
    }
}

app::RigOptions Seeded() {
    app::RigOptions r;
    r.seed = 1;  // the same layout every run, as a headless run of the program lays it out
    return r;
}

struct Level : app::GameRig {
    Level(int level, int traffic, int icebergs) : GameRig(Seeded()) {
        GameManager& gm = OpenMenu();
        gm.levelDiff = level;
        gm.activeShipNum = traffic;
        gm.iceNum = icebergs;
        world.LoadSceneNow(gm.SceneForLevel(level));
        for (int i = 0; i < 150; ++i)
            world.Step(kStep);  // set-up done, the ships afloat
    }
};

// One measured frame, out of line so that a profiler can collect just these and not the
// level's start (valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*').
[[gnu::noinline]] void MeasuredFrame(World& world) {
    world.Step(kStep);
}

void SideBySide(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)));
    PhysicsWorld* physics = PhysicsWorld::Of(level.world);
    if (!physics) {
        state.SkipWithError("the level has no physics");
        return;
    }
    btDiscreteDynamicsWorld& bullet = physics->scene().world();
    double raw = 0, game = 0;
    for (auto _ : state) {
        const std::vector<Saved> saved = Save(bullet);
        const auto t0 = Clock::now();
        bullet.stepSimulation(kStep, 0, kStep);
        const auto t1 = Clock::now();
        Restore(saved);
        const auto t2 = Clock::now();
        MeasuredFrame(level.world);
        const auto t3 = Clock::now();
        const double r = std::chrono::duration<double>(t1 - t0).count();
        const double g = std::chrono::duration<double>(t3 - t2).count();
        raw += r;
        game += g;
        state.SetIterationTime(g);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["raw_us"] = raw / n * 1e6;
    state.counters["game_us"] = game / n * 1e6;
    state.counters["ratio"] = raw > 0 ? game / raw : 0;
    state.counters["realtime_x"] = game > 0 ? kStep * n / game : 0;
    state.counters["bodies"] = bullet.getNumCollisionObjects();
    state.SetLabel("level " + std::to_string(state.range(0) + 1) + ", " +
                   std::to_string(state.range(1)) + " traffic, " + std::to_string(state.range(2)) +
                   " icebergs");
}
// Level 20 with five traffic ships and twenty icebergs; level 4 with twenty; a terrain level.
BENCHMARK(SideBySide)
    ->Args({19, 5, 20})
    ->Args({3, 20, 0})
    ->Args({8, 0, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
