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
#include "content/Overview.h"
#include "content/LevelPanels.h"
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

// Everything a run holds, from start-up to its end: in the browser the frame loop is a
// callback of the page, so what it uses must outlive the function that started it.
class GameRunImpl final : public GameRun {
public:
    GameRunImpl(const Options& o, std::ostream& err, const std::atomic<bool>* interrupted)
        : o_(o), err_(err), interrupted_(interrupted) {}

    int Open();
    bool Frame() override;
    int Finish() override;
    World& world() override { return *world_; }

private:
    using Clock = std::chrono::steady_clock;

    const Options o_;
    std::ostream& err_;
    const std::atomic<bool>* interrupted_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<PlayStateDump> dump_;
    std::unique_ptr<World> world_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<content::StandInAdverts> adverts_;
    std::unique_ptr<content::WorldServices> services_;
    std::unique_ptr<Frontend> frontend_;
    float frameSeconds_ = 0;
    Clock::time_point start_, last_;
    std::int64_t frame_ = 0;
    bool viewShown_ = false, panelShown_ = false;
};

int GameRunImpl::Open() {
    const Options& o = o_;
    std::ostream& err = err_;
    try {
        store_ = SettingsStore::Open(o.storePath ? std::filesystem::path(*o.storePath)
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

    if (o.dumpPath) {
        std::string problem;
        dump_ = PlayStateDump::Open(*o.dumpPath, problem);
        if (!dump_) {
            err << "dockmaster: " << problem << '\n';
            return kExitFailure;
        }
    }

    // Headless runs repeat exactly unless asked otherwise.
    Random::InitState(o.seed ? *o.seed : o.headless ? 1u : std::random_device{}());

    world_ = std::make_unique<World>();
    World& world = *world_;
    // Before any scene: the sounds that play as their scene wakes need a voice at once.
    audio_ = std::make_unique<AudioDevice>(world, o.headless);
    world.ProvideService<SettingsStore>(store_.get());
    adverts_ = std::make_unique<content::StandInAdverts>(world);
    world.ProvideService<AdvertService>(adverts_.get());
    services_ = std::make_unique<content::WorldServices>(world);
    frontend_ = OpenFrontend(o, world, err);
    if (!frontend_) return kExitFailure;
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

    frameSeconds_ = 1.f / o.fps;
    start_ = last_ = Clock::now();
    return kExitOk;
}

bool GameRunImpl::Frame() {
    const Options& o = o_;
    World& world = *world_;
    if (o.frames && frame_ >= *o.frames) return false;
    if (o.seconds) {
        const double elapsed = o.headless
                                   ? world.clock().realTime
                                   : std::chrono::duration<double>(Clock::now() - start_).count();
        const bool inHand = o.deformRobot && elapsed < *o.seconds + kDeformTryOvertime &&
                            DeformTryInHand(world);
        if (elapsed + 1e-9 >= *o.seconds && !inHand) return false;
    }
    if (frontend_->PollEvents()) return false;
    if (world.quitRequested() || (interrupted_ && interrupted_->load())) return false;

    float dt = frameSeconds_;
    if (!o.headless) {
#ifndef __EMSCRIPTEN__  // the browser calls each frame at its own pace
        // Keep to the frame rate on the real clock, and measure what the frame took.
        std::this_thread::sleep_until(last_ + std::chrono::duration<double>(frameSeconds_));
#endif
        const auto now = Clock::now();
        dt = std::chrono::duration<float>(now - last_).count();
        last_ = now;
    }
    if (o.overview) content::EnsureOverviewCamera(world);
    if (o.oceanPanel) content::EnsureOceanPanelOpen(world);
    world.Step(dt);
    // After the step: the rig must have started before its view is changed.
    if (o.view && !viewShown_ && world.clock().frameCount > 1)
        viewShown_ = content::EnsureCameraView(world, *o.view);
    if (o.panel && !panelShown_ && world.clock().frameCount > 1)
        panelShown_ = content::EnsureLevelPanel(world, *o.panel);
    frontend_->FinishFrame();
    if (dump_) dump_->AfterFrame(world);
    ++frame_;
    return true;
}

int GameRunImpl::Finish() {
    const Options& o = o_;
    std::ostream& err = err_;
    int exit = kExitOk;
    if (std::string problem; dump_ && !dump_->Finish(*world_, problem)) {
        err << "dockmaster: " << problem << '\n';
        exit = kExitFailure;
    }
    if (o.screenshotPath) {
        std::string problem;
        if (!frontend_->SaveScreenshot(*o.screenshotPath, problem)) {
            err << "dockmaster: " << problem << '\n';
            exit = kExitFailure;
        }
    }
    if (!FlushStore(*store_, err)) exit = kExitFailure;
    return exit;
}

}  // namespace

std::unique_ptr<GameRun> GameRun::Start(const Options& options, std::ostream& err,
                                        const std::atomic<bool>* interrupted, int& exit) {
    auto run = std::make_unique<GameRunImpl>(options, err, interrupted);
    exit = run->Open();
    if (exit != kExitOk) return nullptr;
    return run;
}

int RunGame(const Options& o, std::ostream& err, const std::atomic<bool>* interrupted) {
    int exit = kExitOk;
    const std::unique_ptr<GameRun> run = GameRun::Start(o, err, interrupted, exit);
    if (!run) return exit;
    while (run->Frame()) {
    }
    return run->Finish();
}

}  // namespace dm::app
