#pragma once
// The game's world wired as the program wires it — a settings store, a silent advertising
// service, the world's shared services, a frontend and the registered scenes — for runs made
// inside another program: the tests and the benchmarks. The program itself wires its own
// world, with a sound device and the stand-in adverts.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Frontend.h"
#include "content/SeaScene.h"
#include "core/World.h"
#include "platform/Advertising.h"
#include "store/SettingsStore.h"

namespace dm {
class GameManager;
}

namespace dm::app {

struct RigOptions {
    FrontendOptions frontend = Headless();
    std::string storePath{};             // a settings file that outlives the run; in memory if empty
    std::optional<std::uint32_t> seed{};  // seeds the game's draws before anything is built

    static FrontendOptions Headless();
};

struct GameRig {
    std::unique_ptr<SettingsStore> store;
    SilentAdvertService adverts;
    World world;
    std::unique_ptr<content::WorldServices> services;
    std::unique_ptr<Frontend> frontend;  // null when a window could not open: `error` says why
    std::string error;

    explicit GameRig(const RigOptions& options = {});

    // Loads the menu scene, which makes the game-state object, and returns that object.
    GameManager& OpenMenu();
    // One frame as the program runs one: events in, the world's step, the picture out.
    void Frame(float seconds = 1.f / 60);
};

}  // namespace dm::app
