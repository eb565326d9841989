#pragma once
// The desktop build's adverts: nothing leaves the machine. Every load answers at once, and a
// full-screen advert is a plain card reading "advertisement" with a close button; closing it
// reports the reward (for a rewarded advert) and the dismissal. The banner is a small card at
// the top centre of the screen. The stored setting "AdsStandInFails", read when it is made,
// makes every load fail (1) or every full-screen show fail (2), so the game's failure paths
// can be tried.

#include <memory>

#include "core/Object.h"
#include "platform/Advertising.h"

namespace dm {
class GameObject;
class World;
}  // namespace dm

namespace dm::content {

enum class StandInFailure { None = 0, Load = 1, Show = 2 };

class StandInAdverts : public AdvertService {
public:
    // The world the card and the banner are drawn in; its settings store must be provided.
    explicit StandInAdverts(World& world);

    StandInFailure failure() const { return failure_; }
    bool bannerVisible() const;

    void SetUserConsent(bool consent) override { consent_ = consent; }
    float SafeAreaWidthPixels() const override;
    int PixelsToDp(int pixels) const override { return pixels; }  // one pixel per dp

    void CreateBanner(int widthDp, BannerPosition position) override;
    void LoadBanner(const AdvertRequest& request) override;
    bool HasBanner() const override { return bannerCreated_; }
    void ShowBanner() override;
    void HideBanner() override;

    std::unique_ptr<AdvertLoader> CreateLoader(AdvertKind kind) override;

private:
    void ApplyBanner();

    World& world_;
    StandInFailure failure_ = StandInFailure::None;
    bool consent_ = false;
    bool bannerCreated_ = false;
    bool bannerLoaded_ = false;
    bool bannerWanted_ = false;
    Ref<GameObject> banner_;
};

}  // namespace dm::content
