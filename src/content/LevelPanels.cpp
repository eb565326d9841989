#include "content/LevelPanels.h"

#include <string>

#include "audio/AudioSource.h"
#include "content/panels/PanelKit.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/camera/CamMgr.h"
#include "game/level/GameDisp.h"
#include "game/ship/ShipNew.h"
#include "game/sky/DayCycleManager.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Rect.h"
#include "ui/Text.h"

namespace dm::content {

namespace {

using panel::kCentre;

constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kButtonSize{150, 56};
constexpr Color kCover{0.02f, 0.04f, 0.06f, 0.8f};
constexpr Color kLoadingCover{0.02f, 0.04f, 0.06f, 1};
constexpr int kTitleFontSize = 40;
constexpr Vec2 kTitleSize{760, 110};
constexpr Vec2 kTitleAt{0, -95};
constexpr float kBeepPitch = 1.2f;

// A full-screen panel that takes the pointer, so nothing behind it can be pressed; hidden.
ui::Rect& Cover(World& world, const char* name, ui::Rect& canvas, Color color) {
    ui::Rect& r = ui::CreateWidget(world, name, &canvas);
    r.SetAnchors({0, 0}, {1, 1});
    r.sizeDelta = {0, 0};
    panel::Picture(r, "panel", color);
    r.gameObject().SetActive(false);
    return r;
}

// A button that calls one of the display's operations; the binding goes with the display.
ui::Button& Press(World& world, const char* name, ui::Rect& parent, Vec2 at, const char* caption,
                  GameDisp& display, void (GameDisp::*action)()) {
    ui::Button& b = panel::PushButton(world, name, parent, kButtonSize, at, caption, 20);
    panel::OnClick(b, display, [&display, action] { (display.*action)(); });
    return b;
}

// Replay and exit across the bottom of a result panel, with next between them when offered.
GameObject* ResultButtons(World& world, ui::Rect& pan, GameDisp& display, bool withNext) {
    const float spread = withNext ? 180.f : 90.f;
    Press(world, "Exit", pan, {-spread, -180}, "EXIT", display, &GameDisp::ExitGame);
    Press(world, "Replay", pan, {spread, -180}, "REPLAY", display, &GameDisp::Replay);
    if (!withNext) return nullptr;
    return &Press(world, "Next", pan, {0, -180}, "NEXT", display, &GameDisp::NextLevel)
                .gameObject();
}

}  // namespace

void BuildLevelPanels(World& world, GameDisp& display, ui::Rect& canvas) {
    display.isLevel = true;
    if (!display.titleText) {
        // Across the top, over the sky: never over the goal ahead, which lies on the sea.
        ui::Text& title = panel::Label(world, "Title", canvas, kTitleSize, kTitleAt, "",
                                       kTitleFontSize, panel::kCaption, panel::kTopCentre);
        display.titleText = &title;
    }

    // The time button shows the multiplier in use; the pause button is the HUD's way out.
    ui::Button& time =
        panel::PushButton(world, "TimeButton", canvas, {90, 56}, {-60, -40}, "1X", 20, kTopRight);
    panel::OnClick(time, display, [&display] { display.TimeScale(); });
    display.timeText = time.GetComponent<ui::Rect>()
                           ->transform()
                           .GetChild(0)
                           ->gameObject()
                           .GetComponent<ui::Text>();
    ui::Button& pause =
        panel::PushButton(world, "PauseButton", canvas, {90, 56}, {-160, -40}, "II", 20, kTopRight);
    panel::OnClick(pause, display, [&display] { display.GamePause(); });
    display.exitButton = &pause.gameObject();

    ui::Rect& pausePan = Cover(world, "PausePan", canvas, kCover);
    panel::Label(world, "PauseCaption", pausePan, {600, 100}, {0, 80}, "PAUSE", 48);
    Press(world, "Resume", pausePan, {0, -40}, "RESUME", display, &GameDisp::NoPause);
    Press(world, "Replay", pausePan, {-180, -40}, "REPLAY", display, &GameDisp::Replay);
    Press(world, "Exit", pausePan, {180, -40}, "EXIT", display, &GameDisp::ExitGame);
    display.pausePan = &pausePan.gameObject();

    // The result stays readable on the title line above the buttons.
    ui::Rect& completePan = ui::CreateWidget(world, "CompletePan", &canvas);
    completePan.SetAnchors(kCentre);
    completePan.sizeDelta = {600, 120};
    completePan.gameObject().SetActive(false);
    display.nextButton = ResultButtons(world, completePan, display, true);
    display.completePan = &completePan.gameObject();

    ui::Rect& endPan = ui::CreateWidget(world, "EndPan", &canvas);
    endPan.SetAnchors(kCentre);
    endPan.sizeDelta = {600, 120};
    endPan.gameObject().SetActive(false);
    panel::Label(world, "EndCaption", endPan, {600, 100}, {0, 40}, "SHIP LOST", 48);
    ResultButtons(world, endPan, display, false);
    display.endPan = &endPan.gameObject();

    ui::Rect& loadPan = Cover(world, "LoadPan", canvas, kLoadingCover);
    panel::Label(world, "Loading", loadPan, {600, 100}, {0, 0}, "LOADING...", 40);
    display.loadPan = &loadPan.gameObject();

    GameObject& sounds = world.CreateObject("LevelSounds");
    display.beep = &panel::Sound(sounds, "warning_beep", true);
    display.f1 = kBeepPitch;
    display.rynda = &panel::Sound(sounds, "ship_bell", false);
    display.spark = &panel::Sound(sounds, "spark", false);

    WireLevelHooks(world, display);
}

void WireLevelHooks(World& world, GameDisp& display) {
    display.cameraAtFailure = [&world] {
        CamMgr* cam = world.FindObjectOfType<CamMgr>();
        if (!cam) return;
        cam->StopUnderWater();
        // The engine room is no place to watch the ship go down.
        if (cam->camID == CamMgr::kEngineRoomView) {
            cam->CamChange();
            cam->camNum = CamMgr::kEngineRoomView;
        }
        if (cam->camNum == CamMgr::kAllViews) cam->camNum = CamMgr::kEngineRoomView;
    };
    display.underWaterStart = [&world] {
        if (DayCycleManager* day = world.FindObjectOfType<DayCycleManager>()) {
            day->StartRoutine(day->UnderWater());
        }
    };
    display.searchLightsToggle = [&world] {
        CamMgr* cam = world.FindObjectOfType<CamMgr>();
        if (!cam) return;
        for (GameObject* light : {cam->spotLightL.get(), cam->spotLightR.get()}) {
            if (light) light->SetActive(!light->activeSelf());
        }
    };
    display.shipIllumination = [&display](bool on) {
        if (ShipNew* ship = display.ship.get()) ship->ShipIllunination(on);
    };
}

}  // namespace dm::content
