// The menu as a player meets it: the advert question on a first start, a ship, a level page,
// a level and the way back with the progress shown, and the settings kept from one run of
// the program to the next.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "LevelFixture.h"
#include "game/menu/Button.h"
#include "game/menu/MenuMgr.h"
#include "input/Input.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace dm::app {
namespace {

namespace fs = std::filesystem;

LevelOptions AtMenu(std::string storePath = {}) {
    LevelOptions o;
    o.scene = content::kMenuScene;
    o.ship = 0;
    o.storePath = std::move(storePath);
    return o;
}

bool Shown(const Ref<GameObject>& object) {
    const GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

MenuMgr& Menu() {
    MenuMgr* menu = MenuMgr::instance();
    EXPECT_NE(menu, nullptr);
    return *menu;
}

TEST(MenuFlow, FirstStartAsksAboutAdvertsThenALevelIsPlayedAndLeft) {
    SeaLevel game(AtMenu());
    ASSERT_TRUE(Shown(Menu().adsPanel));
    game.Tap("No");
    EXPECT_FALSE(Shown(Menu().adsPanel));
    EXPECT_EQ(game.store->GetInt(keys::kNpa, -1), 0);

    game.Tap("Play");
    ASSERT_TRUE(Shown(Menu().levelPanels[0]));
    EXPECT_FALSE(Shown(Menu().shipPanel));
    // Nothing passed yet: the second level stays shut, the first opens.
    game.Tap(*Menu().button[1]);
    game.Frames(2);
    EXPECT_EQ(game.world.activeScene(), content::kMenuScene);
    game.Tap(*Menu().button[0]);
    game.Frames(2);
    ASSERT_EQ(game.world.activeScene(), content::kSeaScene);
    EXPECT_EQ(GameManager::instance()->levelDiff, 0);

    // As if the level had been won, then left by its exit button.
    GameManager::instance()->sv.effSave[0] = 87;
    game.display().ExitGame();
    game.Frames(3);
    ASSERT_EQ(game.world.activeScene(), content::kMenuScene);
    EXPECT_FALSE(Shown(Menu().adsPanel)) << "the question is asked once";
    EXPECT_EQ(Menu().levelCount, 1);
    EXPECT_EQ(Menu().progressText->text, "LEVELS PASSED: 1");
    game.Tap("Play");
    EXPECT_EQ(Menu().button[0]->GetComponent<Button>()->percentText->text, "87%");
    EXPECT_TRUE(Menu().button[1]->GetComponent<Button>()->isActive);
    // The built pages carry the padlock: off on the open levels, on the first closed one.
    EXPECT_FALSE(Shown(Menu().button[1]->GetComponent<Button>()->lockMark));
    EXPECT_TRUE(Shown(Menu().button[2]->GetComponent<Button>()->lockMark));
}

TEST(MenuFlow, TheSettingsAreKeptForTheNextRun) {
    // The process id too: several test runs may share the machine's temporary folder.
    const fs::path dir =
        fs::temp_directory_path() / ("dockmaster-menu-settings-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "settings.db").string();
    struct Setting {
        Ref<ui::Slider> MenuMgr::*slider;
        float value;
    };
    const Setting settings[] = {
        {&MenuMgr::stormSlider, 0.6f},   {&MenuMgr::volumeSlider, 0.4f},
        {&MenuMgr::icebergsSlider, 7},   {&MenuMgr::trafficSlider, 3},
        {&MenuMgr::bombSlider, 12},
    };
    {
        SeaLevel first(AtMenu(path));
        first.Tap("Yes");
        first.GameSeconds(1);  // the icebergs have found their places
        for (const Setting& s : settings) (Menu().*s.slider)->SetValue(s.value);
        first.Tap("Settings");
        first.Tap("Quality");  // high, the default, wraps round to low
    }
    SeaLevel second(AtMenu(path));
    second.GameSeconds(1);
    EXPECT_FALSE(Shown(Menu().adsPanel));
    EXPECT_EQ(GameManager::instance()->npa, 1);
    for (const Setting& s : settings) EXPECT_FLOAT_EQ((Menu().*s.slider)->value(), s.value);
    EXPECT_EQ(GameManager::instance()->quality, 0);
    EXPECT_EQ(Menu().qualityTextField->text, Menu().qualityText[0]);
    int shownBergs = 0;
    for (const Ref<GameObject>& berg : Menu().icebergs) shownBergs += Shown(berg) ? 1 : 0;
    EXPECT_EQ(shownBergs, 7);
    fs::remove_all(dir);
}

TEST(MenuFlow, EscapeStepsBackFromTheLevelPagesAndTheSettingsButNotFromTheQuestion) {
    SeaLevel game(AtMenu());
    Input& keys = *Input::Of(game.world);
    auto escape = [&] {
        keys.Press(Key::Escape);
        game.Frames(1);
        keys.Release(Key::Escape);
        game.Frames(1);
    };
    escape();
    EXPECT_TRUE(Shown(Menu().adsPanel)) << "the advert question waits for its answer";
    game.Tap("No");

    game.Tap("Play");
    game.Tap("Next");  // the second page
    ASSERT_TRUE(Shown(Menu().levelPanels[1]));
    escape();
    EXPECT_FALSE(Shown(Menu().levelPanels[1]));
    EXPECT_TRUE(Shown(Menu().shipPanel));

    game.Tap("Settings");
    ASSERT_TRUE(Shown(Menu().settingsPanel));
    escape();
    EXPECT_FALSE(Shown(Menu().settingsPanel));
    EXPECT_TRUE(Shown(Menu().shipPanel));
    EXPECT_EQ(game.world.activeScene(), content::kMenuScene);
}

TEST(MenuFlow, TheSandboxOpensItsChartAndLeadsBack) {
    SeaLevel game(AtMenu());
    game.Tap("No");
    game.Tap("Sandbox");
    game.Frames(2);
    ASSERT_EQ(game.world.activeScene(), content::kSandboxScene);
    EXPECT_TRUE(GameManager::instance()->isSandBox);
    ASSERT_NE(game.world.Find("SandShip"), nullptr);
    ASSERT_NE(game.world.Find("Target"), nullptr);

    game.Tap("Exit");
    game.Frames(2);
    ASSERT_EQ(game.world.activeScene(), content::kMenuScene);
    EXPECT_FALSE(GameManager::instance()->isSandBox) << "a level from the menu is no sandbox";
    EXPECT_TRUE(Shown(Menu().shipPanel));
}

}  // namespace
}  // namespace dm::app
