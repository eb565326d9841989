// The menu's settings: quality, sky, time of day, storm and the sliders that are only stored,
// and the decoration icebergs.

#include <algorithm>
#include <cmath>

#include "audio/AudioListener.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/menu/MenuMgr.h"
#include "game/sea/WaveGenerator.h"
#include "game/state/GameManager.h"
#include "game/state/Keys.h"
#include "game/state/Prefs.h"
#include "physics/PhysicsWorld.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"
#include "render/RenderSettings.h"
#include "ui/Image.h"
#include "ui/Rect.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace dm {

namespace {

constexpr float kOvercastLight = 0.6f;
constexpr Color kOvercastSun{0.5f, 0.5f, 0.5f, 1};
constexpr Color kOvercastTint{0.2f, 0.2f, 0.2f, 1};
constexpr float kWindLightFloor = 0.25f, kCalmLightFloor = 0.1f;
constexpr float kFullTurn = 360;
constexpr float kMenuSeaStorm = 0.8f;
constexpr float kWindSockSpan = 90;
constexpr float kSmokeDrift = 20;

constexpr Vec3 kIcebergRowStart{-3000, 0, -5000};
constexpr float kIcebergRowStep = 2000;
constexpr float kIcebergSizeMin = 75, kIcebergSizeMax = 250;
constexpr float kIcebergStretchMin = 0.75f, kIcebergStretchMax = 1.25f;
constexpr float kIcebergProbeHeight = 2000;
constexpr float kIcebergSink = 0.5f;
constexpr int kIcebergTries = 100;
constexpr int kIcebergHalfSpan = 2000;

// Integer settings take the slider value to the nearest whole number, halves to even.
std::int32_t Rounded(float v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

}  // namespace

void MenuMgr::BindSliders() {
    // The value passed by the event is dropped, because each handler reads its slider again
    // through SliderValue and so can also be called directly.
    const auto bind = [this](const Ref<ui::Slider>& slider, void (MenuMgr::*apply)()) {
        if (ui::Slider* s = slider.get()) {
            s->onValueChanged.Subscribe(*this, [this, apply](float) { (this->*apply)(); });
        }
    };
    bind(volumeSlider, &MenuMgr::VolumeChange);
    bind(daySlider, &MenuMgr::DaySlider);
    bind(stormSlider, &MenuMgr::WindSliderChange);
    bind(icebergsSlider, &MenuMgr::IcebergSliderChange);
    bind(trafficSlider, &MenuMgr::TrafficSliderChange);
    bind(bombSlider, &MenuMgr::BombSliderChange);
}

// A value that moves the slider is left to the handler subscribed in BindSliders, so that has to
// run first. When the slider stays put, apply is called here, unless it is null.
void MenuMgr::SetSlider(ui::Slider* slider, float value, void (MenuMgr::*apply)()) {
    if (!slider) return;
    const float before = slider->value();
    slider->SetValue(value);
    // Where the setting must hold even when the slider already showed it.
    if (apply && slider->value() == before) (this->*apply)();
}

// A missing slider reads as 0, so a handler run without its slider stores 0.
float MenuMgr::SliderValue(const ui::Slider* slider) const { return slider ? slider->value() : 0; }

void MenuMgr::QualityChange(std::int32_t step) {
    GameManager* gm = GameManager::instance();
    if (!gm) return;
    if (step != 0) PlayClick();
    // Whole numbers all the way: through a float, a large quality wrapped outside 0 to 2.
    const int q = gm->quality % kQualityLevels + step % kQualityLevels;
    // The remainder of a negative number is negative in C++, so the levels are added before taking
    // it again. With three levels, quality 0 and step -1 give q = -1, then -1 + 3 = 2.
    const int wrapped = ((q % kQualityLevels) + kQualityLevels) % kQualityLevels;
    gm->quality = wrapped;
    if (ui::Text* t = qualityTextField.get()) t->text = qualityText[static_cast<std::size_t>(wrapped)];
    Prefs::SetInt(keys::kQuality, wrapped);
    ShipSelection(0);  // the smoke depends on quality
}

void MenuMgr::SetStars(bool shown) {
    if (ParticleSystem* s = stars.get()) s->gameObject().SetActive(shown);
}

void MenuMgr::SkySet(std::int32_t step) {
    GameManager* gm = GameManager::instance();
    if (!gm) return;
    gm->skyInd += step;
    // Leaving the range at either end leads to sky 0, with no wrap to the last one: stepping back
    // from 0 gives -1 and so 0 again. This also keeps the index valid for the arrays below.
    if (gm->skyInd >= kSkies || gm->skyInd < 0) gm->skyInd = 0;
    const auto sky = static_cast<std::size_t>(gm->skyInd);
    // The sun's own colour is taken once, before an overcast sky set here can overwrite it; taken
    // later, it could be the grey of kOvercastSun.
    if (Light* light = sun.get(); light && !sunColorTaken_) {
        daySunColor_ = light->color;
        sunColorTaken_ = true;
    }
    if (ui::Image* picture = image.get()) picture->sprite = sprites[sky];
    if (auto* rs = world().Service<RenderSettings>(); rs && skyBoxes[sky]) rs->skybox = skyBoxes[sky];
    if (gm->skyInd == 1) {
        if (Light* light = sun.get()) light->color = kOvercastSun;
        SetStars(false);
        if (ui::Image* picture = image.get()) picture->color = kOvercastTint;
    } else {
        // The sun gets its own colour back after the overcast sky greyed it.
        if (Light* light = sun.get()) light->color = daySunColor_;
        if (ui::Image* picture = image.get()) picture->color = sunColor;
        // DaySlider shows the stars only when day turns to night, so a sky changed during the
        // night has to bring them back here.
        if (!isDay) SetStars(true);
    }
    // Both factors must be set before DaySlider runs, as it multiplies them into the ambient light
    // and the sun.
    ambientK = sunIntensity = gm->skyInd == 1 ? kOvercastLight : 1.f;
    // The renderer takes the environment lighting up every frame: nothing to refresh here.
    DaySlider();
}

void MenuMgr::DaySlider() {
    GameManager* gm = GameManager::instance();
    // 1
    minIntensity = gm && gm->windForce != 0 ? kWindLightFloor : kCalmLightFloor;
    // 2
    const float t = SliderValue(daySlider.get());
    if (gm) gm->timeOfDay = t;
    const float a = sunCurve.Evaluate(t);
    // 3
    if (Light* light = sun.get()) light->transform().SetLocalEulerAngles({t * kFullTurn, 0, 0});
    // 4
    const float lit = std::clamp(a + minIntensity, 0.f, 1.f);
    if (auto* rs = world().Service<RenderSettings>()) {
        // With the curve at 0 and windForce not 0, lit is 0.25, and under the overcast sky the
        // ambient light is 0.6 * 0.25 = 0.15. Reflections take lit without the sky's factor.
        rs->ambientIntensity = ambientK * lit;
        rs->reflectionIntensity = lit;
    }
    // 5
    const bool overcast = gm && gm->skyInd == 1;
    if (overcast && skyBoxes[1]) skyBoxes[1]->SetFloat("_Exposure", a);
    // 6
    if (Light* light = sun.get()) light->intensity = a * sunIntensity;
    // 7
    if (isDay && a < kNightThreshold) {
        // isDay remembers the side of the threshold, so daySwitch is raised only on a crossing,
        // not on every slider move. A value exactly at kNightThreshold keeps the current side.
        isDay = false;
        if (!gm || gm->skyInd == 0) SetStars(true);
        daySwitch.Raise(false);
    }
    if (!isDay && a > kNightThreshold) {
        isDay = true;
        SetStars(false);
        daySwitch.Raise(true);
    }
}

void MenuMgr::WindSliderChange() {
    GameManager* gm = GameManager::instance();
    const float v = SliderValue(stormSlider.get());
    if (gm) gm->stormForce = v;
    Prefs::SetFloat(keys::kStorm, v);
    // With isPC set the menu leaves the sea alone. Otherwise the force is written before
    // WaveChange is called, and a slider at 1 gives 0.8.
    if (WaveGenerator* sea = waveGenerator.get(); sea && !(gm && gm->isPC)) {
        sea->stormForce = kMenuSeaStorm * v;
        sea->WaveChange();
    }
    if (ui::Rect* sock = windSock.get()) {
        // The sock turns from -90 degrees at 0 to level at 1; a slider at 0.5 gives 45 - 90 = -45.
        sock->transform().SetLocalEulerAngles({0, 0, v * kWindSockSpan - kWindSockSpan});
    }
    SmokeForceSet();
}

void MenuMgr::SmokeForceSet() {
    const float v = SliderValue(stormSlider.get());
    // The push is along negative x and grows with the storm: -20 * 0.5 = -10 at half. The other
    // axes keep their values.
    for (const Ref<ParticleSystem>& smoke : ShipSmoke()) smoke->forceOverLifetime.x = -kSmokeDrift * v;
}

void MenuMgr::IcebergSliderChange() {
    const std::int32_t n = Rounded(SliderValue(icebergsSlider.get()));
    if (GameManager* gm = GameManager::instance()) gm->iceNum = n;
    Prefs::SetInt(keys::kIceberg, n);
    for (int i = 0; i < kIcebergs; ++i) {
        // The first n bergs show and the rest hide: 2.5 rounds to 2, so only bergs 0 and 1 stay
        // active. Empty slots are skipped, and IcebergsSet applies the count again once it has
        // filled them.
        if (GameObject* berg = icebergs[static_cast<std::size_t>(i)].get()) berg->SetActive(i < n);
    }
}

void MenuMgr::TrafficSliderChange() {
    const std::int32_t n = Rounded(SliderValue(trafficSlider.get()));
    if (GameManager* gm = GameManager::instance()) gm->activeShipNum = n;
    Prefs::SetInt(keys::kTraffic, n);
}

void MenuMgr::BombSliderChange() {
    const std::int32_t n = Rounded(SliderValue(bombSlider.get()));
    if (GameManager* gm = GameManager::instance()) gm->bombNum = n;
    Prefs::SetInt(keys::kBomb, n);
}

void MenuMgr::VolumeChange() {
    const float v = SliderValue(volumeSlider.get());
    Prefs::SetFloat(keys::kVolume, v);
    AudioListener::SetMasterVolume(v);
}

// ----- the decoration icebergs

Routine MenuMgr::IcebergsSet() {
    if (!icebergTemplate) co_return;
    // 1: a row far out of sight, each berg its own size and shape.
    for (int i = 0; i < kIcebergs; ++i) {
        const Vec3 row = kIcebergRowStart + Vec3{0, 0, kIcebergRowStep * static_cast<float>(i)};
        GameObject& berg = world().Instantiate(icebergTemplate, row, Random::rotationUniform());
        icebergs[static_cast<std::size_t>(i)] = &berg;
        const float r = Random::Range(kIcebergSizeMin, kIcebergSizeMax);
        const float s1 = Random::Range(kIcebergStretchMin, kIcebergStretchMax);
        const float s2 = Random::Range(kIcebergStretchMin, kIcebergStretchMax);
        const float s3 = Random::Range(kIcebergStretchMin, kIcebergStretchMax);
        // Each axis has its own stretch, so a scale lies between 75 * 0.75 = 56.25 and 250 * 1.25
        // = 312.5.
        berg.transform().localScale = Vec3{r * s1, r * s2, r * s3};
        for (MeshRenderer* m : berg.GetComponentsInChildren<MeshRenderer>(true)) m->SetEnabled(true);
    }
    // 2
    co_await next_frame();
    // 3
    for (int i = 0; i < kIcebergs; ++i) {
        // After a placed berg the routine waits a frame, which spreads the searches out; one that
        // could not be placed goes straight on.
        if (PlaceIceberg(i)) co_await next_frame();
        // 3.3
        if (Prefs::HasKey(keys::kIceberg)) {
            SetSlider(icebergsSlider.get(), static_cast<float>(Prefs::Get(keys::kIcebergSetting)),
                      &MenuMgr::IcebergSliderChange);
        } else {
            Prefs::SetInt(keys::kIceberg, keys::kIcebergDefault);
            SetSlider(icebergsSlider.get(), static_cast<float>(keys::kIcebergDefault),
                      &MenuMgr::IcebergSliderChange);
        }
    }
}

// Lowers one berg and looks for a free spot for it. False means that the berg or the physics is
// missing, or that no try found room; in that last case the berg may still have been lowered.
bool MenuMgr::PlaceIceberg(int i) {
    GameObject* berg = icebergs[static_cast<std::size_t>(i)].get();
    if (!berg) return false;
    Transform& t = berg->transform();
    PhysicsWorld* physics = PhysicsWorld::Of(world());
    if (!physics) return false;
    physics->SyncTransforms();
    // 3.1: half of it under water.
    const Vec3 probe = t.position() + Vec3{0, kIcebergProbeHeight, 0};
    if (const auto hit = physics->Raycast(probe, Vec3{0, -1, 0})) {
        // The ray comes straight down from 2000 above the berg, so it meets the upper side first.
        // A hit at y = 120 lowers the berg by 60.
        t.SetPosition(t.position() - Vec3{0, kIcebergSink * hit->point.y, 0});
    }
    // 3.2: a free spot round the ship, or it stays in its row.
    const Transform& footprint = t.childCount() > 0 ? *t.GetChild(0) : t;
    for (int attempt = 0; attempt < kIcebergTries; ++attempt) {
        const int px = Random::Range(-kIcebergHalfSpan, kIcebergHalfSpan);
        const int pz = Random::Range(-kIcebergHalfSpan, kIcebergHalfSpan);
        const Vec3 at{static_cast<float>(px), footprint.position().y, static_cast<float>(pz)};
        // The box query takes half extents, hence the 0.5: a footprint scale of 200 reaches 100
        // each way from its centre.
        if (physics->OverlapBoxCount(at, 0.5f * footprint.lossyScale(), footprint.rotation()) == 0) {
            t.SetPosition({at.x, t.position().y, at.z});
            physics->SyncTransforms();
            return true;
        }
    }
    return false;
}

}  // namespace dm
