/*
 * Runs the game-state object inside a headless world, with settings in an in-memory store, and
 * checks what it loads, saves and passes to the advert service. The fixture registers services and
 * scene builders; loading the menu scene then creates the manager, so a test that needs stored
 * data must write it before calling StartMenu. From there the tests call the manager directly and
 * compare its fields with the stored text, since several rules are about what must not be written.
 * The last test checks the progress rules on plain records, without a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/World.h"
#include "game/state/GameManager.h"
#include "game/state/Keys.h"
#include "game/state/ObjContainer.h"
#include "game/state/Progress.h"
#include "platform/Advertising.h"
#include "store/Json.h"
#include "store/SettingsStore.h"
#include "support/HeadlessWorld.h"

namespace dm {
namespace {

constexpr int kShips = 16;
// 16 ships of 60 levels make 960 entries. An entry's index is ship * 60 + level, both counted from
// 0.
constexpr std::size_t kEntries = kShips * 60;

// Each template gets its own name, but its builder makes a plain object called "ship", enough for
// tests that need only the number of ships.
std::vector<Template> BareShips(int count) {
    std::vector<Template> ships;
    for (int i = 0; i < count; ++i) {
        ships.emplace_back("ship" + std::to_string(i),
                           [](World& w) -> GameObject& { return w.CreateObject("ship"); });
    }
    return ships;
}

// A world with an in-memory store and a menu scene holding the game-state object.
struct GameStateTest : ::testing::Test {
    // The world is given raw pointers to the store and the advert service. Both are declared
    // before it, so they are destroyed after it; keep that order.
    std::unique_ptr<SettingsStore> store = SettingsStore::OpenInMemory();
    SilentAdvertService adverts;
    test::HeadlessWorld h;
    // Read by the menu builder when the scene loads, not when it is registered, so a test can
    // change it between loads.
    bool registryFirst = false;

    void SetUp() override {
        h.world.ProvideService<SettingsStore>(store.get());
        h.world.ProvideService<AdvertService>(&adverts);
        // This builder runs again whenever scene 0 is loaded, so coming back to the menu creates a
        // second GameManager beside the one already living.
        h.world.RegisterScene(0, "Menu", [this](World& w) {
            if (registryFirst) w.CreateObject("ObjContainer").AddComponent<ObjContainer>();
            w.CreateObject("GameManager").AddComponent<GameManager>().shipTemplates =
                BareShips(kShips);
            if (!registryFirst) w.CreateObject("ObjContainer").AddComponent<ObjContainer>();
        });
        h.world.RegisterScene(1, "Sea", [](World& w) {
            w.CreateObject("ObjContainer").AddComponent<ObjContainer>();
        });
        // The two terrain scenes stay empty, because the tests only ask which scene is active.
        for (int s : {3, 4}) h.world.RegisterScene(s, "Terrain", [](World&) {});
    }

    // Fill the store before calling this. The extra frame lets the first-frame set-up run, so the
    // advert calls counted by the tests have been made by the time it returns.
    GameManager& StartMenu() {
        h.world.LoadSceneNow(0);
        h.Frames(1);
        return *GameManager::instance();
    }

    std::string StoredSaveWith(std::vector<std::int32_t> entries) {
        Save s;
        s.effSave = std::move(entries);
        return ToJson(s);
    }
};

TEST_F(GameStateTest, FirstRunStartsFromZeros) {
    GameManager& gm = StartMenu();
    EXPECT_EQ(gm.sv.effSave, std::vector<std::int32_t>(kEntries, 0));
    EXPECT_EQ(gm.svDep.effSave, std::vector<std::int32_t>(kEntries, 0));
    EXPECT_FALSE(store->HasKey(keys::kSave));  // nothing written until a level is passed
    EXPECT_EQ(gm.shipsforads, std::vector<std::int32_t>(kShips, 0));
    // -1 marks that no answer is stored; 0 and 1 are answers.
    EXPECT_EQ(gm.npa, -1);
    EXPECT_EQ(adverts.consentCalls, 0);  // no answer stored: the SDK is told nothing
    EXPECT_TRUE(adverts.bannerCreated && adverts.rewardedLoaderCreated);
    EXPECT_EQ(adverts.rewardedRequests, 1);

    const int passed = progress::PassedLevelCount(gm.sv, gm.svDep, gm.ShipCount());
    EXPECT_EQ(passed, 0);
    for (int ship = 0; ship < kShips; ++ship) {
        // With nothing passed, ships 0, 1 and 2 are open and ship 3 is the first that is locked.
        EXPECT_EQ(progress::IsShipOpen(ship, passed, gm.shipsforads), ship <= 2) << ship;
        EXPECT_TRUE(progress::LevelButtonState(gm.sv, ship, 0).open);
        // Level 0 needs no earlier pass. Level 1 waits for level 0, whose entry is still zero.
        EXPECT_FALSE(progress::LevelButtonState(gm.sv, ship, 1).open);
    }
}

TEST_F(GameStateTest, StoredRecordsGrowButNeverShrink) {
    // 100 entries are fewer than the 960 needed. The values at 0 and 99 mark both ends of the
    // stored part, to show that growing moves nothing and that zeros begin at 100.
    std::vector<std::int32_t> shortArrival(100, 0);
    shortArrival[0] = 55;
    shortArrival[99] = 7;
    store->SetString(keys::kSave, StoredSaveWith(shortArrival));
    // 1000 entries, 40 more than the ships here use; the surplus has to survive loading.
    std::vector<std::int32_t> longDeparture(kEntries + 40, 3);
    store->SetString(keys::kSaveDep, StoredSaveWith(longDeparture));
    const std::string storedBefore = store->GetString(keys::kSave);

    GameManager& gm = StartMenu();
    ASSERT_EQ(gm.sv.effSave.size(), kEntries);
    EXPECT_EQ(gm.sv.effSave[0], 55);
    EXPECT_EQ(gm.sv.effSave[99], 7);
    EXPECT_EQ(gm.sv.effSave[100], 0);
    EXPECT_EQ(gm.sv.effSave.back(), 0);
    EXPECT_EQ(gm.svDep.effSave, longDeparture);
    EXPECT_EQ(store->GetString(keys::kSave), storedBefore);  // grown in memory only
}

TEST_F(GameStateTest, UnreadableRecordsKeepWhatReadsAndAreBackedUpBeforeTheNextSave) {
    // The first text breaks off after two complete numbers. The second is well-formed but has no
    // effSave list, so nothing can be taken from it.
    const std::string broken = "{\"effSave\": [1, 2,";
    const std::string foreign = "{\"somethingElse\":[4]}";
    store->SetString(keys::kSave, broken);
    store->SetString(keys::kSaveDep, foreign);
    GameManager& gm = StartMenu();
    std::vector<std::int32_t> expected(kEntries, 0);
    expected[0] = 1;
    expected[1] = 2;
    EXPECT_EQ(gm.sv.effSave, expected);  // the entries before the cut
    EXPECT_EQ(gm.svDep.effSave, std::vector<std::int32_t>(kEntries, 0));
    EXPECT_EQ(store->GetString(keys::kSave), broken);  // nothing written at start

    // Ship 0, level 2 is entry 2, the first one lost in the cut. It reads as zero, so 40 is better
    // and forces a write.
    gm.levelDiff = 2;
    ASSERT_TRUE(gm.SaveResult(40));
    Save reread;
    ASSERT_TRUE(FromJson(store->GetString(keys::kSave), reread).complete());
    EXPECT_EQ(reread.effSave.size(), kEntries);
    EXPECT_EQ(reread.effSave[0], 1);
    EXPECT_EQ(reread.effSave[2], 40);
    // The backup is the original broken text, not the repaired record that replaced it.
    EXPECT_EQ(store->GetString("Save.unreadable"), broken);
    // The departure record has a backup key of its own, so neither backup overwrites the other.
    gm.departure = true;
    ASSERT_TRUE(gm.SaveResult(50));
    EXPECT_EQ(store->GetString("SaveDep.unreadable"), foreign);
}

TEST_F(GameStateTest, OnlyTheEntriesOfShipsAndLevelsThereAreCountAndTheRestIsKept) {
    // A million passed levels, from a hand-edited file or a build with more ships.
    store->SetString(keys::kSave, StoredSaveWith(std::vector<std::int32_t>(1000000, 50)));
    GameManager& gm = StartMenu();
    // All million entries hold a pass, yet only the first 16 * 60 = 960 may be counted.
    EXPECT_EQ(progress::PassedLevelCount(gm.sv, gm.svDep, gm.ShipCount()),
              static_cast<int>(kEntries));
    // 90 beats the stored 50 at entry 3, so the record is rewritten. Its full length and last
    // entry must come through that write.
    gm.levelDiff = 3;
    ASSERT_TRUE(gm.SaveResult(90));
    Save reread;
    ASSERT_TRUE(FromJson(store->GetString(keys::kSave), reread).complete());
    EXPECT_EQ(reread.effSave.size(), 1000000u);
    EXPECT_EQ(reread.effSave[3], 90);
    EXPECT_EQ(reread.effSave[999999], 50);
}

TEST_F(GameStateTest, ResultsSaveOnlyWhenBetterIntoTheRecordOfTheKind) {
    GameManager& gm = StartMenu();
    gm.shipInd = 3;
    gm.levelDiff = 5;
    // 3 * 60 + 5 = 185.
    const std::size_t index = 3 * 60 + 5;

    EXPECT_TRUE(gm.SaveResult(60));
    EXPECT_EQ(gm.sv.effSave[index], 60);
    const std::string written = store->GetString(keys::kSave);
    EXPECT_FALSE(gm.SaveResult(60));  // equal: nothing written
    EXPECT_FALSE(gm.SaveResult(59));  // worse: nothing written
    EXPECT_EQ(store->GetString(keys::kSave), written);
    EXPECT_TRUE(gm.SaveResult(61));
    EXPECT_EQ(gm.sv.effSave[index], 61);

    // 30 is worse than the 61 at the same index of the arrival record, but it is compared with the
    // departure record, which still holds zero there.
    gm.departure = true;
    EXPECT_TRUE(gm.SaveResult(30));
    EXPECT_EQ(gm.svDep.effSave[index], 30);
    EXPECT_EQ(gm.sv.effSave[index], 61);
    Save dep;
    ASSERT_TRUE(FromJson(store->GetString(keys::kSaveDep), dep).complete());
    EXPECT_EQ(dep.effSave[index], 30);

    // 99 would beat the stored 30, so only the sandbox flag can be the reason for the refusal.
    gm.isSandBox = true;
    EXPECT_FALSE(gm.SaveResult(99));
    EXPECT_EQ(gm.svDep.effSave[index], 30);

    gm.isSandBox = false;
    gm.departure = false;
    const std::string before = store->GetString(keys::kSave);
    // 3 * 60 + 60 = 240 is also the index of ship 4, level 0, so the level must be checked before
    // the index is computed.
    gm.levelDiff = 60;  // no such level: never lands on the next ship's first entry
    EXPECT_FALSE(gm.SaveResult(90));
    EXPECT_EQ(store->GetString(keys::kSave), before);
}

TEST_F(GameStateTest, LevelsChooseTheirScene) {
    GameManager& gm = StartMenu();
    struct Case {
        int level, scene;
    };
    const Case cases[] = {{8, 3}, {7, 4}, {9, 1}, {0, 1}, {15, 3}, {21, 3}, {28, 3}, {33, 3},
                          {39, 3}, {44, 3}, {17, 4}, {36, 4}, {46, 4}, {59, 1}, {26, 1}};
    for (Case c : cases) EXPECT_EQ(gm.SceneForLevel(c.level), c.scene) << c.level;

    gm.levelDiff = 8;
    gm.LoadGameScene();
    h.Frames(1);
    EXPECT_EQ(h.world.activeScene(), 3);
}

TEST_F(GameStateTest, MenuLoadedAgainKeepsTheLiveStateObject) {
    GameManager& gm = StartMenu();
    // Both values exist only in memory. A manager rebuilt from the store would have lost them, so
    // finding them later proves that the same object lived on.
    gm.shipInd = 4;
    gm.sv.effSave[7] = 80;
    h.world.LoadScene(1);
    h.Frames(1);
    h.world.LoadScene(0);
    // These frames give the newly built second manager time to be removed before the count.
    h.Frames(3);
    EXPECT_EQ(GameManager::instance(), &gm);
    EXPECT_EQ(h.world.FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(gm.shipInd, 4);
    EXPECT_EQ(gm.sv.effSave[7], 80);
    EXPECT_EQ(adverts.rewardedRequests, 1);  // the copy's first-frame set-up never ran
}

TEST_F(GameStateTest, RegistryWakesOnceWhicheverComesFirst) {
    struct WaveStub : Component {};
    for (bool first : {false, true}) {
        registryFirst = first;
        h.world.LoadSceneNow(0);
        auto* registry = h.world.FindObjectOfType<ObjContainer>();
        ASSERT_NE(registry, nullptr);
        EXPECT_TRUE(registry->isAwake) << "registry first: " << first;
    }
    // In a play scene the state object already lives: the registry wakes itself and
    // activates the wave generator.
    h.world.RegisterScene(1, "Sea", [](World& w) {
        GameObject& waves = w.CreateObject("WaveGenerator");
        // The object starts inactive, so finding it active later shows that the registry switched
        // it on. That has to happen after waveGenerator is assigned below.
        waves.SetActive(false);
        w.CreateObject("ObjContainer").AddComponent<ObjContainer>().waveGenerator = &waves;
    });
    h.world.LoadSceneNow(1);
    auto* registry = h.world.FindObjectOfType<ObjContainer>();
    ASSERT_NE(registry, nullptr);
    EXPECT_TRUE(registry->isAwake);
    EXPECT_TRUE(registry->waveGenerator->activeSelf());
}

TEST_F(GameStateTest, StoredConsentIsPassedOnAtStart) {
    store->SetInt(keys::kNpa, 1);
    GameManager& gm = StartMenu();
    EXPECT_EQ(adverts.consentCalls, 1);
    EXPECT_TRUE(adverts.lastConsent);
    EXPECT_TRUE(gm.isConsent);
    EXPECT_EQ(gm.npa, 1);

    // Withdrawing consent reaches the advert service and the fields at once, but the store keeps
    // 1, so the next start would read consent again.
    gm.NoSetConsent();
    EXPECT_FALSE(adverts.lastConsent);
    EXPECT_FALSE(gm.isConsent);
    EXPECT_EQ(gm.npa, 0);
    EXPECT_EQ(store->GetInt(keys::kNpa), 1);  // these two never store
}

TEST_F(GameStateTest, RobotModeDrawsTheNextLevel) {
    GameManager& gm = StartMenu();
    gm.isRobot = true;
    // 200 rounds take the level past 59 and back to 0 at least three times, and give the random
    // draws many chances to leave their ranges.
    for (int round = 0; round < 200; ++round) {
        const int before = gm.levelDiff;
        gm.RobotNextLevel();
        EXPECT_EQ(gm.robotNum, round + 1);
        EXPECT_EQ(gm.levelDiff, (before + 1) % 60);
        ASSERT_GE(gm.shipInd, 0);
        ASSERT_LT(gm.shipInd, kShips);
        ASSERT_GE(gm.stormForce, 0.f);
        ASSERT_LE(gm.stormForce, 1.f);
        ASSERT_GE(gm.iceNum, 0);
        ASSERT_LT(gm.iceNum, 20);
        ASSERT_LT(gm.activeShipNum, 5);
        ASSERT_LT(gm.quality, 3);
        ASSERT_LT(gm.bombNum, 200);
    }
    // All the rounds ran without a frame between them, so the scene that ends up active must be
    // the one for the last level drawn.
    h.Frames(1);
    EXPECT_EQ(h.world.activeScene(), gm.SceneForLevel(gm.levelDiff));
    EXPECT_FALSE(store->HasKey(keys::kQuality));  // none of it is stored
}

TEST(Progress, LockTextAndLevelButtons) {
    // From ship 3 on, each ship costs ten more passes: (3 - 2) * 10 = 10 and (15 - 2) * 10 = 130.
    EXPECT_EQ(progress::LockText(3), "PASS 10 LEVELS\nTO UNLOCK");
    EXPECT_EQ(progress::LockText(15), "PASS 130 LEVELS\nTO UNLOCK");
    // An empty advert list counts as no unlocks, whatever ship is asked for.
    EXPECT_FALSE(progress::IsShipOpen(3, 9, {}));
    EXPECT_TRUE(progress::IsShipOpen(3, 10, {}));
    // Ship 7 would need 50 passes; the 1 at index 7 of the advert list opens it with none.
    EXPECT_TRUE(progress::IsShipOpen(7, 0, {0, 0, 0, 0, 0, 0, 0, 1}));

    Save s;
    // Two ships, with results only for ship 1, so reading without the offset of 60 would find
    // zeros.
    s.effSave.assign(2 * 60, 0);
    s.effSave[60 + 0] = 100;
    s.effSave[60 + 1] = 37;
    s.effSave[60 + 3] = 12;  // passed out of order: level 3 (index 2) is the open gap
    struct Case {
        int level;
        bool open;
        const char* percent;
    };
    // Index 2 is open as the first gap and index 3 because it has a result. Index 4 stays closed
    // although the level before it is passed: only the first gap opens.
    for (Case c : {Case{0, true, "100%"}, Case{1, true, "37%"}, Case{2, true, ""},
                   Case{3, true, "12%"}, Case{4, false, ""}, Case{59, false, ""}}) {
        const auto b = progress::LevelButtonState(s, 1, c.level);
        EXPECT_EQ(b.open, c.open) << c.level;
        EXPECT_EQ(b.percent, c.percent) << c.level;
        EXPECT_EQ(b.label, std::to_string(c.level + 1));
    }
}

}  // namespace
}  // namespace dm
