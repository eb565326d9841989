// What the player sees of the ship's state: funnel smoke with the engines and the wind, wash
// behind the screws, a bow wave with speed, lit windows at night, and the detailed hull at the
// highest quality.

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/ship/ShipNew.h"
#include "game/state/DaySwitchSource.h"
#include "game/state/GameManager.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"

namespace dm {

namespace {
// The bow wave starts abruptly: just under 2 ahead it emits nothing, at 2 it emits 60, and from 10
// upward it stays at 300. Its start speed climbs more slowly and reaches its cap of 10 only at
// about 33.
constexpr float kBowWaveMinSpeed = 2;
constexpr float kBowWaveRatePerSpeed = 30, kBowWaveMaxRate = 300;
constexpr float kBowWaveSpeedShare = 0.3f, kBowWaveMaxSpeed = 10;
constexpr float kSmokeIdle = 25, kSmokeRateShare = 0.2f;
constexpr float kSmokeWindForce = 25;
constexpr float kSmokeInterval = 1;

// Every renderer under `root` whose object is called `name`; the last one found wins.
MeshRenderer* FindRenderer(Transform& root, const std::string& name) {
    // The walk is depth-first and a later match replaces an earlier one, so a matching descendant
    // beats its own parent. A matching object without a renderer leaves the earlier result alone.
    // The result is null when nothing matches.
    MeshRenderer* found = nullptr;
    if (root.gameObject().name == name) {
        if (auto* r = root.gameObject().GetComponent<MeshRenderer>()) found = r;
    }
    for (Transform* child : root.children()) {
        if (MeshRenderer* r = FindRenderer(*child, name)) found = r;
    }
    return found;
}
}  // namespace

void ShipNew::ShipHighQualityRenderSet() {
    if (!shipMeshPC) return;
    // Both names must be read before the swap: the renderers belong to the old model, and the name
    // is the only key for finding their counterparts in the copy.
    if (day_nightRenderer) meshName = day_nightRenderer->gameObject().name;
    if (day_nightRenderer1) meshName1 = day_nightRenderer1->gameObject().name;
    if (shipMesh) shipMesh->SetActive(false);
    GameObject& detailed = world().Instantiate(*shipMeshPC, &transform());
    detailed.SetActive(true);
    // From here shipMesh differs from shipMeshPC, which is how SelectDeformationParts knows to
    // take the high-detail depth table and collect its parts from this copy.
    shipMesh = &detailed;
    if (!meshName.empty()) day_nightRenderer = FindRenderer(detailed.transform(), meshName);
    if (!meshName1.empty()) day_nightRenderer1 = FindRenderer(detailed.transform(), meshName1);
}

Routine ShipNew::FoamWater() {
    for (;;) {
        const GameDisp* d = display_.get();
        // An emission rate stays as last set, so each system is zeroed before the routine ends for
        // good.
        if (d && d->isEnd) {
            for (auto& wash : foamScrew) {
                if (wash) wash->emissionRate = 0;
            }
            if (foamBow) foamBow->emissionRate = 0;
            co_return;
        }
        // An index past the end counts as a stopped shaft, so the paired lookups below need no
        // bounds checks.
        const auto shaft = [this](std::size_t j) { return j < rpm.size() ? std::abs(rpm[j]) : 0.f; };
        for (std::size_t i = 0; i < foamScrew.size(); ++i) {
            if (!foamScrew[i]) continue;
            const float depth = i < screwRelativeDepth.size() ? screwRelativeDepth[i] : 0.f;
            // A wash system may serve two screws: the wing pair's on the three- and four-shaft
            // ships.
            float speed = shaft(i);
            if (propNum == 3) speed = std::max(shaft(i), shaft(i + 1));
            // With four shafts, wash 0 follows the faster of shafts 0 and 1, and wash 1 the faster
            // of 2 and 3.
            if (propNum >= 4) speed = std::max(shaft(2 * i), shaft(2 * i + 1));
            foamScrew[i]->emissionRate = depth * speed;
        }
        if (foamBow) {
            const float vz = velocityLocal.z;
            foamBow->emissionRate =
                vz < kBowWaveMinSpeed ? 0 : std::clamp(kBowWaveRatePerSpeed * vz, 0.f, kBowWaveMaxRate);
            foamBow->startSpeed = std::clamp(kBowWaveSpeedShare * vz, 0.f, kBowWaveMaxSpeed);
        }
        co_await next_frame();
    }
}

Routine ShipNew::Smoke() {
    co_await seconds(Random::Range(0.f, 1.f));
    for (;;) {
        float sum = 0;
        for (float r : rpm) sum += std::abs(r);
        // Magnitudes are averaged so that opposed shafts don't cancel: 80 and -80 give a mean of
        // 80 and an emission rate of 21. Stopped shafts still give 5.
        const float mean = rpm.empty() ? 0.f : sum / static_cast<float>(rpm.size());
        const GameManager* gm = GameManager::instance();
        const float storm = gm ? gm->stormForce : 0.f;
        const GameDisp* d = display_.get();
        // Without a director the wind defaults to sine 0 and cosine 1, so a storm pushes the smoke
        // along negative z only.
        const float windSin = d ? d->realWindSin : 0.f, windCos = d ? d->realWindCos : 1.f;
        for (auto& s : smoke) {
            if (!s) continue;
            s->emissionRate = (mean + kSmokeIdle) * kSmokeRateShare;
            s->forceOverLifetime.x = -kSmokeWindForce * storm * windSin;
            s->forceOverLifetime.z = -kSmokeWindForce * storm * windCos;
        }
        co_await seconds(kSmokeInterval);
    }
}

void ShipNew::ShipLights(bool isDay) {
    if (shipNight) shipNight->SetActive(!isDay);
    if (isMenu) {
        ShipIllunination(!isDay);
        return;
    }
    const GameDisp* d = display_.get();
    // After the level has ended the windows keep their last state, while shipNight and the smoke
    // colour still follow the time of day.
    if (!(d && d->isEnd)) ShipIllunination(!isDay);
    if (auto* days = world().Service<DaySwitchSource>()) StartRoutine(days->SmokeColorChange(isDay, smoke));
}

void ShipNew::ShipIllunination(bool isOn) {
    if (shipIllum) shipIllum->SetActive(isOn);
    if (day_nightRenderer) MaterialChange(day_nightRenderer.get(), baseMat, isOn);
    if (day_nightRenderer1) MaterialChange(day_nightRenderer1.get(), baseMat1, isOn);
}

void ShipNew::MaterialChange(MeshRenderer* renderer, const std::vector<MaterialRef>& materials,
                             bool isOn) {
    if (!renderer) return;
    if (!isOn) {
        // Restoring the whole stored list undoes every slot the night branch replaced.
        renderer->materials = materials;
        return;
    }
    const MaterialRef lit = IlluminatedWindows();
    if (!lit) return;  // a scene without lit windows keeps its day look
    std::vector<MaterialRef> night = renderer->materials;
    for (std::int32_t slot : day_nightMaterialsIndex) {
        // One slot list serves both renderers, so a slot that a renderer doesn't have is skipped.
        if (slot >= 0 && static_cast<std::size_t>(slot) < night.size()) night[static_cast<std::size_t>(slot)] = lit;
    }
    renderer->materials = std::move(night);
}

MaterialRef ShipNew::IlluminatedWindows() const {
    if (isMenu) return menuIllum;
    const GameDisp* d = display_.get();
    return d ? d->nightBritannic : nullptr;
}

}  // namespace dm
