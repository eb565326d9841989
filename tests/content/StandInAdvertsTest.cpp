/*
 * Drives StandInAdverts in a headless world and checks which events an advert reports, in what
 * order, and whether its card object is present. Load() passes an advert from a loader into the
 * fixture's `advert` and subscribes callbacks that append to `heard`; a test then calls Show(),
 * raises the click of the card's one button and compares the list. Dismissal frees the advert from
 * within its own callback, so `advert` is null after a normal close. The failure setting goes into
 * the store before each StandInAdverts is made, and the same test checks that banners follow it
 * too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ads/StandInAdverts.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/state/Keys.h"
#include "store/SettingsStore.h"
#include "support/HeadlessWorld.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace dm::content {
namespace {

struct StandInAdvertsTest : ::testing::Test {
    std::unique_ptr<SettingsStore> store = SettingsStore::OpenInMemory();
    // Members are destroyed in reverse order, so the advert goes before the world it was shown in,
    // and the store outlives the world that was given its raw pointer.
    test::HeadlessWorld h;
    std::vector<std::string> heard;
    std::unique_ptr<LoadedAdvert> advert;
    bool loadFailed = false;

    void SetUp() override { h.world.ProvideService<SettingsStore>(store.get()); }

    // Loads one advert of `kind`, keeping it in `advert` with every event noted in `heard`.
    // Like the game, the advert is destroyed by its own dismissal.
    void Load(StandInAdverts& ads, AdvertKind kind) {
        std::unique_ptr<AdvertLoader> loader = ads.CreateLoader(kind);
        loader->Load(
            AdvertRequest{"unit"},
            [this](std::unique_ptr<LoadedAdvert> a) { advert = std::move(a); },
            [this](const AdvertError&) { loadFailed = true; });
        // The result is looked at straight after loader->Load(), so this relies on the callbacks
        // having run inside that call. A failed load leaves nothing to subscribe to.
        if (!advert) return;
        AdvertEvents e;
        e.shown = [this] { heard.push_back("shown"); };
        e.impression = [this] { heard.push_back("impression"); };
        e.rewarded = [this] { heard.push_back("rewarded"); };
        e.failedToShow = [this](const AdvertError&) { heard.push_back("failedToShow"); };
        // The event is noted first because the reset may destroy this closure together with its
        // captured `this`.
        e.dismissed = [this] {
            heard.push_back("dismissed");
            advert.reset();
        };
        advert->Subscribe(std::move(e));
    }

    GameObject* Card() const { return h.world.Find("AdvertCard"); }

    ui::Button& CloseButton() const {
        // The card must be up, as Card() is dereferenced here without a check.
        std::vector<ui::Button*> buttons = Card()->GetComponentsInChildren<ui::Button>();
        EXPECT_EQ(buttons.size(), 1u);
        return *buttons.front();
    }
};

TEST_F(StandInAdvertsTest, CardShowsAndItsCloseButtonEndsTheAdvert) {
    struct Case {
        AdvertKind kind;
        std::vector<std::string> atClose;
    };
    // A rewarded advert has to grant its reward before it reports dismissal; an interstitial
    // reports the dismissal alone.
    for (const Case& c : {Case{AdvertKind::Rewarded, {"rewarded", "dismissed"}},
                          Case{AdvertKind::Interstitial, {"dismissed"}}}) {
        StandInAdverts ads(h.world);
        heard.clear();
        Load(ads, c.kind);
        ASSERT_TRUE(advert);  // at once
        EXPECT_EQ(Card(), nullptr);

        advert->Show();
        EXPECT_EQ(heard, (std::vector<std::string>{"shown", "impression"}));
        ASSERT_NE(Card(), nullptr);
        bool saysAdvert = false;
        for (const ui::Text* t : Card()->GetComponentsInChildren<ui::Text>()) {
            saysAdvert = saysAdvert || t->text == "advertisement";
        }
        EXPECT_TRUE(saysAdvert);

        // Dropping "shown" and "impression" leaves just the events that the close itself causes.
        heard.clear();
        CloseButton().onClick.Raise();
        EXPECT_EQ(heard, c.atClose);
        EXPECT_FALSE(advert);
        h.Frames(1);
        EXPECT_EQ(Card(), nullptr);
    }
}

TEST_F(StandInAdvertsTest, AdvertDestroyedUnderItsCardReportsNothingOnClose) {
    StandInAdverts ads(h.world);
    Load(ads, AdvertKind::Rewarded);
    advert->Show();
    // The button is fetched while the advert is alive, then used after it is gone: the card does
    // not depend on the advert's lifetime.
    ui::Button& close = CloseButton();
    advert.reset();
    heard.clear();
    close.onClick.Raise();
    EXPECT_TRUE(heard.empty());
    h.Frames(1);
    EXPECT_EQ(Card(), nullptr);  // the card still goes
}

TEST_F(StandInAdvertsTest, StoredSettingMakesLoadsOrShowsFail) {
    struct Case {
        int setting;
        StandInFailure failure;
    };
    for (Case c : {Case{0, StandInFailure::None}, Case{1, StandInFailure::Load},
                   Case{2, StandInFailure::Show}}) {
        store->SetInt(keys::kAdsStandInFails, c.setting);
        StandInAdverts ads(h.world);
        EXPECT_EQ(ads.failure(), c.failure);
        heard.clear();
        // The cases share the fixture. Without this, the true left by setting 1 would make setting
        // 2 look like a failed load.
        loadFailed = false;
        advert.reset();
        Load(ads, AdvertKind::Interstitial);
        EXPECT_EQ(loadFailed, c.failure == StandInFailure::Load) << c.setting;
        EXPECT_EQ(advert != nullptr, c.failure != StandInFailure::Load) << c.setting;
        if (advert) {
            advert->Show();
            const bool fails = c.failure == StandInFailure::Show;
            const std::vector<std::string> expected =
                fails ? std::vector<std::string>{"failedToShow"}
                      : std::vector<std::string>{"shown", "impression"};
            EXPECT_EQ(heard, expected);
            EXPECT_EQ(Card() != nullptr, !fails) << c.setting;
            // After a failed show there is no card, and CloseButton() would dereference null.
            if (Card()) CloseButton().onClick.Raise();
            h.Frames(1);
        }

        // The banner shows only once loaded; a failing load leaves it hidden.
        ads.CreateBanner(640, BannerPosition::TopCentre);
        // The request to show is remembered: the later load makes the banner visible without a
        // second ShowBanner(). With setting 2 it still appears, since that failure concerns the
        // cards and not the banner.
        ads.ShowBanner();
        EXPECT_FALSE(ads.bannerVisible());
        ads.LoadBanner(AdvertRequest{"banner"});
        EXPECT_EQ(ads.bannerVisible(), c.failure != StandInFailure::Load) << c.setting;
        ads.HideBanner();
        EXPECT_FALSE(ads.bannerVisible());
    }
}

}  // namespace
}  // namespace dm::content
