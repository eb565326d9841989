// What starting a level costs, from loading its scene to the end of its first frame (the level
// builder lays it out, builds the navigation mesh, places the hazards), headless; and, within
// that, the navigation-mesh build and one path query across the level.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "GameRig.h"
#include "content/Scenes.h"
#include "game/levelgen/IslandsGen.h"
#include "game/state/GameManager.h"
#include "game/state/Keys.h"
#include "game/state/Prefs.h"
#include "game/state/SaveSand.h"
#include "nav/NavMeshPath.h"
#include "nav/NavMeshSurface.h"
#include "store/Json.h"

namespace {

using namespace dm;

constexpr float kFrame = 1.f / 60;

struct Game : app::GameRig {
    Game() {
        GameManager& gm = OpenMenu();
        gm.quality = 2;
        gm.activeShipNum = 4;
        gm.iceNum = 20;
        gm.bombNum = 100;
    }

    void Start(int level) {
        GameManager* gm = GameManager::instance();
        gm->levelDiff = level;
        world.LoadSceneNow(gm->SceneForLevel(level));
        world.Step(kFrame);
    }
};

// The whole navigation mesh, so that a change to its build that should give the same mesh can
// be checked against the figures of the build before. (Building its waiting tiles comes after
// the timing.)
std::string NavLabel(const World& world) {
    NavMeshSurface* surface = NavMeshSurface::Of(world);
    if (!surface) return "no navigation";
    surface->BuildAllTiles();
    char digest[24];
    std::snprintf(digest, sizeof digest, "%016llx",
                  static_cast<unsigned long long>(surface->fingerprint()));
    return std::to_string(surface->polygonCount()) + " polygons, mesh " + digest;
}

void LevelStart(benchmark::State& state) {
    Game game;
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state)
        game.Start(level);
    state.SetLabel("level " + std::to_string(level) + ", " + NavLabel(game.world));
}
BENCHMARK(LevelStart)
    ->Arg(0)
    ->Arg(39)
    ->Arg(4)
    ->Arg(19)
    ->Arg(25)
    ->Arg(8)
    ->Arg(36)
    ->Arg(26)
    ->Arg(40)
    ->Arg(59)
    ->Unit(benchmark::kMillisecond);

// A generated harbour's start on one core: the land, channel, marks and traffic laid out,
// and the three navigation builds (the outbound lane, the inbound lane, the open channel).
void HarbourStartOneCore(benchmark::State& state) {
    Game game;
    NavMeshSurface::Of(game.world)->settings.threads = 1;
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state)
        game.Start(level);
    state.SetLabel("level " + std::to_string(level));
}
BENCHMARK(HarbourStartOneCore)->Arg(26)->Arg(40)->Arg(57)->Arg(59)->Unit(benchmark::kMillisecond);

// A sandbox chart at what a record may hold: kilometre-sized blocks lying over each other
// across the middle of the sea, and moored ships among them. Once the ships have settled the
// level charts them all into the navigation mesh; the start is timed to that build's end.
// `largest` is the widest block in tenths of a hundred units (100: two kilometres).
SaveSand KilometreBlocksChart(std::int32_t largest) {
    SaveSand chart = SaveSand::NewChart();
    for (std::size_t i = 0; i < SaveSand::kMaxBlocks; ++i) {
        const auto k = static_cast<std::int32_t>(i);
        chart.blocks.insert(chart.blocks.end(),
                            {(k * 733) % 5000 - 2500, (k * 419) % 5000 - 2500,
                             largest * 2 / 5 + (k * 17) % (largest * 3 / 5 + 1),
                             largest * 2 / 5 + (k * 29) % (largest * 3 / 5 + 1), (k * 37) % 360});
    }
    for (std::size_t i = 0; i < SaveSand::kMaxShips; ++i) {
        const auto k = static_cast<std::int32_t>(i);
        chart.ships.insert(chart.ships.end(), {(k % 10) * 300 - 1500, (k / 10) * 300 - 750,
                                               k * 7 % 360, k % 4, SaveSand::kStatic});
    }
    return chart;
}

void SandboxAtTheBound(benchmark::State& state) {
    Game game;
    Prefs::SetString(keys::kTmp,
                     ToJson(KilometreBlocksChart(static_cast<std::int32_t>(state.range(0)))));
    GameManager* gm = GameManager::instance();
    gm->isSandBox = true;
    gm->activeShipNum = 0;
    for (auto _ : state) {
        if (NavMeshSurface* surface = NavMeshSurface::Of(game.world)) surface->ForgetKeptTiles();
        game.world.LoadSceneNow(gm->SceneForLevel(0));
        for (int frame = 0; frame < 3; ++frame)
            game.world.Step(kFrame);
    }
    const NavMeshSurface* surface = NavMeshSurface::Of(game.world);
    state.SetLabel(std::to_string(surface->tileCount()) + " tiles, " +
                   std::to_string(surface->reusedTileCount()) + " reused");
}
BENCHMARK(SandboxAtTheBound)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// The level's navigation built again: afresh (every kept tile dropped first), or taking back
// the tiles of the build before.
void NavMeshBuild(benchmark::State& state) {
    Game game;
    game.Start(static_cast<int>(state.range(0)));
    NavMeshSurface* surface = NavMeshSurface::Of(game.world);
    const bool fresh = state.range(1) != 0;
    for (auto _ : state) {
        if (fresh) surface->ForgetKeptTiles();
        benchmark::DoNotOptimize(surface->BuildNavMesh());
        surface->BuildAllTiles();  // the whole sea, not only what routes would look at
    }
    state.SetLabel("level " + std::to_string(state.range(0)) +
                   (fresh ? ", afresh" : ", kept tiles"));
}
BENCHMARK(NavMeshBuild)
    ->ArgsProduct({{0, 8, 39, 25, 26, 59}, {1}})
    ->Args({8, 0})
    ->Args({26, 0})
    ->Unit(benchmark::kMillisecond);

void PathAcrossTheLevel(benchmark::State& state) {
    Game game;
    game.Start(25);
    NavMeshSurface* surface = NavMeshSurface::Of(game.world);
    // The spiral's water is charted at the first physics step, once its islands stand.
    for (int frame = 0; frame < 10 && !surface->hasNavMesh(); ++frame)
        game.world.Step(kFrame);
    const IslandsGen* builder = game.world.FindObjectOfType<IslandsGen>();
    const Vec3 to = builder && builder->targetGate ? builder->targetGate->transform().position()
                                                   : Vec3{3000, 0, 3000};
    NavMeshPath path;
    for (auto _ : state)
        benchmark::DoNotOptimize(surface->CalculatePath({0, 0, -600}, to, kNavAllAreas, path));
    state.SetLabel(std::to_string(path.corners.size()) + " corners");
}
BENCHMARK(PathAcrossTheLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
