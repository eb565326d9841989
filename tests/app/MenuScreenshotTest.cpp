// The main menu drawn for real at a desktop's and a phone's screen shape (the layout follows the
// height, so a 1200 x 540 window stands for a 2400 x 1080 phone): every panel a player
// opens keeps its controls on the screen, and each looks like itself. DM_SHOTS=<folder> keeps
// the pictures for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GameRig.h"
#include "content/Scenes.h"
#include "content/SeaScene.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/menu/MenuMgr.h"
#include "game/state/GameManager.h"
#include "game/state/Keys.h"
#include "input/Input.h"
#include "render/Renderer.h"
#include "store/SettingsStore.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Rect.h"
#include "ui/Slider.h"
#include "ui/WindowSpace.h"

namespace dm {
namespace {

// A window of the offscreen video driver, drawn and kept for reading back.
app::RigOptions Offscreen(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    app::RigOptions r;
    r.frontend.window = true;
    r.frontend.keepFrames = true;
    r.frontend.width = width;
    r.frontend.height = height;
    return r;
}

struct MenuOnScreen : app::GameRig {
    int width, height;

    MenuOnScreen(int w, int hgt) : GameRig(Offscreen(w, hgt)), width(w), height(hgt) {
        store->SetInt(keys::kNpa, 0);  // answered before
    }

    // The menu with the first three arrival levels of the first ship passed.
    void Open() {
        GameManager& gm = OpenMenu();
        gm.sv.effSave[0] = 81;
        gm.sv.effSave[1] = 94;
        gm.sv.effSave[2] = 67;
        gm.timeOfDay = 0.3f;  // morning
        world.LoadSceneNow(content::kMenuScene);
        Frames(40);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    void Click(const char* name) {
        GameObject* widget = world.Find(name);
        ASSERT_NE(widget, nullptr) << name;
        const ui::Rect& r = *widget->GetComponent<ui::Rect>();
        const Vec2 at = ui::ScreenToWindow(r.LocalToScreenPoint(r.localRect().center()),
                                           Vec2(width, height));
        Input::Of(world)->PointerDown(Input::kMousePointer, at);
        Frames(1);
        Input::Of(world)->PointerUp(Input::kMousePointer, at);
        Frames(4);
    }

    std::vector<std::uint8_t> Picture(const std::string& shotName) {
        std::vector<std::uint8_t> px;
        int w = 0, hgt = 0;
        EXPECT_TRUE(frontend->renderer().ReadLastFrame(px, w, hgt));
        if (const char* dir = std::getenv("DM_SHOTS")) {
            frontend->SaveScreenshot(std::string(dir) + "/menu_" + std::to_string(width) + "_" +
                                            shotName + ".png",
                                        error);
        }
        return px;
    }

    // Every shown button and slider lies wholly on the screen.
    void ExpectControlsOnScreen(const std::string& panel) {
        const ui::Box screen{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
        std::vector<const ui::Rect*> controls;
        for (const ui::Button* b : world.FindObjectsOfType<ui::Button>()) {
            controls.push_back(b->GetComponent<ui::Rect>());
        }
        for (const ui::Slider* s : world.FindObjectsOfType<ui::Slider>()) {
            controls.push_back(s->GetComponent<ui::Rect>());
        }
        EXPECT_FALSE(controls.empty());
        for (const ui::Rect* r : controls) {
            const ui::Box local = r->localRect();
            const Vec2 a = r->LocalToScreenPoint(local.min), b = r->LocalToScreenPoint(local.max());
            EXPECT_TRUE(screen.Contains(a) && screen.Contains(b))
                << panel << ": " << r->gameObject().name << " runs off a " << width << " x "
                << height << " screen";
        }
    }
};

double ChangedShare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
        if (d > 30) ++changed;
    }
    return static_cast<double>(changed) / static_cast<double>(a.size() / 4);
}

class MenuScreenshot : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(MenuScreenshot, EveryPanelKeepsItsControlsOnScreen) {
    const auto [w, hgt] = GetParam();
    MenuOnScreen m(w, hgt);
    if (!m.frontend) GTEST_SKIP() << "no GL window here: " << m.error;
    m.Open();
    MenuMgr& menu = *MenuMgr::instance();

    std::vector<std::uint8_t> last = m.Picture("main");
    m.ExpectControlsOnScreen("main");
    const auto next = [&](const char* shot) {
        m.ExpectControlsOnScreen(shot);
        const std::vector<std::uint8_t> now = m.Picture(shot);
        EXPECT_GT(ChangedShare(last, now), 0.02) << shot << " looks like the picture before";
        last = now;
    };

    for (int i = 0; i < 3; ++i) m.Click("ShipNext");  // ship 3: ten levels to pass
    m.Frames(30);
    ASSERT_TRUE(menu.lockPanel->activeInHierarchy());
    next("locked");
    for (int i = 0; i < 3; ++i) m.Click("ShipPrev");
    m.Click("Play");
    next("levels");
    m.Click("Back");
    m.Click("Settings");
    next("settings");
    menu.daySlider->SetValue(0.72f);  // late at night
    m.Frames(10);
    EXPECT_FALSE(menu.isDay);
    next("settings_night");
    m.Click("Back");
    next("night");
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, MenuScreenshot,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1200, 540}));

}  // namespace
}  // namespace dm
