#pragma once
// The advertising service the game talks to. A phone build puts an advertising SDK behind
// it; this desktop build has a local stand-in. Every call is fire-and-forget: the game never
// waits for an advert and never shows an advert error. Results come back through callbacks
// on the main thread, during a later call or frame, or during the call itself.

#include <functional>
#include <memory>
#include <string>

namespace dm {

// What one advert request carries: its unit identifier only (no targeting, default theme).
struct AdvertRequest {
    std::string unitId;
};

// Why a load or a show did not happen. The game never shows it.
struct AdvertError {
    int code = 0;
    std::string message;
};

// What a loaded full-screen advert reports. A handler left empty is not called. `rewarded`
// comes only from rewarded adverts, before their `dismissed`.
struct AdvertEvents {
    std::function<void()> clicked;
    std::function<void()> shown;
    std::function<void(const AdvertError&)> failedToShow;
    std::function<void()> impression;
    std::function<void()> dismissed;
    std::function<void()> rewarded;
};

// A loaded interstitial or rewarded advert. Destroying the handle destroys the advert: it
// reports nothing after that. A handler may destroy the advert it came from, so the service
// calls a copy of the handler and touches the advert no more once it returns.
class LoadedAdvert {
public:
    virtual ~LoadedAdvert() = default;
    // Replaces the handlers subscribed before.
    virtual void Subscribe(AdvertEvents events) = 0;
    virtual void Show() = 0;
};

enum class AdvertKind { Interstitial, Rewarded };

// Loads full-screen adverts of one kind. Each load ends in exactly one of its two callbacks,
// unless the loader is destroyed first: a loader drops the loads still pending with it.
class AdvertLoader {
public:
    using Loaded = std::function<void(std::unique_ptr<LoadedAdvert>)>;
    using Failed = std::function<void(const AdvertError&)>;

    virtual ~AdvertLoader() = default;
    virtual void Load(const AdvertRequest& request, Loaded loaded, Failed failed) = 0;
};

enum class BannerPosition { TopCentre };

class AdvertService {
public:
    virtual ~AdvertService() = default;

    // Whether adverts may be personalised.
    virtual void SetUserConsent(bool consent) = 0;

    // Width of the screen's safe area in pixels, and the SDK's pixels-to-dp conversion.
    virtual float SafeAreaWidthPixels() const = 0;
    virtual int PixelsToDp(int pixels) const = 0;

    // The one banner: created at the adaptive sticky size for a width in dp, at a screen
    // position; loaded with a request, then shown and hidden. Show and hide before a load
    // completes apply once it does.
    virtual void CreateBanner(int widthDp, BannerPosition position) = 0;
    virtual void LoadBanner(const AdvertRequest& request) = 0;
    virtual bool HasBanner() const = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;

    virtual std::unique_ptr<AdvertLoader> CreateLoader(AdvertKind kind) = 0;
};

// Does nothing and records what it was told; nothing ever loads. It stands in where adverts
// are not used, and lets tests see what the game asked for.
class SilentAdvertService : public AdvertService {
public:
    int consentCalls = 0;
    bool lastConsent = false;
    bool bannerCreated = false;
    int bannerLoads = 0;
    bool bannerShown = false;
    bool rewardedLoaderCreated = false;
    int rewardedRequests = 0;
    bool interstitialLoaderCreated = false;
    int interstitialRequests = 0;

    void SetUserConsent(bool consent) override {
        ++consentCalls;
        lastConsent = consent;
    }
    float SafeAreaWidthPixels() const override { return 1280; }
    int PixelsToDp(int pixels) const override { return pixels; }
    void CreateBanner(int, BannerPosition) override { bannerCreated = true; }
    void LoadBanner(const AdvertRequest&) override { ++bannerLoads; }
    bool HasBanner() const override { return bannerCreated; }
    void ShowBanner() override { bannerShown = bannerCreated; }
    void HideBanner() override { bannerShown = false; }

    std::unique_ptr<AdvertLoader> CreateLoader(AdvertKind kind) override {
        const bool rewarded = kind == AdvertKind::Rewarded;
        (rewarded ? rewardedLoaderCreated : interstitialLoaderCreated) = true;
        return std::make_unique<CountingLoader>(rewarded ? rewardedRequests
                                                         : interstitialRequests);
    }

private:
    // Counts requests into the service's tally and never answers them.
    class CountingLoader : public AdvertLoader {
    public:
        explicit CountingLoader(int& requests) : requests_(requests) {}
        void Load(const AdvertRequest&, Loaded, Failed) override { ++requests_; }

    private:
        int& requests_;
    };
};

}  // namespace dm
