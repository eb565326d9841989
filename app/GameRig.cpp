/*
 * Builds a world that can be run at once: the constructor registers services, opens the frontend
 * and registers the scenes, then OpenMenu loads the first scene and Frame advances it.
 */
#include "GameRig.h"

#include "content/Scenes.h"
#include "core/Random.h"
#include "game/state/GameManager.h"

namespace dm::app {

namespace {

std::unique_ptr<SettingsStore> OpenStore(const RigOptions& o) {
    if (o.seed) Random::InitState(*o.seed);  // first: the store is the first thing made
    return o.storePath.empty() ? SettingsStore::OpenInMemory() : SettingsStore::Open(o.storePath);
}

}  // namespace

FrontendOptions RigOptions::Headless() {
    FrontendOptions f;
    f.window = false;
    f.vsync = false;
    return f;
}

GameRig::GameRig(const RigOptions& options) : store(OpenStore(options)) {
    // The world gets bare pointers; the store and adverts are declared before it, so they outlive
    // it.
    world.ProvideService<SettingsStore>(store.get());
    world.ProvideService<AdvertService>(&adverts);
    services = std::make_unique<content::WorldServices>(world);
    frontend = Frontend::Open(world, options.frontend, error);
    content::RegisterScenes(world);
}

GameManager& GameRig::OpenMenu() {
    world.LoadSceneNow(content::kMenuScene);
    return *GameManager::instance();
}

void GameRig::Frame(float seconds) {
    // Without a frontend the world still steps.
    if (frontend) frontend->PollEvents();
    world.Step(seconds);
    if (frontend) frontend->FinishFrame();
}

}  // namespace dm::app
