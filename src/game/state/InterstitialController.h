#pragma once
// The full-screen advert between levels. Like the game-state object it lives for the whole
// run: the first one made survives every scene change and any later copy is removed at once.
// It loads nothing until a level starts with adverts in use, then keeps one interstitial
// ready, asking for the next after each one is done with.

#include <memory>

#include "core/Component.h"
#include "core/Object.h"

namespace dm {

class AdvertLoader;
class LoadedAdvert;

class InterstitialController : public Component {
public:
    InterstitialController();
    ~InterstitialController() override;

    // The live controller; nullptr before one wakes.
    static InterstitialController* instance() { return instance_.get(); }

    std::unique_ptr<AdvertLoader> interstitialAdLoader;
    std::unique_ptr<LoadedAdvert> interstitial;  // absent until one is loaded
    bool isSetup = false;                        // loader made and the first request sent

    // The level start: sets the live controller up once, when adverts are used.
    static void AtLevelStart();
    // The level end: shows the loaded interstitial of the live controller, if any.
    static void ShowAtLevelEnd();

    void SetupController();
    void SetupLoader();
    void RequestInterstitial();
    void ShowInterstitial();  // when adverts are used and one is loaded
    void HandleInterstitialLoaded(std::unique_ptr<LoadedAdvert> advert);
    void HandleInterstitialDismissed();
    void HandleInterstitialFailedToShow();
    void DestroyInterstitial();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Ref<InterstitialController> instance_;
};

}  // namespace dm
