/*
 * Drives the menu through the calls, clicks and slider moves a player would cause, then checks the
 * panels, the game-state object and the in-memory store. The fixture registers the scenes but
 * loads none, so a test can write stored records before its first StartMenu. Each StartMenu
 * rebuilds the menu while the game-state object lives on, which makes a second call a return visit
 * within the same run. A MenuMgr reference belongs to one visit and must be fetched again after
 * the next load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/World.h"
#include "game/menu/Button.h"
#include "game/menu/Handler.h"
#include "game/menu/MenuMgr.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/state/Keys.h"
#include "game/state/Save.h"
#include "math/Angles.h"
#include "math/Curve.h"
#include "render/ParticleSystem.h"
#include "store/Json.h"
#include "store/SettingsStore.h"
#include "support/HeadlessWorld.h"
#include "support/ScriptedAdverts.h"
#include "ui/Rect.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace dm {
namespace {

constexpr int kShips = 4;  // ships 0-2 always open, ship 3 needs 10 passed levels
const std::vector<std::string> kShipNames{"TUG", "FERRY", "TANKER", "LINER"};

// A picture of a ship: no body, so it only floats in the showcase; a night-lights object
// and one funnel's smoke.
Template StandInShip(int i) {
    // The index is captured by value, since the template is run again each time the menu shows
    // this ship.
    return Template("Ship" + std::to_string(i), [i](World& w) -> GameObject& {
        GameObject& hull = w.CreateObject("Ship" + std::to_string(i));
        ShipNew& s = hull.AddComponent<ShipNew>();
        GameObject& night = w.CreateObject("Night", &hull.transform());
        // Off to begin with, so a test that finds it on knows that the menu's day switch did it.
        night.SetActive(false);
        s.shipNight = &night;
        s.smoke.push_back(&w.CreateObject("Smoke", &hull.transform()).AddComponent<ParticleSystem>());
        return hull;
    });
}

// Builds a button with its two texts and its lock mark as children and wires them to the Button's
// fields, through which the tests read what a level shows.
Template LevelButtonTemplate() {
    return Template("LevelButton", [](World& w) -> GameObject& {
        ui::Rect& r = ui::CreateWidget(w, "LevelButton");
        Button& b = r.gameObject().AddComponent<Button>();
        b.levelText = &ui::CreateWidget(w, "Level", &r).gameObject().AddComponent<ui::Text>();
        b.percentText = &ui::CreateWidget(w, "Percent", &r).gameObject().AddComponent<ui::Text>();
        b.lockMark = &ui::CreateWidget(w, "LockMark", &r).gameObject();
        return r.gameObject();
    });
}

// The menu scene with the game-state object, on an in-memory store. Scene 1 stands for the
// play scene a level button loads.
struct MenuTest : ::testing::Test {
    // Declared before the world, so the store and the adverts are destroyed after it. The world is
    // given plain pointers to both and must not outlive them.
    std::unique_ptr<SettingsStore> store = SettingsStore::OpenInMemory();
    test::ScriptedAdverts adverts;
    test::HeadlessWorld h;

    // The services have to be in place before a scene is loaded, because the menu works with the
    // store and the adverts from its start.
    void SetUp() override {
        h.world.ProvideService<SettingsStore>(store.get());
        h.world.ProvideService<AdvertService>(&adverts);
        h.world.RegisterScene(0, "Menu", [](World& w) { BuildMenuScene(w); });
        h.world.RegisterScene(1, "Sea", [](World&) {});
    }

    // The range is set here, before any test moves the slider. The returned pointer does not own
    // the slider, which belongs to its widget in the world.
    static ui::Slider* MakeSlider(World& w, const char* name, float min, float max) {
        ui::Slider& s = ui::CreateWidget(w, name).gameObject().AddComponent<ui::Slider>();
        s.SetRange(min, max);
        return &s;
    }

    static void BuildMenuScene(World& w) {
        // Runs on each load of the scene, yet the game-state object of an earlier load remains the
        // one that instance() gives. Tests rely on this to carry choices from one visit to the
        // next.
        GameManager& gm = w.CreateObject("GameManager").AddComponent<GameManager>();
        for (int i = 0; i < kShips; ++i) gm.shipTemplates.push_back(StandInShip(i));

        MenuMgr& m = w.CreateObject(MenuMgr::kObjectName).AddComponent<MenuMgr>();
        m.buttonTemplate = LevelButtonTemplate();
        m.icebergTemplate = Template("Iceberg", [](World& ww) -> GameObject& {
            return ww.CreateObject("Iceberg");
        });
        // These panels only need to be switched on and off, so bare objects do. Going through the
        // addresses of the fields fills them all in one loop.
        for (Ref<GameObject>* panel : {&m.typePanel, &m.loadingPanel, &m.shipPanel, &m.camBase,
                                       &m.mainPanel, &m.lockPanel, &m.arrivalText, &m.depText,
                                       &m.rewardedButton, &m.settingsPanel, &m.adsPanel}) {
            *panel = &w.CreateObject("Panel");
        }
        // The panels hidden here are those that tests expect to see opened, so finding one active
        // means the menu opened it.
        m.loadingPanel->SetActive(false);
        m.adsPanel->SetActive(false);
        m.lockPanel->SetActive(false);
        m.rewardedButton->SetActive(false);
        // The pages are widgets, unlike the panels above, because the level buttons become their
        // children and are placed by local position.
        for (auto& page : m.levelPanels) {
            page = &ui::CreateWidget(w, "LevelPage").gameObject();
            page->SetActive(false);
        }
        m.volumeSlider = MakeSlider(w, "Volume", 0, 1);
        m.daySlider = MakeSlider(w, "Day", 0, 1);
        m.stormSlider = MakeSlider(w, "Storm", 0, 1);
        m.icebergsSlider = MakeSlider(w, "Icebergs", 0, 20);
        m.trafficSlider = MakeSlider(w, "Traffic", 0, 10);
        m.bombSlider = MakeSlider(w, "Bomb", 0, 200);
        m.shipText = kShipNames;
        for (Ref<ui::Text>* field : {&m.shipTextField, &m.lockText, &m.qualityTextField}) {
            *field = &ui::CreateWidget(w, "Text").gameObject().AddComponent<ui::Text>();
        }
        // Full sun until halfway through the day, then down to 0.05 at t = 0.9.
        m.sunCurve = Curve::Linear(0.5f, 0.2f, 0.9f, 0.05f);
    }

    // (Re)enters the menu and runs its first frame; the game-state object lives on.
    MenuMgr& StartMenu() {
        h.world.LoadSceneNow(0);
        h.Frames(1);
        return *MenuMgr::instance();
    }

    GameManager& gm() { return *GameManager::instance(); }

    // Makes a stored record with 60 entries for each ship, where 0 means not passed. A passed
    // index i gets 50 + i percent, so index 2 holds 52 and a button that shows another level's
    // result is noticed.
    static std::string StoredSave(const std::vector<int>& passedIndices) {
        Save s;
        s.effSave.assign(kShips * 60, 0);
        for (int i : passedIndices) s.effSave[static_cast<std::size_t>(i)] = 50 + i;
        return ToJson(s);
    }

    static Button& LevelButton(const MenuMgr& m, int i) {
        return *m.button[static_cast<std::size_t>(i)]->GetComponent<Button>();
    }
};

TEST_F(MenuTest, ShipThreeOpensAtTenPassedLevelsOfEitherKind) {
    StartMenu();
    struct Case {
        int arrival, departure;
        bool open;
    };
    // One level short and exactly enough: 9 + 0 stays closed, while 6 + 4 = 10 opens the ship,
    // which shows that arrivals and departures are added together.
    for (Case c : {Case{9, 0, false}, Case{6, 4, true}}) {
        // The game-state object outlives the menu, so both records must be emptied or the second
        // case would count the levels of the first.
        gm().sv.effSave.assign(kShips * 60, 0);
        gm().svDep.effSave.assign(kShips * 60, 0);
        for (int i = 0; i < c.arrival; ++i) gm().sv.effSave[static_cast<std::size_t>(i)] = 80;
        // Indices from 60 on belong to ship 1, so the count has to cover more than the first
        // ship's levels.
        for (int i = 0; i < c.departure; ++i) gm().svDep.effSave[static_cast<std::size_t>(60 + i)] = 80;
        // Starting from ship 2 puts ship 3 one step ahead.
        gm().shipInd = 2;
        MenuMgr& m = StartMenu();  // the count is taken at the menu's start
        EXPECT_EQ(m.levelCount, c.arrival + c.departure);
        EXPECT_TRUE(m.mainPanel->activeSelf());  // ship 2 is always open
        m.ShipSelection(+1);
        const std::string label = std::to_string(c.arrival) + "+" + std::to_string(c.departure);
        EXPECT_EQ(m.mainPanel->activeSelf(), c.open) << label;
        EXPECT_EQ(m.lockPanel->activeSelf(), !c.open) << label;
        if (!c.open) {
            EXPECT_EQ(m.lockText->text, "PASS 10 LEVELS\nTO UNLOCK");
        }
        EXPECT_FALSE(m.rewardedButton->activeSelf()) << "no rewarded advert is loaded";
    }
}

TEST_F(MenuTest, RewardButtonOffersALoadedAdvertAndOpensTheShipForTheRun) {
    MenuMgr& m = StartMenu();
    // The first visit shows ship 0, so one step back wraps round to the last ship.
    m.ShipSelection(-1);  // ship 3, closed
    ASSERT_TRUE(m.lockPanel->activeSelf());
    EXPECT_FALSE(m.rewardedButton->activeSelf());
    m.ShowRewarded();  // none loaded: nothing happens
    EXPECT_TRUE(m.lockPanel->activeSelf());
    EXPECT_EQ(gm().shipsforads[3], 0);

    // Answers the rewarded load that the menu has already asked for. The handle is kept to count
    // the shows and to end the advert by hand.
    std::shared_ptr<test::ScriptedAdverts::Advert> ad = adverts.AnswerLoad(AdvertKind::Rewarded);
    ASSERT_TRUE(ad);
    EXPECT_TRUE(m.rewardedButton->activeSelf());  // follows the advert as it arrives
    m.ShowRewarded();
    EXPECT_EQ(ad->shows, 1);
    EXPECT_EQ(gm().shipsforads[3], 1);
    EXPECT_TRUE(m.mainPanel->activeSelf());  // open before the advert ends
    EXPECT_FALSE(m.lockPanel->activeSelf());
    test::ScriptedAdverts::Dismiss(*ad);
    EXPECT_FALSE(m.rewardedButton->activeSelf());

    // Ship 3 stays open for the run; a next advert is offered for ships still closed only.
    ASSERT_TRUE(adverts.AnswerLoad(AdvertKind::Rewarded));
    EXPECT_FALSE(m.rewardedButton->activeSelf());
    // Stepping away and back makes the menu decide afresh whether ship 3 is open, so the result
    // comes from the mark kept in shipsforads and not from panels left as they were.
    m.ShipSelection(-1);  // ship 2: always open
    m.ShipSelection(+1);
    EXPECT_TRUE(m.mainPanel->activeSelf());
    EXPECT_FALSE(m.rewardedButton->activeSelf());
}

TEST_F(MenuTest, OnlyPassedLevelsAndTheFirstUnpassedOneOpen) {
    struct Case {
        std::vector<int> passed;  // arrival indices of ship 0
        int open;                 // buttons 0..open-1 open, the rest closed
    };
    // With nothing passed only button 0 opens. With indices 0 and 2 passed, index 1 is the first
    // unpassed one, so buttons 0 to 2 are open and the rest closed.
    for (const Case& c : {Case{{}, 1}, Case{{0, 2}, 3}}) {
        // Stored before the scene loads, because a new game-state object reads its record as it
        // starts.
        store->SetString(keys::kSave, StoredSave(c.passed));
        h.world.LoadSceneNow(0);  // a fresh game-state object reads the record
        h.Frames(1);
        MenuMgr& m = *MenuMgr::instance();
        for (int i = 0; i < MenuMgr::kLevelButtons; ++i) {
            const Button& b = LevelButton(m, i);
            const bool passed = std::find(c.passed.begin(), c.passed.end(), i) != c.passed.end();
            ASSERT_EQ(b.isActive, i < c.open) << "level " << i + 1;
            EXPECT_EQ(b.levelText->text, std::to_string(i + 1));
            EXPECT_EQ(b.levelText->color, i < c.open ? m.greenColor : m.grayColor);
            ASSERT_TRUE(b.lockMark) << "level " << i + 1;
            EXPECT_EQ(b.lockMark->activeSelf(), i >= c.open) << "level " << i + 1;
            // An open level that is not passed yet shows no percentage: in the second case button
            // 1 stays blank between 50% and 52%.
            EXPECT_EQ(b.percentText->text, passed ? std::to_string(50 + i) + "%" : "");
        }
        // The next case starts a new run: a fresh game-state object.
        h.world.DestroyImmediate(GameManager::instance()->gameObject());
    }
}

TEST_F(MenuTest, LevelButtonsAreLaidOutFiveByFourOnEachPage) {
    MenuMgr& m = StartMenu();
    struct Case {
        int id;
        Vec2 at;
    };
    // Columns are 150 apart from x = -300 and rows 128 apart from y = 192, filled left to right
    // and then down. Button 45 is number 5 on its page, so it starts the second row at (-300, 64).
    for (Case c : {Case{0, {-300, 192}}, Case{7, {0, 64}}, Case{19, {300, -192}},
                   Case{45, {-300, 64}}}) {
        const GameObject& b = *m.button[static_cast<std::size_t>(c.id)];
        EXPECT_EQ(b.GetComponent<Button>()->buttonID, c.id);
        // With 20 buttons to a page, button 45 belongs to page 45 / 20 = 2.
        EXPECT_EQ(b.transform().parent(), &m.levelPanels[static_cast<std::size_t>(c.id / 20)]->transform());
        EXPECT_EQ(b.GetComponent<ui::Rect>()->localPosition(), c.at) << c.id;
    }
}

TEST_F(MenuTest, ClosedLevelIgnoresTheClickAndAnOpenOneLoadsIt) {
    store->SetString(keys::kSave, StoredSave({0, 1}));
    MenuMgr& m = StartMenu();
    m.ShipPlay();
    // Set to a known value, so that a closed button which chose its level anyway would show as 3.
    gm().levelDiff = 0;

    LevelButton(m, 3).ButtonClick();  // level 4: closed
    h.Frames(1);
    EXPECT_EQ(gm().levelDiff, 0);
    EXPECT_FALSE(m.loadingPanel->activeSelf());
    EXPECT_EQ(h.world.activeScene(), 0);

    LevelButton(m, 2).ButtonClick();  // level 3: the first unpassed
    EXPECT_EQ(gm().levelDiff, 2);
    // The click shows the loading panel at once, but the scene changes during the next frame. The
    // panel is checked first because it goes with the menu scene.
    EXPECT_TRUE(m.loadingPanel->activeSelf());
    h.Frames(1);
    EXPECT_EQ(h.world.activeScene(), 1);
}

TEST_F(MenuTest, QualityWrapsBothWaysAndIsStored) {
    MenuMgr& m = StartMenu();
    ASSERT_EQ(gm().quality, 2);  // nothing stored: the default
    struct Case {
        int step, quality;
        const char* name;
        float smoke;
    };
    // From the default 2, a step up wraps to 0, a step down wraps back to 2, and one more gives 1.
    for (Case c : {Case{+1, 0, "LOW", 0}, Case{-1, 2, "HIGH", 20}, Case{-1, 1, "MEDIUM", 20}}) {
        m.QualityChange(c.step);
        EXPECT_EQ(gm().quality, c.quality);
        // The fallback of -1 is no valid quality, so a value that was never stored can't pass for
        // one.
        EXPECT_EQ(store->GetInt(keys::kQuality, -1), c.quality);
        EXPECT_EQ(m.qualityTextField->text, c.name);
        // The ship is rebuilt: its smoke follows the quality.
        EXPECT_EQ(m.ship->GetComponent<ShipNew>()->smoke[0]->emissionRate, c.smoke) << c.quality;
    }
    // The last step left the quality at 1 in the living game-state object, so the 0 seen after the
    // restart must have been read from the store by the menu.
    store->SetInt(keys::kQuality, 0);
    StartMenu();
    EXPECT_EQ(gm().quality, 0);
}

TEST_F(MenuTest, ShipChoiceWrapsAroundBothWays) {
    MenuMgr& m = StartMenu();
    ASSERT_EQ(gm().shipInd, 0);
    struct Case {
        int step, ship;
    };
    // With four ships, 0 - 1 wraps to 3, 3 + 1 wraps to 0, and then 1 follows without a wrap.
    for (Case c : {Case{-1, kShips - 1}, Case{+1, 0}, Case{+1, 1}}) {
        m.ShipSelection(c.step);
        h.Frames(1);  // the ship shown before goes at the end of the frame
        EXPECT_EQ(gm().shipInd, c.ship);
        EXPECT_EQ(m.shipTextField->text, kShipNames[static_cast<std::size_t>(c.ship)]);
        EXPECT_EQ(m.ship->name, "Ship" + std::to_string(c.ship));
        EXPECT_TRUE(m.ship->GetComponent<ShipNew>()->isMenu);
        EXPECT_EQ(h.world.FindObjectsOfType<ShipNew>().size(), 1u);
        // A replaced ship must drop its subscription; otherwise the count would grow by one with
        // each choice.
        EXPECT_EQ(m.daySwitch.Count(), 1u);  // only the shown ship's lights listen
    }
}

TEST_F(MenuTest, DuskSwitchesToNightOnceAndTellsTheShipsLights) {
    MenuMgr& m = StartMenu();  // the day slider starts at 0.5: sun 0.2
    ASSERT_TRUE(m.isDay);
    // Records each notice in order, so a repeated one shows up as an extra entry.
    std::vector<bool> told;
    m.daySwitch.Subscribe([&told](bool day) { told.push_back(day); });
    GameObject& night = *m.ship->GetComponent<ShipNew>()->shipNight;
    ASSERT_FALSE(night.activeSelf());

    // Between t = 0.5 and 0.9 the sun falls from 0.2, which counts as day, to 0.05, which counts
    // as night. After that the curve is flat.
    m.daySlider->SetValue(0.9f);  // sun 0.05
    m.daySlider->SetValue(1.f);   // still 0.05
    EXPECT_FALSE(m.isDay);
    // Two slider moves gave a single notice, as listeners are told of a change and not of each new
    // value.
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_TRUE(night.activeSelf());
    // The time of day follows every move, including the one that caused no switch.
    EXPECT_FLOAT_EQ(gm().timeOfDay, 1.f);

    m.daySlider->SetValue(0.5f);  // sunrise
    EXPECT_TRUE(m.isDay);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    EXPECT_FALSE(night.activeSelf());
}

TEST_F(MenuTest, AcceptingConsentStoresItAndCanBeWithdrawnLater) {
    MenuMgr& m = StartMenu();
    EXPECT_TRUE(m.adsPanel->activeSelf());  // first start: the question is asked
    EXPECT_TRUE(adverts.consents.empty());
    m.AdsAccept();
    EXPECT_FALSE(m.adsPanel->activeSelf());
    // The stored answer is 1 for consent and 0 for refusal. A result of -1 would mean that nothing
    // had been stored.
    EXPECT_EQ(store->GetInt(keys::kNpa, -1), 1);
    EXPECT_EQ(adverts.consents, std::vector<bool>{true});
    EXPECT_TRUE(gm().isConsent);

    MenuMgr& again = StartMenu();
    EXPECT_FALSE(again.adsPanel->activeSelf());  // answered: not asked again
    again.AdsPanelOn();
    EXPECT_TRUE(again.adsPanel->activeSelf());
    again.NoAdsAccept();
    EXPECT_FALSE(again.adsPanel->activeSelf());
    EXPECT_EQ(store->GetInt(keys::kNpa, -1), 0);
    // The list holds what the advert service was told, in order: the consent and then its
    // withdrawal.
    EXPECT_EQ(adverts.consents, (std::vector<bool>{true, false}));
    EXPECT_FALSE(gm().isConsent);
}

TEST_F(MenuTest, RefusingConsentAtFirstStartStoresItWithoutTellingTheSdk) {
    MenuMgr& m = StartMenu();
    ASSERT_TRUE(m.adsPanel->activeSelf());
    m.NoAdsAccept();
    EXPECT_FALSE(m.adsPanel->activeSelf());
    EXPECT_EQ(store->GetInt(keys::kNpa, -1), 0);
    EXPECT_EQ(gm().npa, 0);
    EXPECT_TRUE(adverts.consents.empty());  // nothing was given, so nothing is withdrawn
    // A stored refusal counts as an answer too, so the next visit does not ask again.
    EXPECT_FALSE(StartMenu().adsPanel->activeSelf());
}

TEST_F(MenuTest, SlidersStoreAtOnceAndComeBackOnTheNextVisit) {
    MenuMgr& m = StartMenu();
    struct Case {
        // A pointer to member lets one table drive different sliders of whichever menu is current.
        Ref<ui::Slider> MenuMgr::*slider;
        float value;
        std::string_view key;
        float stored;
        bool integer;
    };
    // Whole-number settings round to the nearest, with halves going to the even neighbour: 2.5
    // gives 2 but 3.5 gives 4, and 0.5 gives 0. The volume and the storm are stored as they are.
    const Case cases[] = {
        {&MenuMgr::trafficSlider, 2.5f, keys::kTraffic, 2, true},
        {&MenuMgr::trafficSlider, 3.5f, keys::kTraffic, 4, true},
        {&MenuMgr::icebergsSlider, 4.5f, keys::kIceberg, 4, true},
        {&MenuMgr::icebergsSlider, 6.4f, keys::kIceberg, 6, true},
        {&MenuMgr::bombSlider, 0.5f, keys::kBomb, 0, true},
        {&MenuMgr::bombSlider, 7.6f, keys::kBomb, 8, true},
        {&MenuMgr::volumeSlider, 0.35f, keys::kVolume, 0.35f, false},
        {&MenuMgr::stormSlider, 0.6f, keys::kStorm, 0.6f, false},
    };
    for (const Case& c : cases) {
        (m.*c.slider)->SetValue(c.value);
        // Whole and fractional settings are read by different getters. The fallback -1 lies
        // outside all the slider ranges, so a missing key can't match.
        const float stored = c.integer ? static_cast<float>(store->GetInt(c.key, -1))
                                       : store->GetFloat(c.key, -1);
        EXPECT_EQ(stored, c.stored) << c.key << " at " << c.value;
    }
    // Where a slider appears twice in the table its later value counts, so traffic ends at 4 from
    // 3.5 and icebergs at 6 from 6.4.
    EXPECT_EQ(gm().activeShipNum, 4);
    EXPECT_EQ(gm().iceNum, 6);
    EXPECT_EQ(gm().bombNum, 8);
    EXPECT_FLOAT_EQ(gm().stormForce, 0.6f);

    MenuMgr& again = StartMenu();
    h.Frames(2);  // the icebergs take their slider once they are placed
    EXPECT_EQ(again.trafficSlider->value(), 4);
    EXPECT_EQ(again.icebergsSlider->value(), 6);
    EXPECT_EQ(again.bombSlider->value(), 8);
    EXPECT_FLOAT_EQ(again.volumeSlider->value(), 0.35f);
    EXPECT_FLOAT_EQ(again.stormSlider->value(), 0.6f);
    for (int i = 0; i < MenuMgr::kIcebergs; ++i) {
        // The slider's 6 shows the first six icebergs and hides the others.
        EXPECT_EQ(again.icebergs[static_cast<std::size_t>(i)]->activeSelf(), i < 6) << i;
    }
}

TEST_F(MenuTest, DraggingThePreviewTurnsTheCameraBaseAboutItsOwnUpAxis) {
    MenuMgr& m = StartMenu();
    Transform& base = m.camBase->transform();
    base.Rotate({20, 0, 0});  // tilted: the turn is about its own axis, not the world's
    Handler& handle = ui::CreateWidget(h.world, "Preview").gameObject().AddComponent<Handler>();
    // Taken after the tilt, so these are the base's own axes and not the world's.
    const Vec3 up = base.up(), forward = base.forward();
    ui::PointerEventData e;
    // A quarter of a degree per unit dragged: 40 - 10 + 30 = 60 units make 15 degrees in all.
    for (float dx : {40.f, -10.f, 30.f}) {  // 10, -2.5 and 7.5 degrees
        e.delta = {dx, 17};                 // vertical movement turns nothing
        handle.OnDrag(e);
    }
    // A turn about the base's own up axis leaves that axis where it was, while a turn about the
    // world's would swing it round.
    EXPECT_NEAR(glm::length(base.up() - up), 0, 1e-5f);
    EXPECT_NEAR(math::SignedAngle(forward, base.forward(), up), 15, 1e-3f);
}

}  // namespace
}  // namespace dm
