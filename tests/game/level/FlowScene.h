#pragma once
// The director with the pieces its level flow touches: a store, the listener, the title and
// time captions, the panels and buttons, the warning beep, the indicator and a ship of a given
// length. Nothing is shown at first; the game state says which level is played.

#include <memory>
#include <string>

#include "LevelScene.h"
#include "audio/AudioClip.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "core/Time.h"
#include "game/level/Indicator.h"
#include "game/ship/ShipNew.h"
#include "game/state/Keys.h"
#include "store/SettingsStore.h"
#include "ui/Rect.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace dm::test {

struct FlowScene : LevelScene {
    std::unique_ptr<SettingsStore> store = SettingsStore::OpenInMemory();
    AudioListener listener{h.world};
    ui::Text* title = nullptr;
    ui::Text* timeCaption = nullptr;
    ui::Slider* gauge = nullptr;
    Indicator* ind = nullptr;
    ShipNew* shipNew = nullptr;
    AudioSource* beep = nullptr;
    GameObject *completePan = nullptr, *endPan = nullptr, *pausePan = nullptr,
               *nextButton = nullptr, *exitButton = nullptr, *gateBase = nullptr,
               *screwPan = nullptr;
    ui::Rect* target = nullptr;
    int cameraSteps = 0;
    int faults = 0;

    FlowScene(int level, bool departure = false, bool sandbox = false) {
        h.world.ProvideService<SettingsStore>(store.get());
        gm->levelDiff = level;
        gm->departure = departure;
        gm->isSandBox = sandbox;
        World::CreationBatch batch(h.world);
        title = &Widget("Title").gameObject().AddComponent<ui::Text>();
        timeCaption = &Widget("TimeCaption").gameObject().AddComponent<ui::Text>();
        gauge = &Widget("Damage").gameObject().AddComponent<ui::Slider>();
        completePan = &Panel("CompletePan", false);
        endPan = &Panel("EndPan", false);
        pausePan = &Panel("PausePan", false);
        nextButton = &Panel("NextButton", true);
        exitButton = &Panel("ExitButton", true);
        gateBase = &Panel("Gate", true);
        screwPan = &Panel("ScrewPan", true);
        target = &Widget("TargetMarker");
        target->transform().SetPosition({0, 0, 5000});  // out of reach unless a test moves it
        GameObject& sound = h.world.CreateObject("Beep");
        beep = &sound.AddComponent<AudioSource>();
        beep->clip = AudioClip::Silent("beep", 5);
        ind = &h.world.CreateObject("Indicator").AddComponent<Indicator>();
        ind->SetEnabled(false);  // the start distance is the test's
        GameObject& hull = h.world.CreateObject("Ship");
        shipNew = &hull.AddComponent<ShipNew>();
        shipNew->SetEnabled(false);  // only its length and thrusters are read here

        disp->isLevel = true;
        disp->titleText = title;
        disp->timeText = timeCaption;
        disp->damageSlider = gauge;
        disp->completePan = completePan;
        disp->endPan = endPan;
        disp->pausePan = pausePan;
        disp->nextButton = nextButton;
        disp->exitButton = exitButton;
        disp->gateBase = gateBase;
        disp->screwPan = screwPan;
        disp->target = target;
        disp->beep = beep;
        disp->indicator = ind;
        disp->ship = shipNew;
        disp->cameraAtFailure = [this] { ++cameraSteps; };
        disp->telegraphFault.Subscribe([this] { ++faults; });
    }
    ~FlowScene() { Time::SetTimeScale(1); }

    ui::Rect& Widget(const char* name) { return ui::CreateWidget(h.world, name); }
    GameObject& Panel(const char* name, bool shown) {
        GameObject& o = h.world.CreateObject(name);
        o.SetActive(shown);
        return o;
    }

    // Past the start and the path reset, then the level's start distance and the metres
    // sailed as the instruments would have counted them.
    void Sailed(float startMiles, float metres) {
        h.Frames(2);
        ind->startDistance = startMiles;
        disp->distSum = metres;
    }

    std::string Stored(std::string_view key) const { return store->GetString(key); }
};

}  // namespace dm::test
