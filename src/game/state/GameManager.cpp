/*
 * Keeps one game-state object alive across scene changes and handles progress records, scene
 * choice, self-play and adverts. Awake settles which copy lives and loads both records; Start then
 * applies the stored consent before it asks for a banner and a rewarded advert. Rewarded adverts
 * run in a loop: a load stores the advert and subscribes to its events, and a dismissal or failed
 * show drops it and requests the next. Results go to the arrival or departure record, picked by
 * the same flag that picks the storage key.
 */
#include "game/state/GameManager.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/state/Keys.h"
#include "game/state/ObjContainer.h"
#include "game/state/Prefs.h"
#include "game/state/SaveRecords.h"
#include "platform/Advertising.h"

namespace dm {

namespace {
// The unit is read from the preferences at each request, so a changed value counts from the next
// load on.
AdvertRequest RequestFor(std::string_view unitKey, std::string_view unitDefault) {
    return AdvertRequest{Prefs::GetString(unitKey, unitDefault)};
}
}  // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Awake() {
    terrainLevels.assign(std::begin(kTerrainLevelsA), std::end(kTerrainLevelsA));
    terrainLevels1.assign(std::begin(kTerrainLevelsB), std::end(kTerrainLevelsB));

    // A second copy must return here: going on would make it the live instance and load the
    // records again. Its own OnDestroy leaves the live pointer alone.
    if (instance_) {
        // The menu scene was loaded again: the live object keeps the progress and settings.
        world().DestroyImmediate(gameObject());
        return;
    }
    instance_ = this;
    world().DontDestroyOnLoad(gameObject());

    PrefUpdate(keys::kSave, sv);
    PrefUpdate(keys::kSaveDep, svDep);

    if (auto* registry = world().FindObjectOfType<ObjContainer>()) {
        if (!registry->isAwake) registry->ObjAwake();
    }
}

void GameManager::Start() {
    const std::int32_t stored = Prefs::Get(keys::kNpaSetting);
    // Only a stored 1 reaches the advert service; any other value is just copied to npa.
    if (stored == 1) {
        adverts().SetUserConsent(true);
        isConsent = true;
    }
    npa = stored;
    RequestBanner();
    SetupLoader();
    RequestRewardedAd();
    // ShowRewardedAd checks the ship index against this size, so no ship can be marked before this
    // runs.
    shipsforads.assign(shipTemplates.size(), 0);
}

void GameManager::OnDestroy() {
    // Nothing may call back into a destroyed object.
    rewardedAd.reset();
    rewardedAdLoader.reset();
    // A removed duplicate also comes through here and must not clear the pointer to the live
    // object.
    if (instance_ == this) instance_ = nullptr;
}

void GameManager::PrefUpdate(std::string_view prefKey, Save& save) {
    records::Load(prefKey, save, shipTemplates.size() * kLevelsPerShip);
}

// Refuses sandbox runs and out-of-range levels, then leaves the comparison and the write to
// StoreBest, whose answer it returns.
bool GameManager::SaveResult(std::int32_t eff) {
    if (isSandBox) return false;
    Save& record = departure ? svDep : sv;
    const std::string_view key = departure ? keys::kSaveDep : keys::kSave;
    if (shipInd < 0 || levelDiff < 0 || levelDiff >= kLevelsPerShip) return false;
    // Each ship owns a block of 60 slots: ship 2, level 5 gives 2 * 60 + 5 = 125. The level check
    // above keeps a result from landing in the next ship's block.
    const std::size_t index = static_cast<std::size_t>(shipInd * kLevelsPerShip + levelDiff);
    // A record shorter than the ship list is padded with zeros, keeping the results it already
    // holds.
    if (record.effSave.size() < shipTemplates.size() * kLevelsPerShip) {
        record.effSave.resize(shipTemplates.size() * kLevelsPerShip, 0);
    }
    return records::StoreBest(key, record, index, eff);
}

// Level 8 gives scene 3, level 7 gives scene 4 and level 9 stays at 1. A level put in both lists
// would get 4, as the second test overrides the first.
int GameManager::SceneForLevel(std::int32_t level) const {
    int scene = 1;
    if (std::find(terrainLevels.begin(), terrainLevels.end(), level) != terrainLevels.end()) {
        scene = 3;
    }
    if (std::find(terrainLevels1.begin(), terrainLevels1.end(), level) != terrainLevels1.end()) {
        scene = 4;
    }
    return scene;
}

void GameManager::LoadGameScene() { world().LoadScene(SceneForLevel(levelDiff)); }

void GameManager::RobotNextLevel() {
    ++robotNum;
    // Past the last level the chain starts again at the first: level 60 has no place in
    // the progress records.
    levelDiff = (levelDiff + 1) % kLevelsPerShip;
    // The lower limit of 1 keeps the range from being empty when there are no ship templates.
    shipInd = Random::Range(0, std::max(ShipCount(), 1));
    stormForce = Random::Range(0.f, 1.f);
    timeOfDay = Random::Range(0.f, 1.f);
    iceNum = Random::Range(0, 20);
    activeShipNum = Random::Range(0, 5);
    quality = Random::Range(0, 3);
    bombNum = Random::Range(0, 200);
    LoadGameScene();
}

// ----- adverts and consent

AdvertService& GameManager::adverts() const {
    // Without an advert service in the world, a silent one is made on first use and kept, so
    // callers get a valid reference and need no null check. The const_cast lets this const getter
    // store it.
    if (AdvertService* service = world().Service<AdvertService>()) return *service;
    if (!silentAdverts_) {
        const_cast<GameManager*>(this)->silentAdverts_ = std::make_unique<SilentAdvertService>();
    }
    return *silentAdverts_;
}

int GameManager::GetScreenWidthDp() const {
    const AdvertService& service = adverts();
    return service.PixelsToDp(static_cast<int>(service.SafeAreaWidthPixels()));
}

void GameManager::RequestBanner() {
    AdvertService& service = adverts();
    service.CreateBanner(GetScreenWidthDp(), BannerPosition::TopCentre);
    service.LoadBanner(RequestFor(keys::kBannerUnit, keys::kBannerUnitDefault));
    // The banner loads hidden, so it is ready before anything shows it.
    service.HideBanner();
}

void GameManager::BannerHide() {
    if (adverts().HasBanner() && isBannerShow) adverts().HideBanner();
    // Cleared even when there was no banner to hide.
    isBannerShow = false;
}

void GameManager::SetupLoader() { rewardedAdLoader = adverts().CreateLoader(AdvertKind::Rewarded); }

void GameManager::RequestRewardedAd() {
    if (!rewardedAdLoader) return;
    // A failed load is not retried: the next request comes from a dismissal or a failed show.
    rewardedAdLoader->Load(
        RequestFor(keys::kRewardedUnit, keys::kRewardedUnitDefault),
        [this](std::unique_ptr<LoadedAdvert> advert) { HandleAdLoaded(std::move(advert)); },
        [](const AdvertError&) {});
}

void GameManager::HandleAdLoaded(std::unique_ptr<LoadedAdvert> advert) {
    if (!advert) return;
    rewardedAd = std::move(advert);
    // Clicks, shows, impressions and the reward itself change nothing: the ship was opened
    // when the advert was asked for.
    AdvertEvents events;
    events.dismissed = [this] { HandleAdDismissed(); };
    events.failedToShow = [this](const AdvertError&) { HandleAdFailedToShow(); };
    rewardedAd->Subscribe(std::move(events));
    // Raised after the advert is stored, so listeners that ask HasRewardedAd() get true.
    rewardedAdChanged.Raise();
}

void GameManager::HandleAdDismissed() {
    DestroyRewardedAd();
    RequestRewardedAd();
}

void GameManager::HandleAdFailedToShow() {
    DestroyRewardedAd();
    RequestRewardedAd();
}

void GameManager::DestroyRewardedAd() {
    // With nothing loaded, listeners are not told of a change.
    if (!rewardedAd) return;
    rewardedAd.reset();
    rewardedAdChanged.Raise();
}

bool GameManager::ShowRewardedAd() {
    if (!rewardedAd) return false;
    // An index outside the list opens no ship, but the advert is still shown.
    if (shipInd >= 0 && static_cast<std::size_t>(shipInd) < shipsforads.size()) {
        shipsforads[static_cast<std::size_t>(shipInd)] = 1;
    }
    rewardedAd->Show();
    return true;
}

void GameManager::SetConsent() {
    npa = 1;
    adverts().SetUserConsent(true);
    isConsent = true;
}

void GameManager::NoSetConsent() {
    // The service hears of a refusal only if consent had been given; from -1 or 0 just npa
    // changes.
    if (npa == 1) {
        adverts().SetUserConsent(false);
        isConsent = false;
    }
    npa = 0;
}

}  // namespace dm
