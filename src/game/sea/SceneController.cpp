/*
 * Turns the panel's sliders and toggles into material parameters, plane scale and object
 * visibility, and keeps the frame-rate text up to date. StormChange reads three sliders and writes
 * all the wave parameters in one go, so it can serve any of them. The foam and wave toggles both
 * swap the surface material through SetSurfaceMaterial, which also tells the ObjContainer. Update
 * is independent of these and feeds FpsStep once a frame.
 */
#include "game/sea/SceneController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameObject.h"
#include "core/Singleton.h"
#include "core/Time.h"
#include "core/World.h"
#include "game/state/ObjContainer.h"
#include "render/MeshRenderer.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace dm {

namespace {

// The four Gerstner waves' amplitudes at full storm, before k_Storm.
constexpr Vec4 kAmplitudes{2, 2.61f, 2.16f, 3.2f};
constexpr float kCalmSpeed = 0.7f, kStormSpeed = 0.2f;
constexpr float kNearDetail = 200, kFarDetail = 3000;
constexpr float kFineEdge = 4, kCoarseEdge = 500;
constexpr float kSmallPlane = 0.5f, kLargePlane = 5;

float Lerp(float a, float b, float v) {
    return a + (b - a) * std::clamp(v, 0.f, 1.f);
}

// A missing slider reads as 0, which puts its setting at the low end of the range.
float ValueOf(const Ref<ui::Slider>& slider) {
    return slider ? slider->value() : 0.f;
}

void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
    for (const Ref<GameObject>& o : objects) {
        if (o) o->SetActive(active);
    }
}

}  // namespace

SceneController* SceneController::instance() {
    return Singleton<SceneController>::instance();
}

void SceneController::StormChange() {
    Material* m = waterMaterial.get();
    if (!m) return;
    const float v = std::clamp(ValueOf(stormSlider), 0.f, 1.f);
    // All four amplitudes grow in proportion: a storm of 0.5 with k_Storm 1 gives 1, 1.305, 1.08
    // and 1.6.
    m->SetVector(std::string(kAmplitude), kAmplitudes * (v * k_Storm));
    m->SetFloat(std::string(kGlobalFrequency), waveFrequency.Evaluate(v));
    // The speed falls as the storm rises: 0.7 when calm, 0.45 halfway, 0.2 at full storm.
    m->SetFloat(std::string(kGlobalSpeed), Lerp(kCalmSpeed, kStormSpeed, v));
    m->SetFloat(std::string(kElevationFactor), maskByElevation.Evaluate(v));
    m->SetFloat(std::string(kDetailDistance), Lerp(kNearDetail, kFarDetail, ValueOf(detailSlider)));
    m->SetFloat(std::string(kEdgeLength), Lerp(kFineEdge, kCoarseEdge, ValueOf(tesSlider)));
}

void SceneController::PlaneSize() {
    if (!oceanPlane) return;
    // The slider's midpoint gives a scale of 2.75, the same on all axes.
    const float s = Lerp(kSmallPlane, kLargePlane, ValueOf(planeSize));
    oceanPlane->transform().localScale = {s, s, s};
}

void SceneController::FarPlanes() {
    farPlanes = !farPlanes;
    SetAllActive(offPlanesFar, farPlanes);
}

void SceneController::NearPlanes() {
    nearPlanes = !nearPlanes;
    SetAllActive(offPlanesNear, nearPlanes);
}

void SceneController::SetSurfaceMaterial(const MaterialRef& material) {
    if (MeshRenderer* r = meshRenderer.get()) r->SetSharedMaterial(material);
    // The registry gets the same material as the renderer, so whoever reads it there finds the one
    // last set.
    if (ObjContainer* registry = world().FindObjectOfType<ObjContainer>(true)) {
        registry->waterMaterial = material;
    }
}

void SceneController::Foam() {
    const bool was = foam;
    foam = !foam;
    // The state before the flip decides: if foam was on, this press turns it off and the material
    // without foam is drawn.
    SetSurfaceMaterial(was ? noFoamMaterial : waterMaterial);
}

void SceneController::Genster() {
    const bool was = genster;
    genster = !genster;
    SetSurfaceMaterial(was ? noGensterMaterial : waterMaterial);
}

// With samples 50, 60, 40 and a frame of 0.02 s, the samples become 60, 40, 50; the sum is 100 and
// the result 50.
float SceneController::FpsStep(std::vector<float>& samples, float& sum, float frameSeconds) {
    const std::size_t n = samples.size();
    if (n == 0) return sum = 0;
    if (frameSeconds > 0) {
        // Goes from front to back, so each sample is read before it is overwritten.
        for (std::size_t i = 1; i < n; ++i)
            samples[i - 1] = samples[i];
        samples[n - 1] = 1 / frameSeconds;
    }
    // A single sample has no older ones to average, and the division below would be by 0.
    if (n == 1) return sum = samples[0];
    // The mean leaves out the newest sample, as the meter always has.
    sum = 0;
    for (std::size_t i = 0; i + 1 < n; ++i)
        sum += samples[i];
    return sum / static_cast<float>(n - 1);
}

void SceneController::Update() {
    // Unscaled time keeps the rate true when game time is slowed or sped up.
    const float mean = FpsStep(fps, fpsSum, Time::unscaledDeltaTime());
    if (ui::Text* text = fpsText.get()) {
        text->text = std::to_string(static_cast<long>(std::nearbyint(mean)));
    }
}

}  // namespace dm
