// The sea's two costs: a height query (buoyancy asks many every physics step) and building
// the wave texture at the highest detail (once, at start).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/GameObject.h"
#include "core/World.h"
#include "game/sea/WaveGenerator.h"
#include "math/Types.h"
#include "render/Texture.h"

namespace dm {
namespace {

// A started sea without a scene around it: no game-state object, so the lowest quality.
struct BenchSea {
    World world;
    WaveGenerator* wave;

    explicit BenchSea(int detailLevel) {
        wave = &world.CreateObject("WaveGenerator").AddComponent<WaveGenerator>();
        wave->detailLevel = detailLevel;
        world.Step(1.f / 60);
    }
};

void BM_WaveHeight(benchmark::State& state) {
    BenchSea sea(1);
    sea.wave->waveHeight = 12;
    // Points a hull spreads over, far apart enough to touch different cache lines.
    std::vector<Vec3> points;
    for (int i = 0; i < 1024; ++i)
        points.emplace_back(i * 7.3f - 3000, 0, i * -11.9f + 2000);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sea.wave->WaveHeight(points[i]));
        i = (i + 1) & 1023;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WaveHeight);

void BM_TextureSet2048(benchmark::State& state) {
    BenchSea sea(2);
    for (auto _ : state) {
        sea.wave->TextureSet(0);
        benchmark::DoNotOptimize(sea.wave->waveTexture->data().data());
    }
    state.counters["texels"] = static_cast<double>(sea.wave->textureSize) * sea.wave->textureSize;
}
BENCHMARK(BM_TextureSet2048)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dm
