// How many routine resumes a frame can afford: 10,000 live routines that each wait one
// frame, and the same number waiting on game seconds (most not yet due).

#include <benchmark/benchmark.h>

#include "core/GameObject.h"
#include "core/World.h"

namespace {

using namespace dm;

struct Host : Component {};

Routine EveryFrame(long long* counter) {
    for (;;) {
        ++*counter;
        co_await next_frame();
    }
}

Routine EverySecond(long long* counter) {
    for (;;) {
        ++*counter;
        co_await seconds(1);
    }
}

void RunFrames(benchmark::State& state, Routine (*make)(long long*)) {
    World world;
    Host& host = world.CreateObject("host").AddComponent<Host>();
    long long resumes = 0;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) host.StartRoutine(make(&resumes));
    world.Step(1.f / 60);
    resumes = 0;
    for (auto _ : state) world.Step(1.f / 60);
    // Items per second are resumes per second; a thousandth of that is resumes per millisecond.
    state.SetItemsProcessed(resumes);
}

void BM_FrameWaits(benchmark::State& state) { RunFrames(state, EveryFrame); }
void BM_SecondsWaits(benchmark::State& state) { RunFrames(state, EverySecond); }

}  // namespace

BENCHMARK(BM_FrameWaits)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SecondsWaits)->Arg(10000)->Unit(benchmark::kMicrosecond);
