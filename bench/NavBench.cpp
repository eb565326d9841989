// The navigation mesh of a full level: a 20 km square sea with 40 islands (open cone surfaces
// of 400-1000 m across, as terrain meshes come) and a few breakwater boxes. Measures the
// whole BuildNavMesh() — gathering the scene, every tile, joining them — by thread count, and
// one path query corner to corner across the sea.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/GameObject.h"
#include "core/World.h"
#include "nav/NavMeshSurface.h"
#include "physics/BoxCollider.h"
#include "physics/MeshCollider.h"

namespace {

using namespace dm;

constexpr int kIslands = 40;
constexpr int kBreakwaters = 6;

void Island(World& world, const Vec3& at, float radius, float height) {
    constexpr int kSides = 32, kRings = 6;
    std::vector<Vec3> v{{0, height, 0}};
    std::vector<std::uint32_t> idx;
    for (int r = 1; r <= kRings; ++r) {
        const float t = static_cast<float>(r) / kRings;
        for (int s = 0; s < kSides; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / kSides;
            v.emplace_back(radius * t * std::sin(a), height - (height + 40) * t,
                           radius * t * std::cos(a));
        }
    }
    auto vertex = [](int ring, int s) {
        return ring == 0 ? 0u : static_cast<std::uint32_t>(1 + (ring - 1) * kSides + s % kSides);
    };
    for (int r = 0; r < kRings; ++r) {
        for (int s = 0; s < kSides; ++s) {
            idx.insert(idx.end(), {vertex(r, s), vertex(r + 1, s), vertex(r + 1, s + 1)});
            if (r > 0)
                idx.insert(idx.end(), {vertex(r, s), vertex(r + 1, s + 1), vertex(r, s + 1)});
        }
    }
    GameObject& o = world.CreateObject("island");
    o.transform().localPosition = at;
    o.AddComponent<MeshCollider>(std::move(v), std::move(idx));
}

void BuildLevel(World& world) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> place(-9000, 9000), size(200, 500), tall(30, 150);
    for (int i = 0; i < kIslands; ++i) {
        Vec3 at{place(rng), 0, place(rng)};
        // Keep the corners clear for the crossing.
        if (std::abs(at.x + at.z) > 15000 || std::abs(at.x - at.z) > 15000) at *= 0.5f;
        Island(world, at, size(rng), tall(rng));
    }
    for (int i = 0; i < kBreakwaters; ++i) {
        GameObject& o = world.CreateObject("breakwater");
        o.transform().localPosition = {place(rng), 0, place(rng)};
        o.transform().SetEulerAngles({0, 30.f * static_cast<float>(i), 0});
        o.AddComponent<BoxCollider>(Vec3(800, 40, 30));
    }
}

void BuildSea(benchmark::State& state) {
    World world;
    BuildLevel(world);
    NavMeshBuildSettings s;
    s.threads = static_cast<int>(state.range(0));
    NavMeshSurface nav(world, s);
    for (auto _ : state) {
        if (!nav.BuildNavMesh()) state.SkipWithError("build failed");
        nav.BuildAllTiles();  // the whole sea, not only what routes would look at
    }
    state.counters["tiles"] = nav.tileCount();
    state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BuildSea)->Arg(1)->Arg(5)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void CrossTheSea(benchmark::State& state) {
    World world;
    BuildLevel(world);
    NavMeshSurface nav(world);
    if (!nav.BuildNavMesh()) state.SkipWithError("build failed");
    NavMeshPath path;
    for (auto _ : state) {
        nav.CalculatePath({-9800, 0, -9800}, {9800, 0, 9800}, kNavAllAreas, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    if (path.status != NavMeshPathStatus::Complete) state.SkipWithError("no complete path");
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(CrossTheSea)->Unit(benchmark::kMicrosecond);

}  // namespace
