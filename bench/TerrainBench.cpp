// The terrain of a landscape scene: building a 513² field's collider and drawn mesh, and one
// detail update as the camera flies over it. Counters give the drawn triangles.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/GameObject.h"
#include "core/World.h"
#include "math/Noise.h"
#include "physics/PhysicsWorld.h"
#include "terrain/Terrain.h"

namespace {

using namespace dm;

std::shared_ptr<TerrainData> Landscape() {
    auto data = std::make_shared<TerrainData>(513, Vec2{2000, 2000}, 150);
    data->SetHeights([](float x, float z) {
        float h = 0.4f, amplitude = 0.35f, frequency = 1.f / 400;
        for (int octave = 0; octave < 6; ++octave) {
            h += amplitude *
                 (math::PerlinNoise(x * frequency + 0.37f, z * frequency + 0.71f) - 0.5f);
            amplitude *= 0.5f;
            frequency *= 2.1f;
        }
        return h;
    });
    return data;
}

void BuildTerrain(benchmark::State& state) {
    World world;
    PhysicsWorld physics(world);
    const auto data = Landscape();
    const int colliderStep = static_cast<int>(state.range(0));
    for (auto _ : state) {
        GameObject& o = world.CreateObject("land");
        o.tag = "Terrain";
        Terrain& t = o.AddComponent<Terrain>();
        t.colliderStep = colliderStep;
        t.SetData(data);
        physics.SyncTransforms();  // the collider's tree is built when the scene takes it up
        benchmark::DoNotOptimize(t.mesh()->vertexCount());
        world.DestroyImmediate(o);
    }
}
BENCHMARK(BuildTerrain)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same without a physics scene: the drawn side alone (patch errors, the coarse mesh) and
// the collider's triangle lists, but not the library's tree over them.
void BuildWithoutPhysics(benchmark::State& state) {
    World world;
    const auto data = Landscape();
    for (auto _ : state) {
        GameObject& o = world.CreateObject("land");
        Terrain& t = o.AddComponent<Terrain>(data);
        benchmark::DoNotOptimize(t.mesh()->vertexCount());
        world.DestroyImmediate(o);
    }
}
BENCHMARK(BuildWithoutPhysics)->Unit(benchmark::kMillisecond);

// Flying at 100 m over the ground, 20 m between updates (a fast camera at 60 frames a
// second would be over 1000 m/s, so every call chooses levels and most rebuild a few patches).
void DetailUpdate(benchmark::State& state) {
    World world;
    GameObject& o = world.CreateObject("land");
    Terrain& t = o.AddComponent<Terrain>(Landscape());
    t.basemapDistance = 800;
    t.heightmapPixelError = static_cast<float>(state.range(0));
    float x = 100;
    double triangles = 0, rebuilt = 0, calls = 0;
    for (auto _ : state) {
        x = x > 1900 ? 100 : x + 20;
        const Vec3 eye{x, 0, 0.6f * x + 300};
        const bool changed = t.UpdateDetail(eye + Vec3(0, t.SampleHeight(eye) + 100, 0), 60, 1080);
        triangles += static_cast<double>(t.mesh()->triangleCount());
        rebuilt += changed ? 1 : 0;
        calls += 1;
    }
    state.counters["triangles"] = triangles / calls;
    state.counters["rebuilt"] = rebuilt / calls;
}
BENCHMARK(DetailUpdate)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
