/*
 * Loads of both advert kinds wait in one queue, with no clock or network behind them. A load
 * leaves it when the test answers or fails it, and its callback runs inside that call. An answered
 * load hands the caller a handle and the test a shared record: subscribing and showing write to
 * the record, and the static report methods call the handlers stored there. Banner calls are only
 * recorded. Loaders keep a reference to the service, so it must outlive any loader that still
 * loads.
 */
#pragma once
// An advertising service whose answers the test gives: every load waits until the test
// answers or fails it, and a loaded advert reports what the test makes it report.

#include <memory>
#include <utility>
#include <vector>

#include "platform/Advertising.h"

namespace dm::test {

class ScriptedAdverts : public AdvertService {
public:
    // What a made advert shares with the test; it outlives the advert's handle.
    struct Advert {
        AdvertKind kind = AdvertKind::Rewarded;
        AdvertEvents events;
        // Raised by each Show, which fires no event itself; the outcome comes from a later
        // Dismiss, FailShow or Reward.
        int shows = 0;
        bool destroyed = false;
    };

    std::vector<bool> consents;  // every SetUserConsent, in order
    int bannerCreates = 0;
    int bannerWidthDp = 0;
    std::vector<AdvertRequest> bannerLoads;
    int bannerShows = 0;
    int bannerHides = 0;
    bool bannerShown = false;
    int loadersMade[2] = {0, 0};  // by kind
    // Grows with each load and is not reduced by an answer, so Requests gives the total so far
    // while Pending gives what still waits.
    std::vector<AdvertRequest> requests[2];
    std::vector<std::shared_ptr<Advert>> made;

    float SafeAreaWidthPixels() const override { return 1080.5f; }
    // Whole division drops the remainder: 1080 and 1081 pixels both give 540.
    int PixelsToDp(int pixels) const override { return pixels / 2; }
    void SetUserConsent(bool consent) override { consents.push_back(consent); }
    void CreateBanner(int widthDp, BannerPosition) override {
        ++bannerCreates;
        bannerWidthDp = widthDp;
    }
    void LoadBanner(const AdvertRequest& request) override { bannerLoads.push_back(request); }
    // Stays true after HideBanner, since it tells whether a banner was created, not whether it is
    // showing.
    bool HasBanner() const override { return bannerCreates > 0; }
    void ShowBanner() override {
        ++bannerShows;
        bannerShown = true;
    }
    void HideBanner() override {
        ++bannerHides;
        bannerShown = false;
    }

    std::unique_ptr<AdvertLoader> CreateLoader(AdvertKind kind) override {
        ++loadersMade[Index(kind)];
        return std::make_unique<Loader>(*this, kind);
    }

    int Requests(AdvertKind kind) const { return static_cast<int>(requests[Index(kind)].size()); }
    int Pending(AdvertKind kind) const {
        int n = 0;
        for (const PendingLoad& p : pending_) n += p.kind == kind && !p.loaderGone.expired();
        return n;
    }

    // Answers the oldest load of `kind` still waiting; nullptr when none waits.
    std::shared_ptr<Advert> AnswerLoad(AdvertKind kind) {
        // The entry leaves the queue before its callback runs, so a callback that starts another
        // load appends a new entry and cannot disturb this one.
        PendingLoad p;
        if (!Take(kind, p)) return nullptr;
        auto advert = std::make_shared<Advert>();
        advert->kind = kind;
        made.push_back(advert);
        p.loaded(std::make_unique<Handle>(advert));
        return advert;
    }
    bool FailLoad(AdvertKind kind) {
        PendingLoad p;
        if (!Take(kind, p)) return false;
        p.failed(AdvertError{3, "no fill"});
        return true;
    }

    // The advert reports one event, unless its handle was destroyed.
    static void Report(Advert& a, void (*what)(const AdvertEvents&)) {
        // Calling a copy also lets a handler subscribe again without replacing the function that
        // is still running.
        if (!a.destroyed) what(AdvertEvents(a.events));  // a handler may destroy the advert
    }
    static void Dismiss(Advert& a) {
        Report(a, [](const AdvertEvents& e) {
            if (e.dismissed) e.dismissed();
        });
    }
    static void FailShow(Advert& a) {
        Report(a, [](const AdvertEvents& e) {
            if (e.failedToShow) e.failedToShow(AdvertError{4, "show failed"});
        });
    }
    static void Reward(Advert& a) {
        Report(a, [](const AdvertEvents& e) {
            if (e.rewarded) e.rewarded();
        });
    }

private:
    static int Index(AdvertKind kind) { return kind == AdvertKind::Rewarded ? 1 : 0; }

    struct PendingLoad {
        AdvertKind kind;
        std::weak_ptr<bool> loaderGone;  // expired once the loader is destroyed
        AdvertLoader::Loaded loaded;
        AdvertLoader::Failed failed;
    };

    bool Take(AdvertKind kind, PendingLoad& out) {
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            // Loads of a destroyed loader are passed over and stay queued, so their callbacks are
            // not called.
            if (it->kind != kind || it->loaderGone.expired()) continue;
            out = std::move(*it);
            pending_.erase(it);
            return true;
        }
        return false;
    }

    class Handle : public LoadedAdvert {
    public:
        explicit Handle(std::shared_ptr<Advert> a) : advert_(std::move(a)) {}
        ~Handle() override { advert_->destroyed = true; }
        void Subscribe(AdvertEvents events) override { advert_->events = std::move(events); }
        void Show() override { ++advert_->shows; }

    private:
        std::shared_ptr<Advert> advert_;
    };

    class Loader : public AdvertLoader {
    public:
        Loader(ScriptedAdverts& service, AdvertKind kind) : service_(service), kind_(kind) {}
        void Load(const AdvertRequest& request, Loaded loaded, Failed failed) override {
            service_.requests[Index(kind_)].push_back(request);
            service_.pending_.push_back({kind_, alive_, std::move(loaded), std::move(failed)});
        }

    private:
        ScriptedAdverts& service_;
        AdvertKind kind_;
        // The only lasting owner of this flag. Queued loads hold it weakly, so destroying the
        // loader expires them all without touching the queue.
        std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    };

    std::vector<PendingLoad> pending_;
};

}  // namespace dm::test
