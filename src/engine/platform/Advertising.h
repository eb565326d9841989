#pragma once
// The advertising service the game talks to. A phone build puts an advertising SDK behind
// it; this desktop build has a local stand-in. Every call is fire-and-forget: the game never
// waits for an advert and never shows an advert error.

#include <string>

namespace dm {

class AdvertService {
public:
    virtual ~AdvertService() = default;

    virtual void SetUserConsent(bool consent) = 0;
    // Safe-area width of the screen in density-independent pixels.
    virtual int ScreenWidthDp() const = 0;

    // Banner: create it for a width and load it hidden at the top centre; show and hide.
    virtual void CreateBanner(int widthDp, const std::string& unitId) = 0;
    virtual bool HasBanner() const = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;

    // Rewarded advert: a loader, then requests that end in a loaded advert or nothing.
    virtual void CreateRewardedLoader() = 0;
    virtual void RequestRewarded(const std::string& unitId) = 0;
};

// Does nothing and records what it was told; stands in until adverts are wired up, and
// lets tests see what the game asked for.
class SilentAdvertService : public AdvertService {
public:
    int consentCalls = 0;
    bool lastConsent = false;
    bool bannerCreated = false;
    bool bannerShown = false;
    bool rewardedLoaderCreated = false;
    int rewardedRequests = 0;

    void SetUserConsent(bool consent) override {
        ++consentCalls;
        lastConsent = consent;
    }
    int ScreenWidthDp() const override { return 1280; }
    void CreateBanner(int, const std::string&) override { bannerCreated = true; }
    bool HasBanner() const override { return bannerCreated; }
    void ShowBanner() override { bannerShown = bannerCreated; }
    void HideBanner() override { bannerShown = false; }
    void CreateRewardedLoader() override { rewardedLoaderCreated = true; }
    void RequestRewarded(const std::string&) override { ++rewardedRequests; }
};

}  // namespace dm
