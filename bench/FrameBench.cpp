// What one frame of the sea scene costs: headless (the game's logic, physics and the null
// renderer) and drawn at 1280 × 720 (run under xvfb-run for a real X window; otherwise SDL's
// offscreen driver), at each quality. Quality 2 also builds the finer wave texture and the
// detailed hull.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "GameRig.h"
#include "content/Scenes.h"
#include "render/Renderer.h"
#include "game/state/GameManager.h"

namespace {

using namespace dm;

constexpr float kFrame = 1.f / 60;
constexpr int kShip = 2;  // the three-funnel liner: the most smoke and the largest hull

app::RigOptions Window(bool drawn) {
    app::RigOptions r;
    r.frontend.window = drawn;
    return r;
}

struct PlayScene : app::GameRig {
    PlayScene(int quality, bool drawn) : GameRig(Window(drawn)) {
        if (!frontend) return;
        GameManager& gm = OpenMenu();
        gm.quality = quality;
        gm.shipInd = kShip;
        gm.timeOfDay = 0.2f;
        world.LoadSceneNow(content::kSeaScene);
        for (int i = 0; i < 60; ++i) Frame(kFrame);  // the ship settles, the smoke fills in
    }
};

void BM_HeadlessFrame(benchmark::State& state) {
    PlayScene scene(static_cast<int>(state.range(0)), false);
    for (auto _ : state) scene.Frame(kFrame);
}
BENCHMARK(BM_HeadlessFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_RenderedFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    PlayScene scene(static_cast<int>(state.range(0)), true);
    if (!scene.frontend) {
        state.SkipWithError(("no window: " + scene.error).c_str());
        return;
    }
    for (auto _ : state) scene.Frame(kFrame);
    const RenderStats& drawn = scene.frontend->renderer().stats();
    state.SetLabel(std::to_string(drawn.meshes) + " meshes, " + std::to_string(drawn.particles) +
                   " particles; " + scene.frontend->description());
}
BENCHMARK(BM_RenderedFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
