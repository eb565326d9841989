#pragma once
// A headless sea for tests: the game-state object, a wave generator with its renderer, plane,
// far planes, camera, wind sound and a ship to follow, all wired as a play scene would be.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/GameObject.h"
#include "core/Notification.h"
#include "core/World.h"
#include "game/sea/WaveGenerator.h"
#include "game/state/GameManager.h"
#include "platform/Advertising.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "store/SettingsStore.h"
#include "support/HeadlessWorld.h"

namespace dm::test {

struct SeaScene {
    std::unique_ptr<SettingsStore> store = SettingsStore::OpenInMemory();
    SilentAdvertService adverts;
    HeadlessWorld h;
    GameManager* gm = nullptr;

    MaterialRef waveMaterial = std::make_shared<Material>("Waves", "Water/Waves");
    MaterialRef calmMaterial = std::make_shared<Material>("Calm", "Water/Calm");
    Notification<bool> daySwitch;
    float k_wave = 1;

    GameObject* plane = nullptr;
    GameObject* far = nullptr;
    GameObject* waveCamera = nullptr;
    GameObject* wind = nullptr;
    GameObject* ship = nullptr;
    WaveGenerator* wave = nullptr;

    explicit SeaScene(int quality = 2, float storm = 0) {
        h.world.ProvideService<SettingsStore>(store.get());
        h.world.ProvideService<AdvertService>(&adverts);
        gm = &h.world.CreateObject("GameManager").AddComponent<GameManager>();
        gm->quality = quality;
        gm->stormForce = storm;
    }

    // Builds the sea; `tune` sets editor values before anything wakes. Starts on the next frame.
    WaveGenerator& Build(bool isMenu = false,
                         const std::function<void(WaveGenerator&)>& tune = {}) {
        World::CreationBatch batch(h.world);
        plane = &h.world.CreateObject("WavePlane");
        far = &h.world.CreateObject("PlanesFar");
        waveCamera = &h.world.CreateObject("WaveCamera");
        wind = &h.world.CreateObject("WindSound");
        ship = &h.world.CreateObject("Ship");
        wind->SetActive(false);

        GameObject& object = h.world.CreateObject("WaveGenerator");
        object.AddComponent<MeshRenderer>().SetSharedMaterial(waveMaterial);
        wave = &object.AddComponent<WaveGenerator>();
        wave->isMenu = isMenu;
        wave->detailLevel = 0;  // 512 texels: quick to build
        wave->calmMaterial = calmMaterial;
        wave->waveTransform = plane;
        wave->planesFar = far;
        wave->waveCamera = waveCamera;
        wave->windSound = wind;
        wave->ship = ship;
        wave->daySwitch = &daySwitch;
        wave->waveFactor = [this] { return k_wave; };
        if (tune) tune(*wave);
        return *wave;
    }
};

}  // namespace dm::test
