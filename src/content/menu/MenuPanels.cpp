/*
 * Builds the widgets of the main menu under one canvas and wires them both ways to a single
 * MenuMgr. Clicks travel from a button through a small lambda to a method of the menu, while the
 * menu reaches back through the pointers stored on it here to fill in texts, move sliders and
 * switch panels on or off. The ship panel is left active, whereas the boards and covers are
 * switched off as they are made, so what the player sees next is up to the menu. Small helpers fix
 * the look and the hidden state, and one builder per panel uses them.
 */
#include "content/menu/MenuPanels.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/panels/PanelKit.h"
#include "core/GameObject.h"
#include "core/Template.h"
#include "core/World.h"
#include "game/menu/Button.h"
#include "game/menu/Handler.h"
#include "game/menu/MenuMgr.h"
#include "game/state/Keys.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Rect.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace dm::content {

namespace {

using panel::kBottomCentre;
using panel::kCentre;

// Anchors are fractions of the parent with y running upward, so offsets from the top or the right
// edge must be negative to come inside the screen.
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kRightMiddle{1, 0.5f};

constexpr Color kPanelBack{0.04f, 0.07f, 0.1f, 0.86f};
constexpr Color kCoverBack{0.01f, 0.02f, 0.03f, 0.7f};
// Fully opaque, unlike the two backs above, so nothing of the scene shows through while loading.
constexpr Color kLoadingBack{0.02f, 0.04f, 0.06f, 1};
constexpr Color kTitle{0.96f, 0.84f, 0.5f, 1};
constexpr Color kDim{0.7f, 0.76f, 0.8f, 1};
constexpr Color kLockColor{0.62f, 0.64f, 0.66f, 1};
constexpr Color kPlayFace{0.16f, 0.42f, 0.26f, 1};
constexpr Color kFill{0.3f, 0.62f, 0.78f, 1};
constexpr Color kSockColor{0.95f, 0.45f, 0.12f, 1};
constexpr Color kPole{0.75f, 0.75f, 0.72f, 1};
// Draws nothing, but a picture in this colour can still be hit by the pointer.
constexpr Color kClear{0, 0, 0, 0};

constexpr int kCaptionFont = 22;
constexpr int kTitleFont = 34;

// A push button that runs `action` on a click; the binding goes with the menu.
ui::Button& Action(World& world, const char* name, ui::Rect& parent, Vec2 size, Vec2 at,
                   std::string caption, const MenuMgr& menu, std::function<void()> action,
                   int font = kCaptionFont, Vec2 anchor = kCentre) {
    ui::Button& b = panel::PushButton(world, name, parent, size, at, std::move(caption), font, anchor);
    // The actions capture the menu by reference, which is why the menu itself is given as the
    // owner of the binding.
    panel::OnClick(b, menu, std::move(action));
    return b;
}

// Finds the text that came with the push button, so that a button made with an empty caption can
// have it written later by the menu.
ui::Text* CaptionOf(ui::Button& button) {
    return button.gameObject().GetComponentInChildren<ui::Text>(true);  // on a hidden panel
}

// A rect filling its parent.
ui::Rect& Stretched(World& world, const char* name, ui::Rect& parent, Vec2 inset = {0, 0}) {
    ui::Rect& r = ui::CreateWidget(world, name, &parent);
    r.SetAnchors({0, 0}, {1, 1});
    // With the anchors at the parent's corners, the size is the parent's plus this delta, so the
    // inset is the total taken off, not the amount per side: {12, 12} in a 330 by 30 track leaves
    // 318 by 18.
    r.sizeDelta = -inset;
    return r;
}

// A full-screen panel that keeps the pointer from everything behind it; hidden.
ui::Rect& Cover(World& world, const char* name, ui::Rect& canvas, Color color) {
    ui::Rect& r = Stretched(world, name, canvas);
    // The picture is what stops the pointer, so it must not be given the final `false` that the
    // purely decorative pictures here pass.
    panel::Picture(r, "", color);
    r.gameObject().SetActive(false);
    return r;
}

// A boxed panel in the middle of the screen; hidden.
ui::Rect& Board(World& world, const char* name, ui::Rect& parent, Vec2 size) {
    ui::Rect& r = panel::Widget(world, name, parent, size, {0, 0});
    panel::Picture(r, "console", kPanelBack);
    r.gameObject().SetActive(false);
    return r;
}

// ----- the ship panel

void BuildShipPanel(World& world, MenuMgr& menu, ui::Rect& canvas) {
    ui::Rect& ship = Stretched(world, "ShipPanel", canvas);
    menu.shipPanel = &ship.gameObject();
    // The kind of level is chosen on the ship panel itself, so going back to the kind choice
    // is going back to the ship.
    menu.typePanel = &ship.gameObject();

    panel::Label(world, "Title", ship, {420, 50}, {230, -40}, "DOCKMASTER", 40, kTitle, kTopLeft);
    menu.progressText =
        &panel::Label(world, "Progress", ship, {420, 30}, {230, -82}, "", 20, kDim, kTopLeft);

    // The ship's name between the two arrows.
    menu.shipTextField =
        &panel::Label(world, "ShipName", ship, {520, 56}, {0, 196}, "", kTitleFont, panel::kCaption,
                      kBottomCentre);
    // The name is 520 wide, so it ends 260 from the centre; the arrows, 72 wide at 320, begin at
    // 284 and leave a gap of 24 on both sides.
    Action(world, "ShipPrev", ship, {72, 72}, {-320, 196}, "<", menu,
           [&menu] { menu.ShipSelection(-1); }, 36, kBottomCentre);
    Action(world, "ShipNext", ship, {72, 72}, {320, 196}, ">", menu,
           [&menu] { menu.ShipSelection(+1); }, 36, kBottomCentre);

    // An open ship: the kind of level and the way to the level pages.
    ui::Rect& open = panel::Widget(world, "MainPanel", ship, {600, 110}, {0, 70}, kBottomCentre,
                                   kBottomCentre);
    // This panel and the lock panel below share the same size and place, so only one of them
    // should be active at a time. The open one starts active and the closed one does not.
    menu.mainPanel = &open.gameObject();
    panel::Label(world, "KindCaption", open, {240, 26}, {-130, 50}, "LEVELS", 16, kDim);
    // The button has no caption of its own because two labels lie on its face, each covering it
    // entirely. Both start active, and the menu is handed their objects rather than their texts so
    // that it can switch between them.
    ui::Button& kind = Action(world, "Kind", open, {240, 72}, {-130, 0}, "", menu,
                              [&menu] { menu.ArrivalDeparture(true); });
    ui::Rect& kindFace = *kind.GetComponent<ui::Rect>();
    menu.arrivalText =
        &panel::Label(world, "Arrival", kindFace, {240, 72}, {0, 0}, "ARRIVAL", 26).gameObject();
    menu.depText =
        &panel::Label(world, "Departure", kindFace, {240, 72}, {0, 0}, "DEPARTURE", 26).gameObject();
    ui::Button& play = Action(world, "Play", open, {240, 72}, {130, 0}, "PLAY", menu,
                              [&menu] { menu.ShipPlay(); }, 32);
    if (auto* face = play.GetComponent<ui::Image>()) face->color = kPlayFace;

    // A closed ship: what opens it.
    ui::Rect& closed = panel::Widget(world, "LockPanel", ship, {600, 110}, {0, 70}, kBottomCentre,
                                     kBottomCentre);
    menu.lockPanel = &closed.gameObject();
    ui::Rect& bar = panel::Widget(world, "LockBar", closed, {300, 84}, {-140, 0});
    panel::Picture(bar, "rounded_box", panel::kConsole);
    menu.lockText = &panel::Label(world, "LockText", bar, {300, 84}, {0, 0}, "", 24, panel::kLockBar);
    ui::Button& reward = Action(world, "Rewarded", closed, {250, 72}, {160, 0},
                                "WATCH AN ADVERT\nTO OPEN IT", menu, [&menu] { menu.ShowRewarded(); },
                                18);
    menu.rewardedButton = &reward.gameObject();
    // Hidden separately from the panel round it: activating the lock panel alone shows just the
    // lock text, and the advert button needs its own object switched on as well.
    reward.gameObject().SetActive(false);
    closed.gameObject().SetActive(false);

    // The way out of the ship panel, down the right side.
    Action(world, "Settings", ship, {200, 60}, {-120, 80}, "SETTINGS", menu,
           [&menu] { menu.Settings(); }, kCaptionFont, kRightMiddle);
    // The column hangs from the middle of the right edge. A width of 200 at -120 leaves 20 to the
    // edge, and steps of 80 between buttons 60 high leave gaps of 20.
    Action(world, "Sandbox", ship, {200, 60}, {-120, 0}, "SANDBOX", menu,
           [&menu] { menu.SandBoxMode(); }, kCaptionFont, kRightMiddle);
    Action(world, "Quit", ship, {200, 60}, {-120, -80}, "QUIT", menu, [&menu] { menu.ExitGame(); },
           kCaptionFont, kRightMiddle);

    // The windsock, top right: it hangs down in a calm and streams out in a gale.
    ui::Rect& mast = panel::Widget(world, "WindSockMast", ship, {6, 110}, {-120, -120}, kTopRight,
                                   {0.5f, 0});
    panel::Picture(mast, "", kPole, false);
    // The sock's pivot is the middle of its left end, pinned to the top of the mast, so turning
    // the rect swings it about the masthead. The mast in turn stands on its foot, 120 below the
    // top of the screen, and reaches up to 10 below it.
    ui::Rect& sock = panel::Widget(world, "WindSock", mast, {96, 34}, {0, 0}, {0.5f, 1}, {0, 0.5f});
    panel::Picture(sock, "windsock", kSockColor, false);
    menu.windSock = &sock;
    panel::Label(world, "WindCaption", ship, {120, 24}, {-120, -150}, "WIND", 16, kDim, kTopRight);
}

// ----- the level pages

// A padlock in the corner of a closed level's button: a shackle over a body. It takes no
// pointer, so a press still reaches the button (which says nothing while closed).
GameObject& LockMark(World& world, ui::Rect& button) {
    // Anchored to the button's top right corner: at 24 by 30 and offset by -20 and -22, it stays 8
    // inside the right edge and 7 inside the top.
    ui::Rect& lock = ui::CreateWidget(world, "LockMark", &button);
    lock.SetAnchors(kTopRight);
    lock.sizeDelta = {24, 30};
    lock.anchoredPosition = {-20, -22};
    ui::Rect& shackle = ui::CreateWidget(world, "Shackle", &lock);
    shackle.sizeDelta = {16, 16};
    shackle.anchoredPosition = {0, 6};
    panel::Picture(shackle, "ring", kLockColor, false);
    // The body reaches up to 2 and the shackle down to -2, so they overlap by 4. Making the body
    // second puts it over the lower part of the ring.
    ui::Rect& body = ui::CreateWidget(world, "Body", &lock);
    body.sizeDelta = {22, 16};
    body.anchoredPosition = {0, -6};
    panel::Picture(body, "button", kLockColor, false);
    return lock.gameObject();
}

// One level button: its number above, the best efficiency below.
Template LevelButtonTemplate() {
    // The builder captures nothing, so it can run again for each button made from the template.
    // The root gets no parent or position here; that is left to whoever creates the button.
    return Template("LevelButton", [](World& world) -> GameObject& {
        ui::Rect& r = ui::CreateWidget(world, "LevelButton");
        r.sizeDelta = {132, 110};
        panel::Picture(r, "button", panel::kButtonFace);
        GameObject& object = r.gameObject();
        Button& level = object.AddComponent<Button>();
        level.levelText = &panel::Label(world, "Level", r, {132, 60}, {0, 12}, "", 38);
        level.percentText = &panel::Label(world, "Percent", r, {132, 30}, {0, -33}, "", 18, kDim);
        level.lockMark = &LockMark(world, r);
        ui::Button& press = object.AddComponent<ui::Button>();
        // The click is bound to the level component on the same object, not to the menu, so the
        // binding belongs to that one button.
        panel::OnClick(press, level, [&level] { level.ButtonClick(); });
        return object;
    });
}

// Makes the empty pages with their titles and arrows. The level buttons are not placed here; the
// menu gets the template for them and the pages to put them on.
void BuildLevelPages(World& world, MenuMgr& menu, ui::Rect& canvas) {
    menu.buttonTemplate = LevelButtonTemplate();
    for (int j = 0; j < MenuMgr::kLevelPages; ++j) {
        const std::string name = "LevelPage" + std::to_string(j + 1);
        ui::Rect& page = Board(world, name.c_str(), canvas, {960, 650});
        menu.levelPanels[static_cast<std::size_t>(j)] = &page.gameObject();
        // Pages count from 0 but levels from 1: with n buttons a page, page 0 is titled 1 to n and
        // page 1 is titled n + 1 to 2n.
        const int first = j * MenuMgr::kButtonsPerPage + 1;
        panel::Label(world, "Title", page, {600, 50}, {0, 288},
                     "LEVELS " + std::to_string(first) + " TO " +
                         std::to_string(first + MenuMgr::kButtonsPerPage - 1),
                     30, kTitle);
        // The first page gets no way back and the last no way on, so the menu is never asked to
        // step off either end. The page index is captured by value because the loop variable is
        // gone by the time of a click.
        if (j > 0) {
            Action(world, "Previous", page, {72, 120}, {-430, 0}, "<", menu,
                   [&menu, j] { menu.ButtonPrev(j); }, 36);
        }
        if (j + 1 < MenuMgr::kLevelPages) {
            Action(world, "Next", page, {72, 120}, {430, 0}, ">", menu,
                   [&menu, j] { menu.ButtonNext(j); }, 36);
        }
        Action(world, "Back", page, {200, 52}, {0, -288}, "BACK", menu, [&menu] { menu.Return2Ship(); });
    }
}

// ----- settings

// A slider along a track, its fill from the left, a knob on the value.
ui::Slider& TrackSlider(World& world, const char* name, ui::Rect& parent, Vec2 at, float min,
                        float max, bool whole) {
    ui::Rect& track = panel::Widget(world, name, parent, {330, 30}, at);
    panel::Picture(track, "rounded_box", panel::kFace);
    ui::Rect& fillArea = Stretched(world, "FillArea", track, {12, 12});
    ui::Rect& fill = Stretched(world, "Fill", fillArea);
    panel::Picture(fill, "rounded_box", kFill, false);
    // The handle's area is narrower than the track by the knob's width, 30, so the knob's centre
    // travels 300 and its edges stay within the track at both ends.
    ui::Rect& handleArea = Stretched(world, "HandleArea", track, {30, 0});
    ui::Rect& handle = ui::CreateWidget(world, "Handle", &handleArea);
    handle.sizeDelta = {30, 10};
    panel::Picture(handle, "knob", panel::kBrass);
    ui::Slider& slider = track.gameObject().AddComponent<ui::Slider>();
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    // The range has to be set before the slider goes to Readout, which uses it at once for the
    // first text.
    slider.SetRange(min, max);
    slider.SetWholeNumbers(whole);
    return slider;
}

// The slider's value beside it, kept up to date: whole numbers as they are, shares in per cent.
void Readout(World& world, ui::Rect& parent, Vec2 at, ui::Slider& slider, const MenuMgr& menu,
             bool percent) {
    ui::Text& text = panel::Label(world, "Value", parent, {90, 30}, at, "", 20, kDim);
    const auto show = [&text, &slider, percent](float v) {
        // A percentage is the share of the slider's range, not the value itself: 3 on a range of 2
        // to 6 shows as 25%. The lower bound on the divisor keeps an empty range from dividing by
        // zero, and lround takes 37.5 to 38.
        const float shown = percent ? 100 * (v - slider.minValue()) /
                                          std::max(1e-6f, slider.maxValue() - slider.minValue())
                                    : v;
        text.text = std::to_string(static_cast<int>(std::lround(shown))) + (percent ? "%" : "");
    };
    // Shown once by hand, since the subscription only runs when the value changes later.
    show(slider.value());
    slider.onValueChanged.Subscribe(menu, show);
}

// One line of the settings board. `field` is a pointer to member naming the menu's reference to be
// set, so a single loop can build and connect all the sliders. `whole` picks both the stepping and
// the readout: a plain number if true, a percentage if false.
struct SliderRow {
    const char* name;
    const char* caption;
    float min, max;
    bool whole;
    Ref<ui::Slider> MenuMgr::*field;
};

// The order here is the order down the board.
constexpr SliderRow kSliderRows[] = {
    {"DaySlider", "TIME OF DAY", 0, 1, false, &MenuMgr::daySlider},
    // The stored settings' ranges: a slider stores nothing the menu would not read back.
    {"StormSlider", "STORM", keys::kStormSetting.min, keys::kStormSetting.max, false,
     &MenuMgr::stormSlider},
    {"IcebergSlider", "ICEBERGS", keys::kIcebergSetting.min, keys::kIcebergSetting.max, true,
     &MenuMgr::icebergsSlider},
    {"TrafficSlider", "TRAFFIC SHIPS", keys::kTrafficSetting.min, keys::kTrafficSetting.max, true,
     &MenuMgr::trafficSlider},
    {"BombSlider", "SEA MINES", keys::kBombSetting.min, keys::kBombSetting.max, true,
     &MenuMgr::bombSlider},
    {"VolumeSlider", "VOLUME", keys::kVolumeSetting.min, keys::kVolumeSetting.max, false,
     &MenuMgr::volumeSlider},
};

void BuildSettings(World& world, MenuMgr& menu, ui::Rect& canvas) {
    ui::Rect& board = Board(world, "SettingsPanel", canvas, {1040, 620});
    menu.settingsPanel = &board.gameObject();
    panel::Label(world, "Title", board, {400, 50}, {0, 262}, "SETTINGS", kTitleFont, kTitle);

    // Six rows in steps of 76 run from 180 down to -200, within the board's lower edge at -310. A
    // seventh would still fit at -276, an eighth would not.
    float y = 180;
    for (const SliderRow& row : kSliderRows) {
        // Across the board, the caption ends at -260, the track runs from -250 to 80 and the
        // readout from 90 to 180, clear of the right-hand column that begins at 220. Widening one
        // means moving its neighbours.
        panel::Label(world, row.caption, board, {220, 30}, {-370, y}, row.caption, 20);
        ui::Slider& slider = TrackSlider(world, row.name, board, {-85, y}, row.min, row.max, row.whole);
        menu.*row.field = &slider;
        Readout(world, board, {135, y}, slider, menu, !row.whole);
        y -= 76;
    }

    // The right-hand column: quality, sky, the privacy page, the consent question, back.
    panel::Label(world, "QualityCaption", board, {240, 26}, {340, 212}, "GRAPHICS", 16, kDim);
    ui::Button& quality = Action(world, "Quality", board, {240, 60}, {340, 172}, "", menu,
                                 [&menu] { menu.QualityChange(+1); });
    // The button is made with an empty caption, and the menu writes the quality's name through
    // this pointer.
    menu.qualityTextField = CaptionOf(quality);

    panel::Label(world, "SkyCaption", board, {240, 26}, {340, 118}, "SKY", 16, kDim);
    ui::Button& sky = Action(world, "Sky", board, {120, 84}, {340, 68}, "", menu,
                             [&menu] { menu.SkySet(+1); });
    ui::Rect& skyFace = *sky.GetComponent<ui::Rect>();
    ui::Rect& picture = panel::Widget(world, "SkyPicture", skyFace, {76, 60}, {0, 0});
    // The picture lies over the button's face, so it must not take the pointer, or presses on it
    // would miss the button.
    menu.image = &panel::Picture(picture, "sky_clear", menu.sunColor, false);

    Action(world, "Privacy", board, {240, 56}, {340, -40}, "PRIVACY POLICY", menu,
           [&menu] { menu.Policy(); }, 20);
    Action(world, "Consent", board, {240, 56}, {340, -110}, "ADVERT CHOICE", menu,
           [&menu] { menu.AdsPanelOn(); }, 20);
    Action(world, "Back", board, {240, 56}, {340, -220}, "BACK", menu,
           [&menu] { menu.Settings2Main(); });
}

// ----- the consent question and the loading cover

void BuildConsent(World& world, MenuMgr& menu, ui::Rect& canvas) {
    // Yes and No are the only controls on this panel; there is no way back without an answer.
    ui::Rect& cover = Cover(world, "AdsPanel", canvas, kCoverBack);
    menu.adsPanel = &cover.gameObject();
    ui::Rect& box = panel::Widget(world, "Question", cover, {820, 380}, {0, 0});
    panel::Picture(box, "console", kPanelBack);
    panel::Label(world, "Title", box, {700, 50}, {0, 136}, "ADVERTS", kTitleFont, kTitle);
    panel::Label(world, "Question", box, {760, 120}, {0, 36},
                 "May the adverts in this game be chosen\nto suit what you do on this device?",
                 26);
    panel::Label(world, "Note", box, {760, 50}, {0, -50},
                 "Either way the game is the same. You can change your answer in the settings.",
                 17, kDim);
    Action(world, "Yes", box, {200, 64}, {-130, -130}, "YES", menu, [&menu] { menu.AdsAccept(); }, 26);
    Action(world, "No", box, {200, 64}, {130, -130}, "NO", menu, [&menu] { menu.NoAdsAccept(); }, 26);
}

void BuildLoading(World& world, MenuMgr& menu, ui::Rect& canvas) {
    ui::Rect& cover = Cover(world, "LoadingPanel", canvas, kLoadingBack);
    panel::Label(world, "Loading", cover, {600, 80}, {0, 0}, "LOADING...", 40, kTitle);
    menu.loadingPanel = &cover.gameObject();
}

}  // namespace

void BuildMenuPanels(World& world, MenuMgr& menu, ui::Rect& canvas) {
    // Behind every panel, the whole screen turns the camera about the ship when dragged.
    ui::Rect& turn = Stretched(world, "ShipTurnArea", canvas);
    // The invisible picture gives the drag handler something for the pointer to hit.
    panel::Picture(turn, "", kClear);
    turn.gameObject().AddComponent<Handler>();

    // Creation order decides what lies on top. The turn area has to come before every panel or it
    // would take their clicks, and the loading cover comes last so that it hides the rest.
    BuildShipPanel(world, menu, canvas);
    BuildLevelPages(world, menu, canvas);
    BuildSettings(world, menu, canvas);
    BuildConsent(world, menu, canvas);
    BuildLoading(world, menu, canvas);
}

}  // namespace dm::content
