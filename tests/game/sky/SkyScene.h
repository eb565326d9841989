#pragma once
// A headless play scene for the day cycle: the game state, the lighting environment, a sun,
// a star field, both skies, a main camera, the under-water and wind sounds and a display
// whose player ship carries funnel smoke, all wired as a play scene would be.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/ship/ShipNew.h"
#include "game/sky/DayCycleManager.h"
#include "game/state/GameManager.h"
#include "math/Curve.h"
#include "platform/Advertising.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/ParticleSystem.h"
#include "render/RenderSettings.h"
#include "store/SettingsStore.h"
#include "support/HeadlessWorld.h"

namespace dm::test {

struct SkyScene {
    static constexpr Color kShipSmoke{0.8f, 0.7f, 0.6f, 0.9f};

    std::unique_ptr<SettingsStore> store = SettingsStore::OpenInMemory();
    SilentAdvertService adverts;
    RenderSettings rs;
    HeadlessWorld h;
    GameManager* gm = nullptr;

    MaterialRef clearSky = std::make_shared<Material>("Clear", "Skybox/Clear");
    MaterialRef overcastSky = std::make_shared<Material>("Overcast", "Skybox/Overcast");
    MaterialRef building = std::make_shared<Material>("Building");
    MaterialRef skyscraper = std::make_shared<Material>("Skyscraper");

    Light* sun = nullptr;
    ParticleSystem* stars = nullptr;
    Camera* cam = nullptr;
    AudioSource* underWater = nullptr;
    GameObject* wind = nullptr;
    GameDisp* disp = nullptr;
    ShipNew* ship = nullptr;
    std::vector<ParticleSystem*> smoke;
    DayCycleManager* day = nullptr;

    std::vector<bool> switches;  // every daySwitch heard, in order
    std::vector<float> dusts;    // every dust heard, in order

    explicit SkyScene(int quality = 2, int skyInd = 0, float timeOfDay = 0.25f) {
        h.world.ProvideService<SettingsStore>(store.get());
        h.world.ProvideService<AdvertService>(&adverts);
        h.world.ProvideService<RenderSettings>(&rs);
        gm = &h.world.CreateObject("GameManager").AddComponent<GameManager>();
        gm->quality = quality;
        gm->skyInd = skyInd;
        gm->timeOfDay = timeOfDay;
        gm->buildingsMaterial = {building, nullptr};
        gm->skyscrapperMat = {skyscraper};
    }

    // Builds the scene; `tune` sets scene values before anything wakes. Starts on the next
    // frame, and the cycle's first step comes on the frame after.
    DayCycleManager& Build(const std::function<void(DayCycleManager&)>& tune = {}) {
        World::CreationBatch batch(h.world);
        sun = &h.world.CreateObject("Sun").AddComponent<Light>();
        stars = &h.world.CreateObject("Stars").AddComponent<ParticleSystem>();
        GameObject& camObject = h.world.CreateObject("Main Camera");
        camObject.tag = Camera::kMainCameraTag;
        camObject.transform().localPosition = {0, 20, 0};
        cam = &camObject.AddComponent<Camera>();
        underWater = &h.world.CreateObject("UnderWater").AddComponent<AudioSource>();
        underWater->clip = AudioClip::Silent("underwater", 60);
        underWater->loop = true;
        wind = &h.world.CreateObject("WindSound");
        wind->SetActive(false);

        disp = &h.world.CreateObject("GameDisp").AddComponent<GameDisp>();
        GameObject& shipObject = h.world.CreateObject("Ship");
        ship = &shipObject.AddComponent<ShipNew>();  // no body: a picture that carries smoke
        for (int i = 0; i < 2; ++i) {
            auto& s = h.world.CreateObject("Smoke", &shipObject.transform())
                          .AddComponent<ParticleSystem>();
            s.startColor = kShipSmoke;
            smoke.push_back(&s);
            ship->smoke.emplace_back(&s);
        }
        disp->ship = ship;

        day = &h.world.CreateObject("DayCycle").AddComponent<DayCycleManager>();
        day->sun = sun;
        day->stars = stars;
        day->skyBoxes = {clearSky, overcastSky};
        day->underWater = underWater;
        day->windSound = wind;
        day->daySwitch.Subscribe([this](bool isDay) { switches.push_back(isDay); });
        day->dust.Subscribe([this](float v) { dusts.push_back(v); });
        if (tune) tune(*day);
        return *day;
    }

    // The start frame and the frame of the first cycle step.
    void StartCycle() { h.Frames(2); }
    // Exactly one more cycle step, on the virtual clock.
    void Step() { h.Seconds(day->refreshTime); }
};

}  // namespace dm::test
