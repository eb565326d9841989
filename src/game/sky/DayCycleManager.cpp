// Set-up and the cycle itself: the sun turns in steps of refreshTime, and lighting, sky and
// listeners are touched only at those steps, never every frame.

#include "game/sky/DayCycleManager.h"

#include "core/GameObject.h"
#include "core/Singleton.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/sea/WaveGenerator.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "math/MathUtil.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/ParticleSystem.h"
#include "render/RenderSettings.h"

namespace dm {

namespace {
// Seconds between cycle steps, by graphics quality.
constexpr float kRefreshHigh = 0.5f;
constexpr float kRefreshMedium = 1;
constexpr float kRefreshLow = 2;

constexpr float kMinIntensityWind = 0.2f;
constexpr float kMinIntensityCalm = 0.1f;
constexpr float kOvercastLight = 0.6f;  // ambient and sun scale under an overcast sky
constexpr float kClearLight = 1;
constexpr Color kOvercastSunColor{0.5f, 0.5f, 0.5f, 1};
constexpr float kStormForWind = 0.5f;  // desktop: the wind is heard above this storm

// Below this the sky is dark, above the next one it is full day: the windows hear neither.
constexpr float kDustLow = 0.05f;
constexpr float kDustHigh = 0.95f;

constexpr float kFullDayAmbient = 0.3f;  // sun value from which the ambient has its day colour

constexpr float kSunYaw = -90;
constexpr float kFullTurn = 360;

constexpr float kEngineRoomAmbient = 1;
constexpr float kEngineRoomReflection = 0.8f;
constexpr float kReflectionSunShare = 0.75f;

const char* const kSunDisk = "_SunDisk";
const char* const kAtmosphereThickness = "_AtmosphereThickness";
const char* const kExposure = "_Exposure";
}  // namespace

DayCycleManager* DayCycleManager::instance() {
    return Singleton<DayCycleManager>::instance();
}

RenderSettings* DayCycleManager::renderSettings() const {
    return world().Service<RenderSettings>();
}

void DayCycleManager::Awake() {
    world().ProvideService<DaySwitchSource>(this);
    // Whatever wakes with the level and asks the game state whether it is night (the search
    // lights' button, the traffic's lights) hears the hour the level starts at.
    if (GameManager* gm = GameManager::instance()) {
        gm->isNight = sunCurve.Evaluate(gm->timeOfDay) < kDayThreshold;
    }
    // The sea hears day and night through this cycle's list and drives its wind sound. When
    // the scene has not wired them itself, do it here: every sea's set-up comes after this.
    if (auto* sea = world().FindObjectOfType<WaveGenerator>(true)) {
        if (!sea->daySwitch) sea->daySwitch = &daySwitch;
        if (!sea->windSound) sea->windSound = windSound;
    }
}

void DayCycleManager::OnDestroy() {
    if (world().Service<DaySwitchSource>() == this) {
        world().ProvideService<DaySwitchSource>(nullptr);
    }
}

void DayCycleManager::Start() {
    if (const GameManager* gm = GameManager::instance()) {
        quality_ = gm->quality;
        skyInd_ = gm->skyInd;
        windForce_ = gm->windForce;
        isPC_ = gm->isPC;
        timeOfDay = gm->timeOfDay;
    }
    // A sky the scene does not have falls back to the clear one.
    if (skyInd_ != kOvercastSky) skyInd_ = kClearSky;
    if (!gameDisp) gameDisp = world().FindObjectOfType<GameDisp>();
    if (!mainCam) mainCam = Camera::main();
    if (!sun) {
        if (RenderSettings* rs = renderSettings()) sun = rs->sun;
    }

    refreshTime = quality_ == 2 ? kRefreshHigh : quality_ == 1 ? kRefreshMedium : kRefreshLow;

    daySwitch.Subscribe(*this, [this](bool dayNow) { StarsSwitch(dayNow); });
    dust.Subscribe(*this, [this](float sunValue) { BuildingsLights(sunValue); });

    const MaterialRef& sky = skyBoxes[static_cast<std::size_t>(skyInd_)];
    if (RenderSettings* rs = renderSettings()) {
        rs->skybox = sky;
        if (!rs->sun) rs->sun = sun;
    }
    if (skyInd_ == kOvercastSky) {
        if (sun) sun->color = kOvercastSunColor;
        if (stars) stars->gameObject().SetActive(false);
    } else if (sky) {
        sky->SetInt(kSunDisk, quality_);
    }
    // The renderer reads the lighting environment afresh every frame: nothing to rebuild.

    if (isPC_) {
        const GameManager* gm = GameManager::instance();
        if (gm && gm->stormForce > kStormForWind && windSound) windSound->SetActive(true);
    }
    minIntensity = windForce_ != 0 ? kMinIntensityWind : kMinIntensityCalm;
    ambientK = sunIntensity = skyInd_ == kOvercastSky ? kOvercastLight : kClearLight;

    StartRoutine(Refresh());
}

void DayCycleManager::Update() {
    // The sky stays centred on the player, so the sun's shadows and the star field go with it.
    if (!gameDisp || !gameDisp->ship) return;
    const Vec3 ship = gameDisp->ship->transform().position();
    transform().SetPosition({ship.x, 0, ship.z});
}

Routine DayCycleManager::Refresh() {
    co_await next_frame();

    // Windows and smoke start from the lighting the level opens with.
    dust.Raise(sunCurve.Evaluate(timeOfDay));
    if (gameDisp && gameDisp->ship) {
        const auto& smoke = gameDisp->ship->smoke;
        if (!smoke.empty() && smoke.front()) daySmokeColor = smoke.front()->startColor;
    }

    while (true) {
        // A day lasts dayDuration whatever the step size; without a length it stands still.
        const float t = timeOfDay + (dayDuration > 0 ? refreshTime / dayDuration : 0.f);
        timeOfDay = t;
        sunCurveValue = sunCurve.Evaluate(t);  // before wrapping, as the curve ends as it began
        if (sunCurveValue > kDustLow && sunCurveValue < kDustHigh) dust.Raise(sunCurveValue);
        if (timeOfDay > 1) timeOfDay -= 1;

        if (sun) sun->transform().SetLocalEulerAngles({timeOfDay * kFullTurn, kSunYaw, 0});
        RenderSet();
        SkyStep();
        if (sun) sun->intensity = sunIntensity * sunCurveValue;
        SwitchDayNight();

        co_await seconds(refreshTime);
    }
}

void DayCycleManager::SkyStep() {
    if (skyInd_ == kOvercastSky) {
        if (skyBoxes[kOvercastSky]) skyBoxes[kOvercastSky]->SetFloat(kExposure, sunCurveValue);
    } else if (skyBoxes[kClearSky]) {
        skyBoxes[kClearSky]->SetFloat(kAtmosphereThickness, atmosphereThick.Evaluate(timeOfDay));
    }
}

void DayCycleManager::SwitchDayNight() {
    // A sun value of exactly the threshold keeps whichever state it has.
    if (isDay && sunCurveValue < kDayThreshold) {
        isDay = false;
        if (GameManager* gm = GameManager::instance()) gm->isNight = true;
        daySwitch.Raise(false);
    } else if (!isDay && sunCurveValue > kDayThreshold) {
        isDay = true;
        if (GameManager* gm = GameManager::instance()) gm->isNight = false;
        daySwitch.Raise(true);
    }
}

void DayCycleManager::RenderSet() {
    RenderSettings* rs = renderSettings();
    if (!rs) return;
    if (isEngineRoom) {
        // The engine room has its own lamps: the hour of the day does not reach it.
        rs->ambientIntensity = underWaterK * ambientK * kEngineRoomAmbient;
        rs->reflectionIntensity = kEngineRoomReflection;
        return;
    }
    rs->ambientIntensity = underWaterK * ambientK * math::Clamp01(minIntensity + sunCurveValue);
    rs->ambientLight = math::Lerp(nightAmbientLight, dayAmbientLight,
                                  math::Clamp01(sunCurveValue / kFullDayAmbient));
    rs->reflectionIntensity = math::Clamp01(minIntensity + kReflectionSunShare * sunCurveValue);
}

}  // namespace dm
