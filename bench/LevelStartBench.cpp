// What starting a level costs, from loading its scene to the end of its first frame (the level
// builder lays it out, builds the navigation mesh, places the hazards), headless; and, within
// that, the navigation-mesh build and one path query across the level.

#include <benchmark/benchmark.h>


#include "GameRig.h"
#include "content/Scenes.h"
#include "game/levelgen/IslandsGen.h"
#include "game/state/GameManager.h"
#include "nav/NavMeshPath.h"
#include "nav/NavMeshSurface.h"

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

void LevelStart(benchmark::State& state) {
    Game game;
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) game.Start(level);
    state.SetLabel("level " + std::to_string(level));
}
BENCHMARK(LevelStart)->Arg(4)->Arg(19)->Arg(25)->Arg(8)->Arg(36)->Arg(26)->Arg(40)->Arg(59)->Unit(benchmark::kMillisecond);

// A generated harbour's start on one core: the land, channel, marks and traffic laid out,
// and the three navigation builds (the outbound lane, the inbound lane, the open channel).
void HarbourStartOneCore(benchmark::State& state) {
    Game game;
    NavMeshSurface::Of(game.world)->settings.threads = 1;
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) game.Start(level);
    state.SetLabel("level " + std::to_string(level));
}
BENCHMARK(HarbourStartOneCore)->Arg(26)->Arg(40)->Arg(57)->Arg(59)->Unit(benchmark::kMillisecond);

void NavMeshBuild(benchmark::State& state) {
    Game game;
    game.Start(static_cast<int>(state.range(0)));
    NavMeshSurface* surface = NavMeshSurface::Of(game.world);
    for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
    state.SetLabel("level " + std::to_string(state.range(0)));
}
BENCHMARK(NavMeshBuild)->Arg(25)->Arg(8)->Arg(26)->Arg(59)->Unit(benchmark::kMillisecond);

void PathAcrossTheLevel(benchmark::State& state) {
    Game game;
    game.Start(25);
    NavMeshSurface* surface = NavMeshSurface::Of(game.world);
    const IslandsGen* builder = game.world.FindObjectOfType<IslandsGen>();
    const Vec3 to = builder && builder->targetGate ? builder->targetGate->transform().position()
                                                   : Vec3{3000, 0, 3000};
    NavMeshPath path;
    for (auto _ : state) benchmark::DoNotOptimize(surface->CalculatePath({0, 0, -600}, to, kNavAllAreas, path));
    state.SetLabel(std::to_string(path.corners.size()) + " corners");
}
BENCHMARK(PathAcrossTheLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
