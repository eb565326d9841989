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
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Rect.h"
#include "ui/Text.h"

namespace dm::content {

namespace {

using panel::kCentre;

constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kButtonSize{150, 56};
constexpr Color kCover{0.02f, 0.04f, 0.06f, 0.8f};
// A finished level stays in sight behind its result, dimmed.
constexpr Color kResultCover{0.02f, 0.04f, 0.06f, 0.55f};
constexpr Color kLoadingCover{0.02f, 0.04f, 0.06f, 1};
constexpr int kTitleFontSize = 40;
// Hung from the top edge, over the sky, with room for the three lines of a result.
constexpr Vec2 kTitleSize{860, 200};
constexpr Vec2 kTitleAt{0, -40};
constexpr float kBeepPitch = 1.2f;

constexpr std::string_view kPausePanel = "pause";
constexpr std::string_view kCompletePanel = "complete";
constexpr std::string_view kLostPanel = "lost";

// The pause, result and loading panels lie over the whole HUD, whatever is built after
// them, and take every press: while one shows, nothing beneath can be worked.
constexpr int kLevelPanelsSortOrder = 10;
// Captions over the middle of the screen, the buttons under them; the HUD's controls lie
// along the edges, clear of both.
constexpr Vec2 kCaptionAt{0, 60};
constexpr Vec2 kCaptionSize{600, 100};
constexpr int kCaptionFontSize = 48;
constexpr float kButtonsY = -40;
constexpr float kButtonSpread = 180;
constexpr float kTwoButtonSpread = 100;
// The card behind a caption and its buttons, and the taller one of the completion panel,
// which reaches up round the title line and the result written on it.
constexpr Vec2 kCardSize{640, 280};
constexpr Vec2 kCardAt{0, 20};
constexpr float kResultCardWidth = 860;
constexpr float kResultCardTop = 20;     // below the screen's top edge
constexpr float kResultCardBelow = 110;  // below the screen's middle, round the buttons

// A full-screen panel that takes the pointer, so nothing behind it can be pressed; hidden.
ui::Rect& Cover(World& world, const char* name, ui::Rect& canvas, Color color) {
    ui::Rect& r = ui::CreateWidget(world, name, &canvas);
    r.SetAnchors({0, 0}, {1, 1});
    r.sizeDelta = {0, 0};
    panel::Picture(r, "panel", color);
    r.gameObject().SetActive(false);
    return r;
}

// The card a panel's caption and buttons stand on; the cover under it takes the presses.
void Card(World& world, ui::Rect& pan, Vec2 size, Vec2 at) {
    ui::Rect& card = panel::Widget(world, "Card", pan, size, at);
    panel::Picture(card, "rounded_box", panel::kConsole, false);
}

// From the screen's middle up to its top edge, whatever the screen's height.
void ResultCard(World& world, ui::Rect& pan) {
    ui::Rect& card = ui::CreateWidget(world, "Card", &pan);
    card.SetAnchors({0.5f, 0.5f}, {0.5f, 1});
    card.pivot = {0.5f, 1};
    card.sizeDelta = {kResultCardWidth, kResultCardBelow - kResultCardTop};
    card.anchoredPosition = {0, -kResultCardTop};
    panel::Picture(card, "rounded_box", panel::kConsole, false);
}

// A button that calls one of the display's operations; the binding goes with the display.
ui::Button& Press(World& world, const char* name, ui::Rect& parent, Vec2 at, const char* caption,
                  GameDisp& display, void (GameDisp::*action)()) {
    ui::Button& b = panel::PushButton(world, name, parent, kButtonSize, at, caption, 20);
    panel::OnClick(b, display, [&display, action] { (display.*action)(); });
    return b;
}

// Exit and replay under the caption, with next between them when offered.
GameObject* ResultButtons(World& world, ui::Rect& pan, GameDisp& display, bool withNext) {
    const float spread = withNext ? kButtonSpread : kTwoButtonSpread;
    Press(world, "Exit", pan, {-spread, kButtonsY}, "EXIT", display, &GameDisp::ExitGame);
    Press(world, "Replay", pan, {spread, kButtonsY}, "REPLAY", display, &GameDisp::Replay);
    if (!withNext) return nullptr;
    return &Press(world, "Next", pan, {0, kButtonsY}, "NEXT", display, &GameDisp::NextLevel)
                .gameObject();
}

}  // namespace

void BuildLevelPanels(World& world, GameDisp& display, ui::Rect& canvas) {
    display.isLevel = true;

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

    ui::Canvas& over = ui::CreateCanvas(world, "LevelPanels");
    over.gameObject().transform().SetParent(&canvas.transform(), false);
    over.sortOrder = kLevelPanelsSortOrder;
    ui::Rect& panels = *over.rect();

    ui::Rect& pausePan = Cover(world, "PausePan", panels, kCover);
    Card(world, pausePan, kCardSize, kCardAt);
    panel::Label(world, "PauseCaption", pausePan, kCaptionSize, kCaptionAt, "PAUSE",
                 kCaptionFontSize);
    Press(world, "Resume", pausePan, {0, kButtonsY}, "RESUME", display, &GameDisp::NoPause);
    Press(world, "Replay", pausePan, {-kButtonSpread, kButtonsY}, "REPLAY", display,
          &GameDisp::Replay);
    Press(world, "Exit", pausePan, {kButtonSpread, kButtonsY}, "EXIT", display,
          &GameDisp::ExitGame);
    display.pausePan = &pausePan.gameObject();

    // The result itself is written on the title line, drawn over this panel.
    ui::Rect& completePan = Cover(world, "CompletePan", panels, kResultCover);
    ResultCard(world, completePan);
    display.nextButton = ResultButtons(world, completePan, display, true);
    display.completePan = &completePan.gameObject();

    ui::Rect& endPan = Cover(world, "EndPan", panels, kResultCover);
    Card(world, endPan, kCardSize, kCardAt);
    panel::Label(world, "EndCaption", endPan, kCaptionSize, kCaptionAt, "SHIP LOST",
                 kCaptionFontSize);
    ResultButtons(world, endPan, display, false);
    display.endPan = &endPan.gameObject();

    if (!display.titleText) {
        // Across the top, over the sky: never over the goal ahead, which lies on the sea.
        ui::Text& title = panel::Label(world, "Title", panels, kTitleSize, kTitleAt, "",
                                       kTitleFontSize, panel::kCaption, panel::kTopCentre);
        title.rect()->pivot = panel::kTopCentre;
        title.alignment = ui::TextAlignment::UpperCenter;
        display.titleText = &title;
    }

    ui::Rect& loadPan = Cover(world, "LoadPan", panels, kLoadingCover);
    panel::Label(world, "Loading", loadPan, {600, 100}, {0, 0}, "LOADING...", 40);
    display.loadPan = &loadPan.gameObject();

    GameObject& sounds = world.CreateObject("LevelSounds");
    display.beep = &panel::Sound(sounds, "warning_beep", true);
    display.f1 = kBeepPitch;
    display.rynda = &panel::Sound(sounds, "ship_bell", false);
    display.spark = &panel::Sound(sounds, "spark", false);

    WireLevelHooks(world, display);
}

bool IsLevelPanel(std::string_view name) {
    return name == kPausePanel || name == kCompletePanel || name == kLostPanel;
}

bool EnsureLevelPanel(World& world, std::string_view name) {
    // Once a level runs (the menu may still be up) and its opening title has gone, as a
    // player would come to it.
    GameDisp* display = world.FindObjectOfType<GameDisp>();
    if (!display || !display->isLevel || !display->ship) return false;
    if (const ui::Text* title = display->titleText.get(); title && !title->text.empty()) {
        return false;
    }
    if (name == kPausePanel) display->GamePause();
    if (name == kCompletePanel) display->Complete();
    if (name == kLostPanel) display->ShipCollision();
    return true;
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
