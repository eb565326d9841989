// What synthesizing the game's sounds costs: all of them, and each on its own (a clip pays this
// on its first play).

#include <benchmark/benchmark.h>

#include <string>

#include "content/sounds/Sounds.h"

namespace {

using dm::content::sounds::Catalogue;
using dm::content::sounds::Synthesize;

void BM_AllSounds(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (const auto& info : Catalogue()) {
            const auto clip = Synthesize(info.name);
            seconds += clip->length;
            benchmark::DoNotOptimize(clip->samples().data());
        }
    }
    state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_AllSounds)->Unit(benchmark::kMillisecond);

void BM_OneSound(benchmark::State& state) {
    const auto& info = Catalogue()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(info.name));
    for (auto _ : state)
        benchmark::DoNotOptimize(Synthesize(info.name)->samples().data());
}
BENCHMARK(BM_OneSound)
    ->DenseRange(0, static_cast<int>(Catalogue().size()) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
