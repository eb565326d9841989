// What the player works a tug with: the call, the power slider with its bar graphs, the lock
// of the two sliders, the working side; and what follows the power: smoke, wash and engine.

#include <algorithm>
#include <cmath>

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/levelgen/IslandsGen.h"
#include "game/ship/ShipNew.h"
#include "game/state/DaySwitchSource.h"
#include "game/state/GameManager.h"
#include "game/tug/Tug3D.h"
#include "render/ParticleSystem.h"
#include "ui/Rect.h"
#include "ui/Slider.h"

namespace dm {

namespace {

constexpr float kSmokeIdle = 50;
constexpr float kSmokePerPowerPhone = 400, kSmokePerPowerPC = 360;
constexpr float kWashPerPower = 100;
constexpr float kEnginePitchBase = 0.5f, kEnginePitchPerPower = 2;
constexpr float kEngineVolumeBase = 0.25f, kEngineVolumePerPower = 0.5f;
constexpr float kSmokeWindForce = 40;
constexpr float kSmokeSeconds = 1;
constexpr float kControlOffSetting = -0.25f;
// The robot's departure: the tug pulls off the berth, is released, and the ship goes.
constexpr float kRobotFirstWait = 5, kRobotPullSeconds = 20, kRobotAfterRelease = 10;

void Show(GameObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

void Tug3D::TugOn() {
    if (isCalled) return;  // the near and the far trigger both call; the first call counts
    isCalled = true;
    const GameManager* gm = GameManager::instance();
    GameDisp* d = gameDisp.get();
    // The side can be chosen on arrivals only; Moored hides the button again once the line is
    // fast.
    if (d && !(gm && gm->departure)) Show(d->sideButton.get(), true);
    if (AudioSource* engine = tugEngine.get(); engine && !engine->isPlaying()) engine->Play();
    // On an arrival DistCheck watches for this marker: once it is active, the tug floats and
    // steers at any distance and the distance checks end.
    Show(tugLine.get(), true);
    if (ui::Slider* slider = tugSlider.get()) {
        slider->gameObject().SetActive(true);
        slider->SetValueWithoutNotify(kSliderStart);
    }
    Show(lockButton.get(), true);
    SliderChange(false);
}

// firstCall marks a change that starts at this tug. With the lock on it is copied to the other
// tug, which is called with false; passing true there would let two locked tugs call each other
// without end.
void Tug3D::SliderChange(bool firstCall) {
    const float value = SliderValue();
    // The bars take opposite signs: a setting of 0.25 gives red -60 and green 60, a setting of
    // -0.5 gives red 120 and green -120.
    if (ui::Rect* red = sliderRed.get()) red->sizeDelta = {kBarWidth, -kBarLength * value};
    if (ui::Rect* green = sliderGreen.get()) green->sizeDelta = {kBarWidth, kBarLength * value};
    const Tug3D* other = otherTug.get();
    const float otherValue = other ? other->SliderValue() : 0.f;
    // Smoke and wash follow this tug's own setting, while the engine sound follows the stronger of
    // the two, whatever its sign.
    ForceChange(value, std::max(std::abs(value), std::abs(otherValue)));
    if (isLock && firstCall && otherTug) {
        Tug3D& follower = *otherTug;
        if (ui::Slider* s = follower.tugSlider.get()) s->SetValueWithoutNotify(value);
        follower.SliderChange(false);
    }
}

void Tug3D::ForceChange(float forceValue, float maxSliderValue) {
    const GameManager* gm = GameManager::instance();
    const int quality = gm ? gm->quality : 2;
    // At quality 0 Start has set the smoke rate to zero, and skipping this block keeps it there.
    // With no GameManager the quality counts as 2, so the smoke runs.
    if (quality > 0) {
        const float perPower = isPC ? kSmokePerPowerPC : kSmokePerPowerPhone;
        for (const Ref<ParticleSystem>& smoke : tugSmokes) {
            if (ParticleSystem* s = smoke.get())
                s->emissionRate = kSmokeIdle + std::abs(forceValue) * perPower;
        }
    }
    if (!isPC) {
        for (const Ref<ParticleSystem>& wash : tugWater) {
            if (ParticleSystem* w = wash.get())
                w->emissionRate = std::abs(forceValue * kWashPerPower);
        }
    }
    if (AudioSource* engine = tugEngine.get()) {
        // With settings of 0.25 and -0.5 the larger power is 0.5: pitch 2 * 0.5 + 0.5 = 1.5,
        // volume 0.25 + 0.5 * 0.5 = 0.5.
        engine->pitch = kEnginePitchPerPower * maxSliderValue + kEnginePitchBase;
        engine->volume = kEngineVolumeBase + kEngineVolumePerPower * maxSliderValue;
    }
}

void Tug3D::SliderLock() {
    // Each tug has its own flag, and SliderChange reads the one of the tug whose slider moved. The
    // flag flips before the master test, so it changes on either tug.
    isLock = !isLock;
    if (!isMaster) return;
    Show(lockImage.get(), isLock);
    if (isLock && otherTug) {
        Tug3D& follower = *otherTug;
        // The other slider takes the master's setting as soon as the lock closes, not at the next
        // movement.
        if (ui::Slider* s = follower.tugSlider.get()) s->SetValueWithoutNotify(SliderValue());
        follower.SliderChange(false);
    }
}

// ForceTorqueCalc reads isPort afresh at each physics step, so a tug under way turns for the other
// side at once. Marker and cable point must flip along with it, or the line would be drawn to the
// side the tug has left.
void Tug3D::SideChange() {
    isPort = -isPort;
    for (Transform* t : {tugLine ? &tugLine->transform() : nullptr, cableEnd.get()}) {
        if (t) t->localPosition.x = -t->localPosition.x;
    }
    ShowSideIndicators();
}

void Tug3D::TugLight(bool isDay) {
    if (auto* days = world().Service<DaySwitchSource>()) {
        StartRoutine(days->SmokeColorChange(isDay, tugSmokes));
    }
}

void Tug3D::ControlOff() {
    const GameDisp* d = gameDisp.get();
    const bool thrusters = d && d->ship && d->ship->thruster;
    const ui::Slider* mine = tugSlider.get();
    // TugOff leaves the slider inactive, so a tug already released is passed over here.
    if (thrusters || !mine || !mine->gameObject().activeSelf()) return;
    // Both tugs are set directly, so the result does not depend on the lock.
    for (Tug3D* tug : {this, otherTug.get()}) {
        if (!tug) continue;
        if (ui::Slider* s = tug->tugSlider.get()) s->SetValueWithoutNotify(kControlOffSetting);
        tug->SliderChange(false);
    }
    if (AudioSource* engine = tugEngine.get()) engine->Stop();
    if (d && d->tugSlidersAssy) d->tugSlidersAssy->gameObject().SetActive(false);
}

Routine Tug3D::SmokeForceUpdate() {
    // The level is laid out first: its random draws stay the same with tugs or without.
    co_await next_frame();
    // The random delay of up to a second lets the tugs update their smoke at different moments.
    co_await seconds(Random::Range(0.f, 1.f));
    for (;;) {
        const GameManager* gm = GameManager::instance();
        const float storm = gm ? gm->stormForce : 0.f;
        const GameDisp* d = gameDisp.get();
        const float windSin = d ? d->realWindSin : 0.f, windCos = d ? d->realWindCos : 1.f;
        for (const Ref<ParticleSystem>& smoke : tugSmokes) {
            if (ParticleSystem* s = smoke.get()) {
                // The push runs against the wind vector and grows with the storm: at storm 0.5,
                // sine 0 and cosine 1 it is 0 along x and -20 along z. Without a display that same
                // sine and cosine are used.
                s->forceOverLifetime.x = -kSmokeWindForce * storm * windSin;
                s->forceOverLifetime.z = -kSmokeWindForce * storm * windCos;
            }
        }
        co_await seconds(kSmokeSeconds);
    }
}

Routine Tug3D::TugRobot() {
    co_await seconds(kRobotFirstWait);
    if (ui::Slider* slider = tugSlider.get()) slider->SetValueWithoutNotify(kRobotPull);
    // Passing true hands the pull to the other tug as well when the lock is on.
    SliderChange(true);
    co_await seconds(kRobotPullSeconds);
    // Moored starts this routine on the master only, and the master's TugOff releases the other
    // tug first, so one call frees both.
    TugOff();
    co_await seconds(kRobotAfterRelease);
    // Started on the generator, not on the tug, so the departure keeps running if the tug is
    // disabled and OnDisable stops its routines.
    if (IslandsGen* gen = islandsGen.get()) gen->StartRoutine(gen->RobotDeparture());
}

}  // namespace dm
