#include "Game.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <random>
#include <thread>

#include "Frontend.h"
#include "PlayStateDump.h"
#include "audio/AudioDevice.h"
#include "content/sounds/Sounds.h"
#include "content/LevelPanels.h"
#include "content/Overview.h"
#include "content/camera/CameraRig.h"
#include "content/sea/OceanPanel.h"
#include "content/ads/StandInAdverts.h"
#include "content/Scenes.h"
#include "content/SeaScene.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "platform/Advertising.h"
#include "store/SettingsStore.h"

namespace dm::app {

namespace {

constexpr std::int32_t kDeformTestLevel = 5;
// The heaviest hull takes some seven minutes to back onto what lies astern of her.
constexpr double kDeformTryOvertime = 600;

// The hull-damage test mode goes ship by ship; a run of a given length ends with the ship in
// hand once she has had her contact, so no ship it started is left undented.
bool DeformTryInHand(const World& world) {
    const GameDisp* display = world.FindObjectOfType<GameDisp>();
    const ShipNew* ship = display ? display->ship.get() : nullptr;
    return !ship || !ship->HadDeformTestContact();
}

std::string ApplyGameState(const Options& o, GameManager& gm) {
    if (o.ship) {
        if (*o.ship >= gm.ShipCount()) {
            return "--ship must be below " + std::to_string(gm.ShipCount());
        }
        gm.shipInd = *o.ship;
    }
    if (o.level) gm.levelDiff = *o.level;
    if (o.departure) gm.departure = true;
    if (o.sandbox) gm.isSandBox = true;
    if (o.robot) gm.isRobot = true;
    if (o.deformRobot) {
        gm.isDeformRobot = true;
        // The mode backs each ship into what lies astern; unless told otherwise, a departure
        // from a berth with its stern to the harbour wall.
        if (!o.level && !o.departure) {
            gm.levelDiff = kDeformTestLevel;
            gm.departure = true;
        }
    }
    if (o.quality) gm.quality = *o.quality;
    if (o.storm) gm.stormForce = *o.storm;
    if (o.timeOfDay) gm.timeOfDay = *o.timeOfDay;
    if (o.sky) gm.skyInd = *o.sky;
    if (o.icebergs) gm.iceNum = *o.icebergs;
    if (o.traffic) gm.activeShipNum = *o.traffic;
    if (o.mines) gm.bombNum = *o.mines;
    gm.ads = o.ads;
    return {};
}

// The first scene: the menu, unless the command line asks for a scene, a level (started as
// its button would start it) or the sandbox editor. Those open before the menu's first frame,
// so the menu neither sets itself up nor puts its stored settings over the command line's.
void ChooseFirstScene(const Options& o, World& world, GameManager& gm) {
    if (o.scene) {
        if (*o.scene != content::kMenuScene) world.LoadSceneNow(*o.scene);
    } else if (o.level || o.robot || o.deformRobot) {
        world.LoadSceneNow(gm.SceneForLevel(gm.levelDiff));
    } else if (o.sandbox) {
        world.LoadSceneNow(content::kSandboxScene);
    }
}

// Looked at before the run rather than found out after it: a picture can be written to `path`.
// Leaves nothing behind that was not there.
std::string CheckWritable(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return "cannot write " + path + ": it is a folder";
    const bool existed = std::filesystem::exists(path, ec);
    std::ofstream probe(path, std::ios::app | std::ios::binary);
    const int why = errno;
    if (!probe) return "cannot write " + path + ": " + std::strerror(why);
    probe.close();
    if (!existed) std::filesystem::remove(path, ec);
    return {};
}

// What the store still holds in memory at the end is tried once more; what still does not
// land is said, since it is lost with the run.
bool FlushStore(SettingsStore& store, std::ostream& err) {
    if (store.RetryPending()) return true;
    err << "dockmaster: " << store.pendingCount()
        << " settings or results could not be saved: " << store.lastFailure() << '\n';
    return false;
}

// A window unless headless; a headless screenshot draws offscreen, so no display is needed.
std::unique_ptr<Frontend> OpenFrontend(const Options& o, World& world, std::ostream& err) {
    FrontendOptions f;
    f.window = !o.headless || o.screenshotPath.has_value();
    f.keepFrames = o.screenshotPath.has_value();
    f.width = o.windowWidth;
    f.height = o.windowHeight;
    f.vsync = !o.headless && !o.fpsGiven;
    if (o.headless && f.window) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string problem;
    auto frontend = Frontend::Open(world, f, problem);
    if (!frontend) {
        err << "dockmaster: cannot open the game's window: " << problem
            << "\n(run with --headless to play without one)\n";
    }
    return frontend;
}

}  // namespace

int RunGame(const Options& o, std::ostream& err, const std::atomic<bool>* interrupted) {
    std::unique_ptr<SettingsStore> store;
    try {
        store = SettingsStore::Open(o.storePath ? std::filesystem::path(*o.storePath)
                                                : SettingsStore::DefaultPath());
    } catch (const StoreError& e) {
        err << "dockmaster: " << e.what() << '\n';
        return kExitFailure;
    }

    if (o.screenshotPath) {
        if (std::string problem = CheckWritable(*o.screenshotPath); !problem.empty()) {
            err << "dockmaster: " << problem << '\n';
            return kExitFailure;
        }
    }

    std::unique_ptr<PlayStateDump> dump;
    if (o.dumpPath) {
        std::string problem;
        dump = PlayStateDump::Open(*o.dumpPath, problem);
        if (!dump) {
            err << "dockmaster: " << problem << '\n';
            return kExitFailure;
        }
    }

    // Headless runs repeat exactly unless asked otherwise.
    Random::InitState(o.seed ? *o.seed : o.headless ? 1u : std::random_device{}());

    World world;
    // Before any scene: the sounds that play as their scene wakes need a voice at once.
    AudioDevice audio(world, o.headless);
    content::sounds::BuildAll();
    world.ProvideService<SettingsStore>(store.get());
    content::StandInAdverts adverts(world);
    world.ProvideService<AdvertService>(&adverts);
    content::WorldServices services(world);
    const std::unique_ptr<Frontend> frontend = OpenFrontend(o, world, err);
    if (!frontend) return kExitFailure;
    content::RegisterScenes(world);
    world.LoadSceneNow(content::kMenuScene);

    GameManager* gm = GameManager::instance();
    if (!gm) {
        err << "dockmaster: the menu scene has no game-state object\n";
        return kExitFailure;
    }
    if (std::string problem = ApplyGameState(o, *gm); !problem.empty()) {
        err << "dockmaster: " << problem << '\n';
        return kExitUsage;
    }
    ChooseFirstScene(o, world, *gm);

    using Clock = std::chrono::steady_clock;
    const float frameSeconds = 1.f / o.fps;
    const auto start = Clock::now();
    auto last = start;
    bool viewShown = false, panelShown = false;
    for (std::int64_t frame = 0;; ++frame) {
        if (o.frames && frame >= *o.frames) break;
        if (o.seconds) {
            const double elapsed =
                o.headless ? world.clock().realTime
                           : std::chrono::duration<double>(Clock::now() - start).count();
            const bool inHand = o.deformRobot && elapsed < *o.seconds + kDeformTryOvertime &&
                                DeformTryInHand(world);
            if (elapsed + 1e-9 >= *o.seconds && !inHand) break;
        }
        if (frontend->PollEvents()) break;
        if (world.quitRequested() || (interrupted && interrupted->load())) break;

        float dt = frameSeconds;
        if (!o.headless) {
            // Keep to the frame rate on the real clock, and measure what the frame took.
            std::this_thread::sleep_until(last + std::chrono::duration<double>(frameSeconds));
            const auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        if (o.overview) content::EnsureOverviewCamera(world);
        if (o.oceanPanel) content::EnsureOceanPanelOpen(world);
        world.Step(dt);
        // After the step: the rig must have started before its view is changed.
        if (o.view && !viewShown && world.clock().frameCount > 1)
            viewShown = content::EnsureCameraView(world, *o.view);
        if (o.panel && !panelShown && world.clock().frameCount > 1)
            panelShown = content::EnsureLevelPanel(world, *o.panel);
        frontend->FinishFrame();
        if (dump) dump->AfterFrame(world);
    }
    int exit = kExitOk;
    if (std::string problem; dump && !dump->Finish(world, problem)) {
        err << "dockmaster: " << problem << '\n';
        exit = kExitFailure;
    }
    if (o.screenshotPath) {
        std::string problem;
        if (!frontend->SaveScreenshot(*o.screenshotPath, problem)) {
            err << "dockmaster: " << problem << '\n';
            exit = kExitFailure;
        }
    }
    if (!FlushStore(*store, err)) exit = kExitFailure;
    return exit;
}

}  // namespace dm::app
