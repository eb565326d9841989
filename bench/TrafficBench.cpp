// What traffic costs: the first spiral level, headless on the virtual clock, with 0, 5 and 20
// traffic ships under way, in simulated seconds per wall-clock second (the `sim_s/s` counter;
// the game runs on one thread). The spiral places only as many ships as its slots allow; the
// rest are put on a ring round the start, some near the player's ship (floating) and most far
// off (sliding flat), as a busy sea would have them.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>

#include "GameRig.h"
#include "content/Scenes.h"
#include "game/levelgen/IslandsGen.h"
#include "game/state/GameManager.h"
#include "game/traffic/ActiveShip.h"

namespace {

using namespace dm;

constexpr float kFrame = 1.f / 60;
constexpr int kLevel = 19;         // "level 20" as the game counts them
constexpr float kWarmUp = 45;      // seconds: every engine has worked up
constexpr float kMeasured = 10;    // seconds of game time per iteration
constexpr float kRingNear = 1200;  // inside the distance at which ships float
constexpr float kRingFar = 3500;

int TrafficCount(const World& world) {
    int n = 0;
    for (const ActiveShip* a : world.FindObjectsOfType<ActiveShip>())
        n += a->enabled();
    return n;
}

struct BusySea : app::GameRig {
    explicit BusySea(int ships) {
        GameManager& gm = OpenMenu();
        gm.levelDiff = kLevel;
        gm.activeShipNum = ships;
        world.LoadSceneNow(gm.SceneForLevel(kLevel));
        Frame(kFrame);
        IslandsGen& builder = *world.FindObjectOfType<IslandsGen>();
        for (int i = builder.shipN; i < ships; ++i) {
            const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 20;
            const float r = i % 4 == 0 ? kRingNear : kRingFar;
            builder.ActiveShipSet(std::sin(a) * r, std::cos(a) * r - 600);
        }
        Seconds(kWarmUp);
    }
    void Seconds(float s) {
        for (int f = 0; f < static_cast<int>(s / kFrame); ++f)
            Frame(kFrame);
    }
};

void BM_TrafficSeconds(benchmark::State& state) {
    BusySea sea(static_cast<int>(state.range(0)));
    for (auto _ : state)
        sea.Seconds(kMeasured);
    state.counters["sim_s/s"] = benchmark::Counter(
        kMeasured * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(TrafficCount(sea.world)) + " traffic ships, " +
                   std::to_string(sea.world.FindObjectsOfType<Component>(true).size()) +
                   " components");
}
BENCHMARK(BM_TrafficSeconds)->Arg(0)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
