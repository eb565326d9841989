/*
 * Drives the game state's banner and rewarded adverts and the interstitial controller against
 * scripted adverts, with no real service involved. The fixture gives a headless world its store
 * and adverts, then loads a menu scene whose GameManager starts on the next frame. From there a
 * test answers or fails a pending load by hand, ends the advert that results, and counts the
 * requests that follow. Stored keys have to be written before the game is started, as consent and
 * unit ids are expected to be in use from then on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/World.h"
#include "game/state/GameManager.h"
#include "game/state/InterstitialController.h"
#include "game/state/Keys.h"
#include "store/SettingsStore.h"
#include "support/HeadlessWorld.h"
#include "support/ScriptedAdverts.h"

namespace dm {
namespace {

constexpr int kShips = 4;
constexpr AdvertKind kRewarded = AdvertKind::Rewarded;
constexpr AdvertKind kInterstitial = AdvertKind::Interstitial;
using Scripted = test::ScriptedAdverts;

// The game-state object on a menu scene, talking to adverts the test answers by hand.
struct AdvertsTest : ::testing::Test {
    // The store and the adverts are declared before the world, so they are destroyed after it. The
    // world holds bare pointers to both, and its objects may still use them while they are torn
    // down.
    std::unique_ptr<SettingsStore> store = SettingsStore::OpenInMemory();
    test::ScriptedAdverts adverts;
    test::HeadlessWorld h;

    void SetUp() override {
        // Services come before any scene is loaded, since the GameManager needs them as soon as it
        // wakes.
        h.world.ProvideService<SettingsStore>(store.get());
        h.world.ProvideService<AdvertService>(&adverts);
        h.world.RegisterScene(0, "Menu", [](World& w) {
            GameManager& gm = w.CreateObject("GameManager").AddComponent<GameManager>();
            // The number of templates sets the length of shipsforads, which is why the tests
            // expect four entries.
            for (int i = 0; i < kShips; ++i) {
                gm.shipTemplates.emplace_back("ship", [](World& ww) -> GameObject& {
                    return ww.CreateObject("ship");
                });
            }
        });
        h.world.RegisterScene(1, "Sea", [](World&) {});
    }

    // The load takes effect at once and the single frame runs the start, which makes the banner
    // and sends the first rewarded request.
    GameManager& StartGame() {
        h.world.LoadSceneNow(0);
        h.Frames(1);
        return *GameManager::instance();
    }

    InterstitialController& MakeController() {
        return h.world.CreateObject("Interstitial").AddComponent<InterstitialController>();
    }
};

TEST_F(AdvertsTest, OnlyAStoredYesIsPassedToTheSdkAtStart) {
    struct Case {
        bool stored;
        int npa;
        std::vector<bool> told;
    };
    // The rows share one store and nothing erases the key, so the row without a stored value has
    // to come first. It reads back as -1. A stored 0 is kept in npa but, like no answer, is not
    // passed on.
    for (const Case& c : {Case{false, -1, {}}, Case{true, 0, {}}, Case{true, 1, {true}}}) {
        // The GameManager of the row before is removed first, so that each round starts a new one
        // that reads the store afresh.
        if (GameManager* old = GameManager::instance()) h.world.DestroyImmediate(old->gameObject());
        adverts.consents.clear();
        if (c.stored) store->SetInt(keys::kNpa, c.npa);
        GameManager& gm = StartGame();
        EXPECT_EQ(adverts.consents, c.told) << c.npa;
        EXPECT_EQ(gm.npa, c.npa);
        EXPECT_EQ(gm.isConsent, c.npa == 1);
    }
}

TEST_F(AdvertsTest, BannerIsMadeLoadedAndHiddenButNeverShownByTheGameState) {
    GameManager& gm = StartGame();
    ASSERT_FALSE(gm.ads);
    EXPECT_EQ(adverts.bannerCreates, 1);
    EXPECT_EQ(adverts.bannerWidthDp, 540);  // 1080.5 px taken whole, then to dp
    ASSERT_EQ(adverts.bannerLoads.size(), 1u);
    EXPECT_EQ(adverts.bannerLoads[0].unitId, keys::kBannerUnitDefault);
    EXPECT_EQ(adverts.bannerShows, 0);
    EXPECT_FALSE(adverts.bannerShown);

    // The start has already hidden the banner, so only the change from this count matters.
    const int hides = adverts.bannerHides;
    gm.BannerHide();  // not shown: nothing to hide
    EXPECT_EQ(adverts.bannerHides, hides);
    gm.isBannerShow = true;
    gm.BannerHide();
    EXPECT_EQ(adverts.bannerHides, hides + 1);
    EXPECT_FALSE(gm.isBannerShow);
}

TEST_F(AdvertsTest, RewardedAdvertIsAskedForAgainAtOnceWhenDoneWith) {
    store->SetString(keys::kRewardedUnit, "unit-r");
    GameManager& gm = StartGame();
    int changes = 0;
    gm.rewardedAdChanged.Subscribe([&changes] { ++changes; });
    // The scripted adverts keep their records by kind: index 0 is the interstitial and index 1 the
    // rewarded advert.
    ASSERT_EQ(adverts.loadersMade[1], 1);
    ASSERT_EQ(adverts.Requests(kRewarded), 1);
    EXPECT_EQ(adverts.requests[1][0].unitId, "unit-r");

    // Dismissed, then failing to show: each ends the advert and asks for the next.
    for (void (*end)(Scripted::Advert&) : {&Scripted::Dismiss, &Scripted::FailShow}) {
        EXPECT_FALSE(gm.HasRewardedAd());
        const int requests = adverts.Requests(kRewarded);
        std::shared_ptr<Scripted::Advert> ad = adverts.AnswerLoad(kRewarded);
        ASSERT_TRUE(ad);
        EXPECT_TRUE(gm.HasRewardedAd());
        // One change is heard when the advert arrives and a second when it goes, which is how a
        // listener can follow HasRewardedAd. The count is reset at the end of each round.
        EXPECT_EQ(changes, 1);
        end(*ad);
        EXPECT_TRUE(ad->destroyed);
        EXPECT_FALSE(gm.HasRewardedAd());
        EXPECT_EQ(changes, 2);
        EXPECT_EQ(adverts.Requests(kRewarded), requests + 1);  // no frame needed
        EXPECT_EQ(adverts.Pending(kRewarded), 1);
        changes = 0;
    }
}

TEST_F(AdvertsTest, ShowingTheRewardedAdvertOpensTheShipAndTheRewardGrantsNothingMore) {
    GameManager& gm = StartGame();
    gm.shipInd = 3;
    std::shared_ptr<Scripted::Advert> ad = adverts.AnswerLoad(kRewarded);
    ASSERT_TRUE(ad);
    ASSERT_TRUE(gm.ShowRewardedAd());
    EXPECT_EQ(ad->shows, 1);
    // The entry at shipInd is set by the show itself. The reward that follows leaves it at 1 and
    // writes no save.
    EXPECT_EQ(gm.shipsforads, (std::vector<std::int32_t>{0, 0, 0, 1}));
    Scripted::Reward(*ad);
    EXPECT_EQ(gm.shipsforads, (std::vector<std::int32_t>{0, 0, 0, 1}));
    EXPECT_TRUE(gm.HasRewardedAd());  // still there until dismissed
    EXPECT_FALSE(store->HasKey(keys::kSave));
}

TEST_F(AdvertsTest, FailedRewardedLoadIsNotRetriedAndShowingNothingChangesNothing) {
    GameManager& gm = StartGame();
    gm.shipInd = 3;
    ASSERT_TRUE(adverts.FailLoad(kRewarded));
    // 120 frames leave room for a delayed retry to show itself, and the count must still be 1.
    h.Frames(120);
    EXPECT_EQ(adverts.Requests(kRewarded), 1);
    EXPECT_FALSE(gm.HasRewardedAd());
    EXPECT_FALSE(gm.ShowRewardedAd());
    // A show with nothing loaded returns false and must not open ship 3 either.
    EXPECT_EQ(gm.shipsforads, std::vector<std::int32_t>(kShips, 0));
    gm.DestroyRewardedAd();  // none kept: harmless
    EXPECT_EQ(adverts.Requests(kRewarded), 1);
}

TEST_F(AdvertsTest, WithAdvertsOffNoInterstitialIsAskedForOrShown) {
    GameManager& gm = StartGame();
    InterstitialController& ic = MakeController();
    gm.ads = false;
    // Three levels in a row, as a set-up could also slip in at a later one. With adverts off not
    // even the loader is made.
    for (int level = 0; level < 3; ++level) {
        InterstitialController::AtLevelStart();
        InterstitialController::ShowAtLevelEnd();
    }
    EXPECT_FALSE(ic.isSetup);
    EXPECT_EQ(adverts.loadersMade[0], 0);
    EXPECT_EQ(adverts.Requests(kInterstitial), 0);

    // One loaded while adverts were on is still not shown once they are off.
    gm.ads = true;
    InterstitialController::AtLevelStart();
    std::shared_ptr<Scripted::Advert> ad = adverts.AnswerLoad(kInterstitial);
    ASSERT_TRUE(ad);
    // The switch is read again at the moment of showing, so an advert that is already loaded stays
    // unshown.
    gm.ads = false;
    InterstitialController::ShowAtLevelEnd();
    EXPECT_EQ(ad->shows, 0);
}

TEST_F(AdvertsTest, InterstitialIsSetUpOnceAndReplacedAfterEachShow) {
    store->SetString(keys::kInterstitialUnit, "unit-i");
    GameManager& gm = StartGame();
    InterstitialController& ic = MakeController();
    gm.ads = true;
    InterstitialController::ShowAtLevelEnd();  // nothing loaded yet: nothing happens
    InterstitialController::AtLevelStart();
    // The second level start finds isSetup true, so it makes no second loader and sends no second
    // request.
    InterstitialController::AtLevelStart();
    EXPECT_TRUE(ic.isSetup);
    EXPECT_EQ(adverts.loadersMade[0], 1);
    ASSERT_EQ(adverts.Requests(kInterstitial), 1);
    EXPECT_EQ(adverts.requests[0][0].unitId, "unit-i");

    for (void (*end)(Scripted::Advert&) : {&Scripted::Dismiss, &Scripted::FailShow}) {
        const int requests = adverts.Requests(kInterstitial);
        std::shared_ptr<Scripted::Advert> ad = adverts.AnswerLoad(kInterstitial);
        ASSERT_TRUE(ad);
        InterstitialController::ShowAtLevelEnd();
        EXPECT_EQ(ad->shows, 1);
        end(*ad);
        EXPECT_TRUE(ad->destroyed);
        // The pointer is cleared together with the destroyed advert, so a level end before the
        // next load has nothing stale to show.
        EXPECT_EQ(ic.interstitial, nullptr);
        EXPECT_EQ(adverts.Requests(kInterstitial), requests + 1);
    }

    // A failed load is not retried, whatever levels come.
    ASSERT_TRUE(adverts.FailLoad(kInterstitial));
    InterstitialController::AtLevelStart();
    InterstitialController::ShowAtLevelEnd();
    h.Frames(60);
    // The three are the first request and the two replacements made above. The failed load adds
    // none.
    EXPECT_EQ(adverts.Requests(kInterstitial), 3);
    EXPECT_EQ(ic.interstitial, nullptr);
}

TEST_F(AdvertsTest, SecondInterstitialControllerIsRemovedAndTheFirstSurvivesScenes) {
    StartGame();
    InterstitialController& first = MakeController();
    GameObject& firstObject = first.gameObject();
    ASSERT_EQ(InterstitialController::instance(), &first);
    const std::size_t objects = h.world.ObjectCount();

    // The new controller destroys its own object while waking, so the returned reference is
    // already dead and is deliberately dropped.
    MakeController();
    EXPECT_EQ(h.world.ObjectCount(), objects);  // the copy went at once
    EXPECT_EQ(InterstitialController::instance(), &first);

    // This load is only queued and happens during the frames below. Reading firstObject afterwards
    // is valid only because the controller's object outlives the scene change.
    h.world.LoadScene(1);
    h.Frames(2);
    ASSERT_EQ(InterstitialController::instance(), &first);
    EXPECT_TRUE(firstObject.activeSelf());
    EXPECT_EQ(h.world.FindObjectsOfType<InterstitialController>().size(), 1u);
}

}  // namespace
}  // namespace dm
