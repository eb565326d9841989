// Building the ship models: every template's low and high detail, and one ship of each
// detail, so a change to the builders shows what it costs at level start.

#include <benchmark/benchmark.h>

#include "content/models/ShipModel.h"
#include "content/ships/ShipCatalog.h"
#include "core/GameObject.h"
#include "core/World.h"

namespace {

// The kind and length are needed before the bridge eye, which is worked out from both. Freeboard
// comes from the draught: a ship drawing 10 gets 1 + 0.6 × 10 = 7.
dm::models::HullShape ShapeOf(const dm::content::ShipParticulars& s, std::uint32_t seed) {
    dm::models::HullShape h;
    h.kind = dm::models::HullKindFromName(s.kind);
    h.length = s.length;
    h.beam = s.beam;
    h.draught = s.draught;
    h.freeboard = 1 + 0.6f * s.draught;
    h.bridgeAt = s.bridgeAt;
    h.bridgeEye = dm::models::SuggestedBridgeEye(h.kind, s.length);
    h.shafts = s.shafts;
    h.seed = seed;
    return h;
}

// The world is made and torn down inside the timed loop, so both count towards the result, and
// models never pile up from one iteration to the next.
void BM_AllShipsBothDetails(benchmark::State& state) {
    for (auto _ : state) {
        dm::World world;
        // Starting again at 1 gives each ship the same seed in every iteration, so all iterations
        // build the same shapes.
        std::uint32_t seed = 1;
        for (const auto& particulars : dm::content::ShipCatalog()) {
            dm::GameObject& low = world.CreateObject("Model");
            dm::GameObject& high = world.CreateObject("ModelHigh");
            benchmark::DoNotOptimize(
                dm::models::BuildShipModels(world, low, high, ShapeOf(particulars, seed++)));
        }
    }
}
BENCHMARK(BM_AllShipsBothDetails)->Unit(benchmark::kMillisecond);

void BM_OneShip(benchmark::State& state) {
    // Argument 0 times the low detail, 1 the high.
    const auto detail = state.range(0) ? dm::models::Detail::High : dm::models::Detail::Low;
    // The index depends on the catalogue's order and needs at least ten entries. The shape is made
    // once, outside the timing.
    const auto shape =
        ShapeOf(dm::content::ShipCatalog()[9], 1);  // the cruise ship: the most windows
    for (auto _ : state) {
        dm::World world;
        dm::GameObject& root = world.CreateObject("Model");
        benchmark::DoNotOptimize(dm::models::BuildShipModel(world, root, shape, detail));
    }
}
BENCHMARK(BM_OneShip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AllShipTemplates(benchmark::State& state) {
    // The template list is made before the loop, so only building from it is timed, with all the
    // ships going into one world per iteration.
    const auto templates = dm::content::ShipTemplates();
    for (auto _ : state) {
        dm::World world;
        for (const auto& t : templates)
            benchmark::DoNotOptimize(&t.Build(world));
    }
}
BENCHMARK(BM_AllShipTemplates)->Unit(benchmark::kMillisecond);

}  // namespace
