// The lost ship: the level is decided once, the camera and the sky go down with the ship,
// the propulsion panel blinks, the controls fall silent, and the failure panel follows.

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/state/DaySwitchSource.h"
#include "game/state/GameManager.h"
#include "game/state/InterstitialController.h"
#include "ui/Rect.h"
#include "ui/Slider.h"

namespace dm {

namespace {

constexpr int kBlinkSteps = 9;
constexpr int kBlinkTitleCleared = 3;  // the fault title goes on this step
constexpr float kSparkFrom = 5;        // seconds into the spark's clip

bool AdsOn() {
    const GameManager* gm = GameManager::instance();
    return gm && gm->ads;
}

}  // namespace

void GameDisp::ShipCollision() {
    // Completion and failure exclude each other: whichever decides the level first wins.
    if (offGame) return;
    offGame = true;
    StartRoutine(EndGame());
}

Routine GameDisp::EndGame() {
    if (isEnd) {
        co_await next_frame();
        co_return;
    }
    TugControlOff();
    if (ui::Slider* gauge = damageSlider.get()) gauge->SetValue(1);
    timeInd = -1;
    TimeScale();  // back to the first multiplier
    SetTitle(faultText);
    if (GameObject* spot = spotButton.get()) spot->SetActive(false);
    isEnd = true;

    if (cameraAtFailure) cameraAtFailure();
    if (underWaterStart) underWaterStart();
    if (AudioSource* s = spark.get()) {
        s->Stop();
        s->SetTime(kSparkFrom);
        s->Play();
    }

    co_await EndBlink();

    HideForFailure();
    co_await seconds(Random::Range(7.f, 11.f));
    if (GameObject* panel = endPan.get()) panel->SetActive(true);
    co_await next_frame();
    // The robot has nobody to press a button: a lost level, like a won one, hands on to the
    // next, so a chain of levels never stalls on a wreck.
    GameManager* gm = GameManager::instance();
    if (gm && gm->isRobot) gm->RobotNextLevel();
}

Routine GameDisp::EndBlink() {
    for (int i = 0; i < kBlinkSteps; ++i) {
        if (i == kBlinkTitleCleared) SetTitle("");
        GameObject* panel = screwPan.get();
        if (panel) panel->SetActive(!panel->activeSelf());
        const DaySwitchSource* day = world().Service<DaySwitchSource>();
        if (day && !day->IsDay()) {
            if (spotOn && searchLightsToggle) searchLightsToggle();
            if (shipIllumination) shipIllumination(i % 2 == 1);
        }
        const bool shown = panel && panel->activeSelf();
        co_await seconds(shown ? 0.1f : Random::Range(0.1f, 0.6f));
    }
}

void GameDisp::HideForFailure() {
    if (ui::Rect* map = mapMask.get()) map->gameObject().SetActive(false);
    if (GameObject* horn = hornButton.get()) horn->SetActive(false);
    if (ui::Slider* gauge = damageSlider.get()) gauge->gameObject().SetActive(false);
    if (GameObject* side = sideButton.get()) side->SetActive(false);
    if (AudioSource* thrusters = thrusterSound.get()) thrusters->pitch = 0;
    telegraphFault.Raise();
    if (AdsOn()) InterstitialController::ShowAtLevelEnd();
    for (const Ref<ui::Slider>& slider : thrusterSlider) {
        if (ui::Slider* s = slider.get()) s->SetValue(0);
    }
    if (AudioSource* steering = rudderSound.get()) steering->Stop();
}

}  // namespace dm
