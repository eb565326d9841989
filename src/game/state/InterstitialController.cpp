/*
 * Keeps one full-screen advert ready between levels and shows it at a level's end. The static
 * entry points act on the single live controller and do nothing when there is none. The first
 * level start with adverts on makes the loader and sends a request; after that, each dismissal or
 * failed show drops the advert and asks for another through the same loader.
 */
#include "game/state/InterstitialController.h"

#include "core/GameObject.h"
#include "core/World.h"
#include "game/state/GameManager.h"
#include "game/state/Keys.h"
#include "game/state/Prefs.h"
#include "platform/Advertising.h"

namespace dm {

namespace {
// Without a game state, adverts count as off.
bool AdsOn() {
    const GameManager* gm = GameManager::instance();
    return gm && gm->ads;
}
}  // namespace

InterstitialController::InterstitialController() = default;
InterstitialController::~InterstitialController() = default;

void InterstitialController::Awake() {
    // The first controller to wake stays; a later one removes itself before it can touch the
    // instance pointer.
    if (instance_) {
        world().DestroyImmediate(gameObject());
        return;
    }
    instance_ = this;
    world().DontDestroyOnLoad(gameObject());
}

void InterstitialController::OnDestroy() {
    // Nothing may call back into a destroyed object.
    interstitial.reset();
    interstitialAdLoader.reset();
    if (instance_ == this) instance_ = nullptr;
}

void InterstitialController::AtLevelStart() {
    InterstitialController* live = instance();
    // The isSetup test keeps later level starts from replacing the loader and requesting again.
    if (live && AdsOn() && !live->isSetup) live->SetupController();
}

void InterstitialController::ShowAtLevelEnd() {
    if (InterstitialController* live = instance()) live->ShowInterstitial();
}

void InterstitialController::SetupController() {
    // The loader has to exist first, since a request without one returns silently.
    SetupLoader();
    RequestInterstitial();
    isSetup = true;
}

void InterstitialController::SetupLoader() {
    GameManager* gm = GameManager::instance();
    if (!gm) return;
    interstitialAdLoader = gm->adverts().CreateLoader(AdvertKind::Interstitial);
}

void InterstitialController::RequestInterstitial() {
    if (!interstitialAdLoader) return;
    // A failed load is not retried: the next request comes from a dismissal or a failed show.
    interstitialAdLoader->Load(
        AdvertRequest{Prefs::GetString(keys::kInterstitialUnit, keys::kInterstitialUnitDefault)},
        [this](std::unique_ptr<LoadedAdvert> advert) {
            HandleInterstitialLoaded(std::move(advert));
        },
        [](const AdvertError&) {});
}

void InterstitialController::ShowInterstitial() {
    // The setting is checked again here, so an advert loaded earlier stays unshown once adverts
    // are turned off.
    if (AdsOn() && interstitial) interstitial->Show();
}

void InterstitialController::HandleInterstitialLoaded(std::unique_ptr<LoadedAdvert> advert) {
    if (!advert) return;
    // Storing the advert keeps it alive until it is shown and its events arrive; a newer one
    // replaces it.
    interstitial = std::move(advert);
    // Clicks, shows and impressions change nothing.
    AdvertEvents events;
    events.dismissed = [this] { HandleInterstitialDismissed(); };
    events.failedToShow = [this](const AdvertError&) { HandleInterstitialFailedToShow(); };
    interstitial->Subscribe(std::move(events));
}

void InterstitialController::HandleInterstitialDismissed() {
    DestroyInterstitial();
    RequestInterstitial();
}

void InterstitialController::HandleInterstitialFailedToShow() {
    DestroyInterstitial();
    RequestInterstitial();
}

void InterstitialController::DestroyInterstitial() { interstitial.reset(); }

}  // namespace dm
