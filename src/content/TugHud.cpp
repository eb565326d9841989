/*
 * Builds the tug controls once and then connects them to a pair of tugs. BuildTugHud creates the
 * pieces under one group, returns pointers to them in a TugHud and gives the display its share;
 * WireTugHud then hands each tug its slider, bars and label and routes the buttons. Index 0 is the
 * blue tug and index 1 the yellow one in each array, and both functions rely on that order. The
 * pointers do not own anything: they are good while the widgets exist.
 */
#include "content/TugHud.h"

#include <string>

#include "content/panels/PanelKit.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/tug/Tug3D.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Rect.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace dm::content {

namespace {

constexpr Vec2 kBottomLeft{0, 0};
constexpr Vec2 kGroupSize{190, 380};
// From the screen's bottom-left corner, over the camera buttons.
constexpr Vec2 kGroupHome{12, 140};

constexpr Vec2 kSliderSize{40, 240};
constexpr float kSliderX = 52;  // either side of the group's middle
constexpr float kSliderY = -5;
constexpr float kSliderMin = -0.5f, kSliderMax = 1;
// The track holds the whole range; the bars' 240 units a unit of setting are shrunk to it.
constexpr float kTrackPerUnit = kSliderSize.y / (kSliderMax - kSliderMin);
// The range of 1.5 units over 240 gives 160 of track a unit, so a setting of 0.5 makes a bar of
// 120 that is drawn 80 long.
constexpr float kBarShrink = kTrackPerUnit / Tug3D::kBarLength;
// 0.5 × 160 = 80 up from the bottom, which leaves 160 above it for pushing.
constexpr float kZeroFromBottom = -kSliderMin * kTrackPerUnit;
constexpr float kBarThickness = 0.8f;
constexpr Vec2 kHandleSize{6, 18};  // across: beyond the track on either side

constexpr Color kTugBlue{0.25f, 0.55f, 1, 1};
constexpr Color kTugYellow{1, 0.85f, 0.1f, 1};
constexpr Color kPullBar{0.9f, 0.15f, 0.1f, 1};
constexpr Color kPushBar{0.1f, 0.8f, 0.25f, 1};
constexpr Color kSideLamp{1, 0.85f, 0.1f, 1};

// One side of the zero point, clipping the bar that grows into it.
ui::Rect& BarBay(World& world, const std::string& name, ui::Rect& slider, bool up, Color color) {
    const float height = up ? kSliderSize.y - kZeroFromBottom : kZeroFromBottom;
    ui::Rect& bay = panel::Widget(world, name, slider, {kSliderSize.x, height},
                                  {0, kZeroFromBottom}, {0.5f, 0}, {0.5f, up ? 0.f : 1.f});
    bay.gameObject().AddComponent<ui::RectMask>();
    // The bar starts with no length. Its anchor and pivot lie on the zero edge of the bay, the
    // bottom for push and the top for pull, so lengthening it moves the far end away from zero.
    ui::Rect& bar = panel::Widget(world, name + "Bar", bay, {Tug3D::kBarWidth, 0}, {0, 0},
                                  {0.5f, up ? 0.f : 1.f}, {0.5f, up ? 0.f : 1.f});
    bar.transform().localScale = {kBarThickness, kBarShrink, 1};
    panel::Picture(bar, "", color, false);
    return bar;
}

ui::Slider& TugSlider(World& world, ui::Rect& group, TugHud& hud, int i) {
    const bool blue = i == 0;
    const std::string name = blue ? "TugSliderBlue" : "TugSliderYellow";
    ui::Rect& rect =
        panel::Widget(world, name, group, kSliderSize, {blue ? -kSliderX : kSliderX, kSliderY});
    panel::Picture(rect, "rounded_box", panel::kFace);
    const auto at = static_cast<std::size_t>(i);
    // Under the bars, the zero mark across the track.
    ui::Rect& zero = panel::Widget(world, name + "Zero", rect, {kSliderSize.x, 2},
                                   {0, kZeroFromBottom}, {0.5f, 0});
    panel::Picture(zero, "", panel::kCaption, false);
    hud.green[at] = &BarBay(world, name + "Push", rect, true, kPushBar);
    hud.red[at] = &BarBay(world, name + "Pull", rect, false, kPullBar);

    ui::Rect& area = ui::CreateWidget(world, name + "HandleArea", &rect);
    area.SetAnchors({0, 0}, {1, 1});
    // One handle height shorter than the track, 240 - 18 = 222, so the handle stays inside the
    // track at both ends of the range.
    area.sizeDelta = {0, -kHandleSize.y};
    ui::Rect& handle = panel::Widget(world, name + "Handle", area, kHandleSize, {0, 0});
    panel::Picture(handle, "rounded_box", blue ? kTugBlue : kTugYellow);

    ui::Slider& slider = rect.gameObject().AddComponent<ui::Slider>();
    slider.handleRect = &handle;
    slider.direction = ui::SliderDirection::BottomToTop;
    slider.SetRange(kSliderMin, kSliderMax);
    // Zero is a third of the way up the range, not its low end, so it is set explicitly, and
    // without raising a change.
    slider.SetValueWithoutNotify(0);
    rect.gameObject().SetActive(false);  // shown when the tug is called

    // A child of the group and not of the slider, so it can show while the slider is hidden.
    ui::Text& moored =
        panel::Label(world, name + "Moored", group, {96, 22}, {blue ? -kSliderX : kSliderX, 135},
                     "MOORED", 16, blue ? kTugBlue : kTugYellow);
    moored.gameObject().SetActive(false);
    hud.moored[at] = &moored.gameObject();
    return slider;
}

ui::Rect& SideLamp(World& world, ui::Rect& group, const char* name, const char* caption, float x) {
    ui::Rect& lamp = panel::Widget(world, name, group, {56, 30}, {x, 172});
    panel::Picture(lamp, "rounded_box", panel::kConsole, false);
    panel::Label(world, std::string(name) + "Caption", lamp, {56, 30}, {0, 0}, caption, 14,
                 kSideLamp);
    lamp.gameObject().SetActive(false);
    return lamp;
}

}  // namespace

TugHud BuildTugHud(World& world, GameDisp& display, ui::Rect& canvas) {
    TugHud hud;
    // The group itself stays active and its pieces are hidden one by one, so that each can be
    // shown alone.
    ui::Rect& group = panel::Widget(world, "TugSliders", canvas, kGroupSize, kGroupHome,
                                    kBottomLeft, kBottomLeft);
    hud.assy = &group;
    display.tugSlidersAssy = &group;
    for (int i = 0; i < 2; ++i)
        hud.sliders[static_cast<std::size_t>(i)] = &TugSlider(world, group, hud, i);

    hud.lock = &panel::PushButton(world, "TugLock", group, {56, 36}, {0, 40}, "LOCK", 14);
    hud.lock->gameObject().SetActive(false);
    // The sliders' inner edges lie at -32 and 32: the bar fills that gap exactly, and the 56 wide
    // button leaves 4 on either side.
    ui::Rect& bar = panel::Widget(world, "TugLockBar", group, {64, 8}, {0, 90});
    panel::Picture(bar, "", panel::kLockBar, false);
    bar.gameObject().SetActive(false);
    hud.lockImage = &bar.gameObject();

    hud.side = &panel::PushButton(world, "TugSide", group, {60, 34}, {0, 172}, "SIDE", 14);
    hud.side->gameObject().SetActive(false);
    display.sideButton = &hud.side->gameObject();
    display.portSide = &SideLamp(world, group, "TugPortSide", "PORT", -64).gameObject();
    display.stbdSide = &SideLamp(world, group, "TugStbdSide", "STBD", 64).gameObject();

    hud.release =
        &panel::PushButton(world, "TugRelease", group, {120, 40}, {0, -165}, "RELEASE", 16);
    hud.release->gameObject().SetActive(false);
    display.tugOffButton = &hud.release->gameObject();
    return hud;
}

// `hud` has to come from BuildTugHud, since a default TugHud holds null pointers and these are
// followed here.
void WireTugHud(const TugHud& hud, Tug3D& blue, Tug3D& yellow) {
    Tug3D* tugs[] = {&blue, &yellow};
    for (std::size_t i = 0; i < 2; ++i) {
        Tug3D& tug = *tugs[i];
        tug.tugSlider = hud.sliders[i];
        tug.sliderRed = hud.red[i];
        tug.sliderGreen = hud.green[i];
        tug.mooredText = hud.moored[i];
        tug.lockButton = &hud.lock->gameObject();
        tug.lockImage = hud.lockImage;
        hud.sliders[i]->onValueChanged.Subscribe(tug, [&tug](float) { tug.SliderChange(true); });
    }
    blue.otherTug = &yellow;
    yellow.otherTug = &blue;
    // LOCK and RELEASE go to the blue tug alone, which has the other at hand in otherTug; SIDE is
    // passed to both.
    panel::OnClick(*hud.lock, blue, [&blue] { blue.SliderLock(); });
    panel::OnClick(*hud.side, blue, [&blue, &yellow] {
        blue.SideChange();
        yellow.SideChange();
    });
    panel::OnClick(*hud.release, blue, [&blue] { blue.TugOff(); });
}

}  // namespace dm::content
