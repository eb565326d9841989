#pragma once
// A play scene as the program loads it, headless: the game's world, the menu scene for the
// game state, the menu's choices, then the play scene and its first frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "GameRig.h"
#include "content/Scenes.h"
#include "content/SeaScene.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Time.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/levelgen/IslandsGen.h"
#include "game/state/GameManager.h"
#include "game/state/Keys.h"
#include "input/Input.h"
#include "platform/Advertising.h"
#include "store/SettingsStore.h"
#include "ui/Rect.h"
#include "ui/WindowSpace.h"

namespace dm::app {

inline constexpr float kFrame = 1.f / 60;
inline constexpr Vec2 kWindow{1280, 720};

struct LevelOptions {
    int level = 0;
    bool departure = false;
    bool robot = false;
    int ship = 4;  // a single-screw freighter
    std::uint32_t seed = 1;
    int traffic = 2;  // the menu's count of traffic ships
    int ice = 0;      // icebergs asked for
    int quality = 0;
    float storm = 0;
    int scene = content::kSeaScene;
    bool sandbox = false;
    const char* chart = nullptr;  // text stored under "Tmp" before the scene loads
    std::string storePath{};      // a settings file that outlives the run; in memory if empty
    float timeOfDay = 0.5f;       // the day slider: 0 sunrise, 0.25 noon, 0.75 midnight
    Vec2 window = kWindow;        // pixels
};

inline RigOptions RigFor(const LevelOptions& o) {
    RigOptions r;
    r.storePath = o.storePath;
    r.seed = o.seed;
    return r;
}

struct SeaLevel : GameRig {
    Vec2 window;

    explicit SeaLevel(const LevelOptions& o) : GameRig(RigFor(o)), window(o.window) {
        if (o.chart) store->SetString(keys::kTmp, o.chart);
        SizeWindow();
        GameManager& gm = OpenMenu();
        gm.shipInd = o.ship;
        gm.levelDiff = o.level;
        gm.departure = o.departure;
        gm.isRobot = o.robot;
        gm.quality = o.quality;
        gm.stormForce = o.storm;
        gm.activeShipNum = o.traffic;
        gm.iceNum = o.ice;
        gm.isSandBox = o.sandbox;
        gm.timeOfDay = o.timeOfDay;
        world.LoadSceneNow(o.scene);
        SizeWindow();  // the scene's own canvases learn it too
        Frames(2);
    }

    void SizeWindow() {
        Input::Of(world)->SetWindowSize(static_cast<int>(window.x), static_cast<int>(window.y));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame(kFrame);
    }
    void GameSeconds(float s) {
        const double until = world.clock().gameTime + s;
        while (world.clock().gameTime < until) Frames(1);
    }

    // A player's finger: a press and release at a point of a drawn widget, in its own units
    // from its pivot.
    void Tap(const char* name, Vec2 local = {0, 0}) {
        GameObject* widget = world.Find(name);
        ASSERT_NE(widget, nullptr) << "nothing shown named " << name;
        Tap(*widget, local);
    }
    void Tap(GameObject& widget, Vec2 local = {0, 0}) {
        const ui::Rect& r = *widget.GetComponent<ui::Rect>();
        const Vec2 at = ui::ScreenToWindow(
            r.LocalToScreenPoint(local == Vec2{0, 0} ? r.localRect().center() : local), window);
        Input::Of(world)->PointerDown(Input::kMousePointer, at);
        Frames(2);
        Input::Of(world)->PointerUp(Input::kMousePointer, at);
        Frames(1);
    }

    IslandsGen& builder() { return *world.FindObjectOfType<IslandsGen>(); }
    GameDisp& display() { return *GameDisp::instance(); }
    Transform& ship() { return *builder().ship; }
};

// A level played on one of the two terrain scenes rather than on the open sea.
inline bool IsTerrainLevel(int level) {
    return std::ranges::find(GameManager::kTerrainLevelsA, level) !=
               std::end(GameManager::kTerrainLevelsA) ||
           std::ranges::find(GameManager::kTerrainLevelsB, level) !=
               std::end(GameManager::kTerrainLevelsB);
}

inline void ExpectNear(const Vec3& a, const Vec3& b, float within = 0.01f) {
    EXPECT_NEAR(a.x, b.x, within);
    EXPECT_NEAR(a.y, b.y, within);
    EXPECT_NEAR(a.z, b.z, within);
}

}  // namespace dm::app
