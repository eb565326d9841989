// What follows the light: the star field, the buildings' windows and funnel smoke.

#include "core/GameObject.h"
#include "core/Time.h"
#include "game/sky/DayCycleManager.h"
#include "game/state/GameManager.h"
#include "math/MathUtil.h"
#include "render/ParticleSystem.h"

namespace dm {

namespace {
// Window glow: 4 × darkness, shown at three quarters, so 3 at night and none in full sun.
constexpr float kWindowDarkGlow = 4;
constexpr float kWindowGlowShare = 0.75f;
const char* const kEmissionColor = "_EmissionColor";

// Smoke fades in steps of 0.02 a second; counted in whole steps so the last lands on the
// end colour exactly.
constexpr int kSmokeFadeSteps = 50;
constexpr float kSmokeStepSeconds = 1;
constexpr float kSmokeAtOnceSeconds = 1;  // a level this young shows the colour at once
}  // namespace

void DayCycleManager::StarsSwitch(bool dayNow) {
    if (!stars) return;
    // An overcast sky hides the stars all night too.
    stars->gameObject().SetActive(!dayNow && skyInd_ != kOvercastSky);
}

void DayCycleManager::BuildingsLights(float sunValue) {
    const GameManager* gm = GameManager::instance();
    if (!gm) return;
    const float e = kWindowGlowShare * kWindowDarkGlow * (1 - math::Clamp01(sunValue));
    const Color glow{e, e, e, 0};
    for (const auto* materials : {&gm->buildingsMaterial, &gm->skyscrapperMat}) {
        for (const MaterialRef& m : *materials) {
            if (m) m->SetColor(kEmissionColor, glow);
        }
    }
}

Routine DayCycleManager::SmokeColorChange(bool toDay, std::vector<Ref<ParticleSystem>> systems) {
    // Everything this routine needs is taken now: it runs on the smoke owner's component.
    const Color start = toDay ? kNightSmokeColor : daySmokeColor;
    const Color end = toDay ? daySmokeColor : kNightSmokeColor;

    int step = Time::timeSinceLevelLoad() < kSmokeAtOnceSeconds ? kSmokeFadeSteps : 0;
    for (; step <= kSmokeFadeSteps; ++step) {
        const Color c =
            math::Lerp(start, end, static_cast<float>(step) / static_cast<float>(kSmokeFadeSteps));
        for (const Ref<ParticleSystem>& s : systems) {
            if (s) s->startColor = c;
        }
        co_await seconds(kSmokeStepSeconds);
    }
}

}  // namespace dm
