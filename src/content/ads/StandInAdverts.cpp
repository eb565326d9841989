/*
 * Plays the part of an advert service with plain cards and a banner strip drawn by the game's own
 * UI. A loader makes a card advert, the advert shows itself once as a full-screen card, and the
 * close button reports the outcome; advert and button share a CardState, so that a button left
 * behind by a destroyed advert falls silent. The banner is one reused object whose visibility
 * follows from three flags. Which step fails, if any, is read from the settings once, at
 * construction, and copied into each loader.
 */
#include "content/ads/StandInAdverts.h"

#include <string>
#include <utility>

#include "content/panels/PanelKit.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/state/Keys.h"
#include "store/SettingsStore.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Rect.h"
#include "ui/Text.h"

namespace dm::content {

namespace {

constexpr const char* kAdvertText = "advertisement";
constexpr const char* kCloseCaption = "CLOSE";
constexpr int kCardSortOrder = 1000;   // over every panel of the game
constexpr int kBannerSortOrder = 900;  // over the game's panels, under a card
// Reference units: a banner's usual shape, kept clear of the corners where the game's own
// readouts and buttons sit.
constexpr Vec2 kBannerSize{480, 40};
constexpr Color kCardColor{0.1f, 0.1f, 0.1f, 1};
constexpr Color kBannerColor{0.85f, 0.85f, 0.85f, 1};
constexpr Color kAdvertTextColor{0.6f, 0.6f, 0.6f, 1};
constexpr int kLoadFailedCode = 1;
constexpr int kShowFailedCode = 2;

// A root canvas that survives scene loads, holding one rect: `size` at the top centre, or
// the whole screen for a zero size.
ui::Rect& AdvertSurface(World& world, const char* name, int sortOrder, Vec2 size) {
    ui::Canvas& canvas = ui::CreateCanvas(world, name);
    canvas.sortOrder = sortOrder;
    world.DontDestroyOnLoad(canvas.gameObject());
    ui::Rect& surface = ui::CreateWidget(world, "Surface", canvas.rect());
    // Anchor and pivot both at the top middle put the strip's upper edge on the screen's, centred,
    // at its fixed size.
    if (size.x > 0) {
        surface.SetAnchors({0.5f, 1});
        surface.pivot = {0.5f, 1};
        surface.sizeDelta = size;
    } else {
        surface.SetAnchors({0, 0}, {1, 1});
        surface.sizeDelta = {0, 0};
    }
    return surface;
}

// What a loaded card shares with its close button, which may outlive it.
struct CardState {
    AdvertEvents events;
    bool destroyed = false;
};

// Calls a copy of one handler unless the advert was destroyed; a handler may destroy it.
template <class Handler, class... Args>
void Report(const std::shared_ptr<CardState>& state, Handler AdvertEvents::*which,
            Args&&... args) {
    if (state->destroyed) return;
    Handler handler = state->events.*which;
    if (handler) handler(std::forward<Args>(args)...);
}

class CardAdvert : public LoadedAdvert {
public:
    CardAdvert(World& world, bool rewarded, bool showFails)
        : world_(world), rewarded_(rewarded), showFails_(showFails) {}
    // The flag is needed because the state can outlive the advert: Show and the close handler hold
    // it while they report, so a handler that destroys the advert stops the reports that would
    // follow.
    ~CardAdvert() override { state_->destroyed = true; }

    void Subscribe(AdvertEvents events) override { state_->events = std::move(events); }

    void Show() override {
        // Held here: a handler may destroy this advert, and with it `state_`.
        const std::shared_ptr<CardState> state = state_;
        // An advert is good for one showing; a second Show is reported as a failure and leaves a
        // card already open untouched.
        if (showFails_ || shown_) {
            Report(state, &AdvertEvents::failedToShow,
                   AdvertError{kShowFailedCode, "stand-in advert cannot be shown"});
            return;
        }
        // Set before any handler runs, so a handler that calls Show again gets the failure and not
        // a second card.
        shown_ = true;
        BuildCard(world_, state, rewarded_);
        // From here on no member is touched, as the first handler may destroy the advert; the
        // impression is then dropped.
        Report(state, &AdvertEvents::shown);
        Report(state, &AdvertEvents::impression);
    }

private:
    // Static, and given its data as arguments, so that the card and its button do not hold the
    // advert itself.
    static void BuildCard(World& world, const std::shared_ptr<CardState>& state, bool rewarded) {
        ui::Rect& card = AdvertSurface(world, "AdvertCard", kCardSortOrder, {0, 0});
        panel::Picture(card, "panel", kCardColor);
        panel::Label(world, "Text", card, {800, 120}, {0, 0}, kAdvertText, 48, kAdvertTextColor);
        ui::Button& close = panel::PushButton(world, "Close", card, {150, 56}, {-100, -50},
                                              kCloseCaption, 20, {1, 1});
        ui::Canvas* canvas = card.canvas();
        const Ref<GameObject> root = &canvas->gameObject();
        const std::weak_ptr<CardState> watched = state;
        panel::OnClick(close, *canvas, [&world, root, watched, rewarded] {
            if (GameObject* r = root.get()) {
                // Hidden first, so the card is off the screen before the handlers below run.
                r->SetActive(false);
                world.Destroy(*r);
            }
            const std::shared_ptr<CardState> s = watched.lock();
            if (!s) return;
            // The reward comes before the dismissal. If its handler destroys the advert, the
            // dismissal is not sent.
            if (rewarded) Report(s, &AdvertEvents::rewarded);
            Report(s, &AdvertEvents::dismissed);
        });
    }

    World& world_;
    bool rewarded_;
    bool showFails_;
    bool shown_ = false;
    std::shared_ptr<CardState> state_ = std::make_shared<CardState>();
};

class CardLoader : public AdvertLoader {
public:
    CardLoader(World& world, bool rewarded, StandInFailure failure)
        : world_(world), rewarded_(rewarded), failure_(failure) {}

    // Answers before it returns: the handlers run inside this call, so the caller has to be ready
    // for them. An advert set to fail on Show still loads normally.
    void Load(const AdvertRequest&, Loaded loaded, Failed failed) override {
        if (failure_ == StandInFailure::Load) {
            if (failed) failed(AdvertError{kLoadFailedCode, "stand-in set to fail loading"});
            return;
        }
        if (loaded) {
            loaded(std::make_unique<CardAdvert>(world_, rewarded_,
                                                failure_ == StandInFailure::Show));
        }
    }

private:
    World& world_;
    bool rewarded_;
    StandInFailure failure_;
};

}  // namespace

StandInAdverts::StandInAdverts(World& world) : world_(world) {
    const SettingsStore* store = world.Service<SettingsStore>();
    const int setting = store ? keys::kAdsStandInFailsSetting.Valid(store->GetInt(
                                    keys::kAdsStandInFails, keys::kAdsStandInFailsDefault))
                              : 0;
    // Values that match neither failure leave `failure_` at its default; without a store the
    // setting counts as 0.
    if (setting == static_cast<int>(StandInFailure::Load)) failure_ = StandInFailure::Load;
    if (setting == static_cast<int>(StandInFailure::Show)) failure_ = StandInFailure::Show;
}

float StandInAdverts::SafeAreaWidthPixels() const {
    const std::vector<ui::Canvas*> canvases = ui::Canvas::InDrawOrder(world_);
    return canvases.empty() ? ui::Canvas{}.screenSize.x : canvases.front()->screenSize.x;
}

void StandInAdverts::CreateBanner(int, BannerPosition) {
    // One size whatever width it was made for: a plain card has nothing to adapt.
    if (!banner_) {
        ui::Rect& strip = AdvertSurface(world_, "AdvertBanner", kBannerSortOrder, kBannerSize);
        panel::Picture(strip, "panel", kBannerColor, false);
        panel::Label(world_, "Text", strip, kBannerSize, {0, 0}, kAdvertText, 20,
                     kAdvertTextColor);
        banner_ = &strip.canvas()->gameObject();
    }
    bannerCreated_ = true;
    // Creating again makes the banner unloaded, and so hidden until the next load; an earlier
    // ShowBanner still counts.
    bannerLoaded_ = false;
    ApplyBanner();
}

void StandInAdverts::LoadBanner(const AdvertRequest&) {
    bannerLoaded_ = bannerCreated_ && failure_ != StandInFailure::Load;
    ApplyBanner();
}

void StandInAdverts::ShowBanner() {
    bannerWanted_ = true;
    ApplyBanner();
}

void StandInAdverts::HideBanner() {
    bannerWanted_ = false;
    ApplyBanner();
}

bool StandInAdverts::bannerVisible() const {
    const GameObject* b = banner_.get();
    return b && b->activeSelf();
}

// Show and Load may come in either order after the creation, since each step weighs the three
// flags together: Create, Show, Load brings the strip up at the Load.
void StandInAdverts::ApplyBanner() {
    if (GameObject* b = banner_.get()) b->SetActive(bannerCreated_ && bannerLoaded_ && bannerWanted_);
}

std::unique_ptr<AdvertLoader> StandInAdverts::CreateLoader(AdvertKind kind) {
    return std::make_unique<CardLoader>(world_, kind == AdvertKind::Rewarded, failure_);
}

}  // namespace dm::content
