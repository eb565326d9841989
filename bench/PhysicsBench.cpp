// The cost of one physics step for a harbour's worth of ships: each a body of three boxes
// (hull, bow, superstructure) taking a dozen point forces per step, the way buoyancy and
// propulsion load a hull. Ships lie apart, so this measures forces, integration and the
// library's step, not contact solving. Reported as time per step (one frame = one step).

#include <benchmark/benchmark.h>

#include "content/SeaScene.h"
#include "content/ships/ShipCatalog.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "game/ship/ShipNew.h"
#include "game/state/ObjContainer.h"

namespace {

using namespace dm;

struct PointForces : Component {
    Rigidbody* rb = nullptr;
    void Start() override { rb = GetComponent<Rigidbody>(); }
    void FixedUpdate() override {
        for (int i = 0; i < 12; ++i) {
            const Vec3 local{i % 2 ? 3.f : -3.f, -1.f, -20.f + 4.f * static_cast<float>(i)};
            rb->AddForceAtPosition({0, 80.f + static_cast<float>(i), 2.f},
                                   transform().TransformPoint(local));
        }
    }
};

void Box(World& world, Transform& parent, const Vec3& at, const Vec3& size) {
    GameObject& part = world.CreateObject("part", &parent);
    part.transform().localPosition = at;
    part.AddComponent<BoxCollider>(size);
}

void StepShips(benchmark::State& state) {
    World world;
    PhysicsWorld physics(world);
    const int ships = static_cast<int>(state.range(0));
    for (int s = 0; s < ships; ++s) {
        GameObject& ship = world.CreateObject("ship");
        ship.transform().localPosition = {60.f * static_cast<float>(s), 0, 0};
        ship.AddComponent<BoxCollider>(Vec3(10, 6, 40));
        Box(world, ship.transform(), {0, 2, 22}, {6, 4, 6});
        Box(world, ship.transform(), {0, 6, -10}, {8, 6, 8});
        Rigidbody& rb = ship.AddComponent<Rigidbody>();
        rb.SetMass(1000);
        rb.SetUseGravity(false);
        rb.SetDrag(0.5f);
        rb.SetAngularDrag(0.5f);
        ship.AddComponent<PointForces>();
    }
    world.Step(0.02f);  // first step builds the bodies
    for (auto _ : state)
        world.Step(0.02f);
    state.counters["ships"] = ships;
}

BENCHMARK(StepShips)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

// Traffic ships cast rays every step; each query first takes up moved transforms. A level
// holds hundreds of static colliders (quays, islands, buildings): the cost of one ray there.
void RayAmongStatics(benchmark::State& state) {
    World world;
    PhysicsWorld physics(world);
    const int statics = static_cast<int>(state.range(0));
    for (int i = 0; i < statics; ++i) {
        GameObject& block = world.CreateObject("block");
        block.transform().localPosition = {static_cast<float>(i % 25) * 40.f, 0,
                                           static_cast<float>(i / 25) * 40.f};
        block.AddComponent<BoxCollider>(Vec3(10, 10, 10));
    }
    world.Step(0.02f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(physics.Raycast({-50, 2, 15}, {1, 0, 0}, 100));
    }
}

BENCHMARK(RayAmongStatics)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);

// The figure that matters for a frame: the sea scene with the player's ship under way, and
// with nineteen more ships of the templates floating beside it (moored ships near the player
// float; far ones freeze). One iteration is one frame of one physics step.
void StepSeaScene(benchmark::State& state) {
    World world;
    content::SeaScene scene(world, 3);
    const int ships = static_cast<int>(state.range(0));
    const std::vector<Template> templates = content::ShipTemplates();
    for (int s = 1; s < ships; ++s) {
        const Template& t = templates[static_cast<std::size_t>(s) % templates.size()];
        GameObject& moored = world.Instantiate(t, Vec3{(s % 2 ? -1.f : 1.f) * 80.f, 0, 350.f * static_cast<float>(s / 2)},
                                               Quat{1, 0, 0, 0});
        moored.GetComponent<ShipNew>()->isStatic = true;
    }
    if (auto* registry = world.FindObjectOfType<ObjContainer>()) registry->activeFloatDistance = 1e12f;
    for (int i = 0; i < 300; ++i) world.Step(0.02f);  // set-up done, every moored ship afloat
    for (auto _ : state)
        world.Step(0.02f);
    int afloat = 0;
    for (ShipNew* ship : world.FindObjectsOfType<ShipNew>()) afloat += ship->isNear ? 1 : 0;
    state.counters["ships"] = ships;
    state.counters["moored_afloat"] = afloat;
}

BENCHMARK(StepSeaScene)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);
