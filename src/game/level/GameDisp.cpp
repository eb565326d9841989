#include "game/level/GameDisp.h"

#include <cmath>
#include <string>

#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Singleton.h"
#include "core/Time.h"
#include "core/World.h"
#include "game/level/Indicator.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/state/InterstitialController.h"
#include "game/state/Keys.h"
#include "game/state/Prefs.h"
#include "math/Angles.h"
#include "platform/Advertising.h"
#include "ui/Rect.h"
#include "ui/Text.h"

namespace dm {

namespace {

constexpr const char* kFirstLevelTitle = "ARRIVE INTO\nTARGET CIRCLE";
constexpr const char* kTugsLevelTitle = "LEVEL 3\nMOORED WITH TUGS";
constexpr const char* kThrustersLevelTitle = "LEVEL 3\nNO TUGS\nMOORED WITH THRUSTERS";
constexpr const char* kFirstDepartureTitle = "CROSS LINE";
constexpr std::int32_t kTugsLevel = 2;  // the level that teaches mooring
constexpr float kFirstLevelTitleSeconds = 5;
constexpr float kTitleSeconds = 3;
// The first-levels monitor: both ends of the ship, 110 m fore and aft of its centre, within
// 150 m of the target, at no more than 0.5 m/s (1 kt on the speed readout).
constexpr float kEndReach = 110;
constexpr float kTargetRadiusSq = 150 * 150;
constexpr float kArrivalSpeed = 0.5f;

std::string LevelTitle(std::int32_t levelDiff) {
    return "LEVEL " + std::to_string(levelDiff + 1);
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

void Show(const Ref<ui::Rect>& rect, bool shown) {
    if (ui::Rect* r = rect.get()) r->gameObject().SetActive(shown);
}

}  // namespace

GameDisp* GameDisp::instance() {
    return Singleton<GameDisp>::instance();
}

float GameDisp::WindAngle() const {
    return windBase ? windBase->transform().localEulerAngles().z : 0.f;
}

void GameDisp::SetTitle(std::string_view text) {
    if (ui::Text* title = titleText.get()) title->text = std::string(text);
}

// ----- start

void GameDisp::Start() {
    GameManager* gm = GameManager::instance();
    shipInd = gm ? gm->shipInd : 0;
    // The third collision sound is heard from 10 s into its clip.
    if (AudioSource* third = collisionSound[2].get()) third->SetTime(10);
    if (!indicator) indicator = world().FindObjectOfType<Indicator>();
    if (ShipNew* s = ship.get()) shipPosOld = s->transform().position();

    if (gm && gm->isNight) Show(spotButton, true);
    faultText = std::string(kFaultTitle);
    AudioListener::SetMasterVolume(Prefs::Get(keys::kVolumeSetting));
    Time::SetTimeScale(1);
    // The banner is shown unless it already shows; a level leaves a showing banner alone.
    if (gm && gm->ads && !gm->isBannerShow) {
        gm->adverts().ShowBanner();
        gm->isBannerShow = true;
    }
    InterstitialController::AtLevelStart();
    if (AudioSource* b = beep.get()) b->pitch = f1;
    // The level's wind blows from anywhere; gusts swing it about this.
    realWindDirStart = static_cast<float>(Random::Range(0, 360));
    StartInstruments();

    const bool sandbox = gm && gm->isSandBox;
    const bool departure = gm && gm->departure;
    const std::int32_t level = gm ? gm->levelDiff : 0;
    if (sandbox) {
        Show(target, false);
    } else if (isLevel) {
        StartRoutine(departure   ? DepartureDisplay()
                     : level > 1 ? StartDisplay()
                                 : FirstLevelDisp());
    }
    StartRoutine(DistSumReset());
}

void GameDisp::Update() {
    Instruments();
}

Routine GameDisp::DistSumReset() {
    // The ship is placed during the first frame; that jump is no sailing.
    co_await next_frame();
    distSum = 0;
}

// ----- titles

Routine GameDisp::FirstLevelDisp() {
    const GameManager* gm = GameManager::instance();
    const std::int32_t level = gm ? gm->levelDiff : 0;
    TugsAnddGateDelete();
    SetTitle(level == 0 ? std::string(kFirstLevelTitle) : LevelTitle(level));
    co_await seconds(kFirstLevelTitleSeconds);
    SetTitle("");

    // No gate on the first two levels: the ship arrives when it lies still in the circle.
    for (;;) {
        co_await end_of_frame();
        const ShipNew* s = ship.get();
        const ui::Rect* circle = target.get();
        if (!s || !circle) continue;
        const Vec3 centre = s->transform().position();
        const Vec3 ahead = s->transform().forward() * kEndReach;
        const Vec3 goal = circle->transform().position();
        const Vec3 bow = centre + ahead - goal;
        const Vec3 stern = centre - ahead - goal;
        if (glm::dot(bow, bow) >= kTargetRadiusSq || glm::dot(stern, stern) >= kTargetRadiusSq) {
            continue;
        }
        if (std::abs(v) > kArrivalSpeed) {
            if (!vCheck && !offGame) SlowDown();
        } else if (!offGame) {
            Complete();
        }
    }
}

Routine GameDisp::StartDisplay() {
    co_await next_frame();
    Show(target, false);
    const GameManager* gm = GameManager::instance();
    const std::int32_t level = gm ? gm->levelDiff : 0;
    if (level == kTugsLevel) {
        const ShipNew* s = ship.get();
        SetTitle(s && s->thruster ? kThrustersLevelTitle : kTugsLevelTitle);
    } else {
        SetTitle(LevelTitle(level));
    }
    co_await seconds(kTitleSeconds);
    SetTitle("");
}

Routine GameDisp::DepartureDisplay() {
    const GameManager* gm = GameManager::instance();
    const std::int32_t level = gm ? gm->levelDiff : 0;
    if (level <= 1) TugsAnddGateDelete();
    co_await next_frame();
    Show(target, false);
    SetTitle(level == 0 ? std::string(kFirstDepartureTitle) : LevelTitle(level));
    co_await seconds(kTitleSeconds);
    SetTitle("");
}

void GameDisp::TugsAnddGateDelete() {
    TugsSetFalse();
    Show(gateBase, false);
    Show(tugMapBlue, false);
    Show(tugMapYellow, false);
}

void GameDisp::TugsSetFalse() {
    // The tugs stop following day and night before they go.
    tugsRemoved.Raise();
    Show(tugBlue, false);
    Show(tugYellow, false);
}

// ----- the slow-down warning

void GameDisp::SlowDown() {
    StartRoutine(SlowDownWarning());
}

// Real-time waits: the warning keeps its rhythm while paused or at a multiplier.
Routine GameDisp::SlowDownWarning() {
    vCheck = true;
    if (AudioSource* b = beep.get()) b->Play();
    SetTitle(kSlowDownTitle);
    co_await real_seconds(0.5f);
    if (AudioSource* b = beep.get()) b->Stop();
    co_await real_seconds(0.5f);
    if (AudioSource* b = beep.get()) b->Stop();
    // A completion that began meanwhile keeps its title.
    if (!offGame) SetTitle("");
    co_await real_seconds(0.2f);
    vCheck = false;
}

}  // namespace dm
