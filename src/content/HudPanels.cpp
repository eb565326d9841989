#include "content/HudPanels.h"

#include <memory>
#include <string>

#include "content/models/Palette.h"
#include "content/panels/PanelKit.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/level/Indicator.h"
#include "physics/Layers.h"
#include "render/Camera.h"
#include "render/RenderTexture.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Rect.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace dm::content {

namespace {

using panel::kBottomCentre;
using panel::kCentre;

constexpr Vec2 kBottomLeft{0, 0};
constexpr Vec2 kBottomRight{1, 0};
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kLeftMiddle{0, 0.5f};
constexpr Vec2 kRightMiddle{1, 0.5f};

constexpr Color kReadout{0, 1, 0, 1};
constexpr Color kSea{0.08f, 0.2f, 0.3f, 1};
constexpr Color kFrame{0.3f, 0.36f, 0.42f, 1};
constexpr Color kShipMark{1, 1, 1, 1};
constexpr Color kGoalMark{1, 0.3f, 0.2f, 1};
constexpr Color kTugBlueMark{0.25f, 0.55f, 1, 1};
constexpr Color kTugYellowMark{1, 0.85f, 0.1f, 1};
constexpr Color kAsternBar{0.9f, 0.15f, 0.1f, 1};
constexpr Color kAheadBar{0.1f, 0.8f, 0.25f, 1};
constexpr Color kLightsOff{0.5f, 0.5f, 0.5f, 1};
constexpr Color kDamageBar{0.85f, 0.12f, 0.08f, 1};

// The damage gauge, under the instrument block.
constexpr Vec2 kGaugeSize{170, 34};
constexpr Vec2 kGaugeAt{12, -130};
constexpr Vec2 kGaugeBar{156, 10};
constexpr Vec2 kMarkerSize{120, 48};

// Under the time and pause buttons, with room to turn: it turns with the wind off the bow.
constexpr Vec2 kWindDialSize{90, 90};
constexpr Vec2 kWindDialAt{-72, -150};

// The map: the ship sits low in the window, the camera's picture is twice the window a side
// (the camera sees 2000 m above and below the ship at scale 1, the window 2000 m in all).
// In the screen's bottom-right corner, whatever its shape; pivot at the window's bottom-left.
constexpr Vec2 kMapHome{-270, 8};
constexpr Vec2 kMapWindow{GameDisp::kMapSize, GameDisp::kMapSize};
constexpr Vec2 kMapPicture = kMapWindow * 2.f;
constexpr int kMapPixels = 512;
constexpr float kMapFarPlane = 1500;
constexpr float kMapCameraDepth = -10;  // drawn into its picture before the main view
constexpr Vec2 kZoomButton{36, 36};

constexpr Vec2 kSliderSize{160, 24};
// Left of the console, from the bottom centre, over the widest lever pan beside it.
constexpr Vec2 kBowThrusterAt{-490, 300};
constexpr Vec2 kSternThrusterAt{-490, 240};
constexpr Vec2 kHandleSize{30, 30};
constexpr float kBarThickness = 0.6f;  // the bars are 20 wide; 12 units on screen
// A full bar (240 long) reaches the end of the slider's half.
constexpr float kBarShrink = kSliderSize.x / 2 / 240;

constexpr Vec2 kButtonSize{100, 48};
// Over the map, from the same corner.
constexpr Vec2 kHornAt{-270, 276};
constexpr Vec2 kSpotAt{-160, 276};

ui::Rect& Symbol(World& world, const char* name, ui::Rect& map, Vec2 size, const char* sprite,
                 Color color) {
    ui::Rect& r = panel::Widget(world, name, map, size, GameDisp::kMapShip, kBottomLeft);
    panel::Picture(r, sprite, color, false);
    return r;
}

void BuildInstrumentBlock(World& world, GameDisp& display, ui::Rect& canvas) {
    ui::Rect& block =
        panel::Widget(world, "Instruments", canvas, {170, 112}, {12, -12}, kTopLeft, kTopLeft);
    panel::Picture(block, "rounded_box", panel::kConsole);
    display.tugSpeed =
        &panel::Label(world, "Speed", block, {160, 36}, {0, 34}, "0kt", 28, kReadout);
    display.degSec = &panel::Label(world, "TurnRate", block, {160, 30}, {0, 0}, "0\xC2\xB0/m", 22);
    display.tugAngle = &panel::Label(world, "Heading", block, {160, 30}, {0, -34}, "0\xC2\xB0", 22);
}

// Under the instruments: the flooding as a red bar that fills toward foundering. Only the
// ship moves it.
void BuildDamageGauge(World& world, GameDisp& display, ui::Rect& canvas) {
    ui::Rect& gauge = panel::Widget(world, "DamageGauge", canvas, kGaugeSize, kGaugeAt, kTopLeft,
                                    kTopLeft);
    panel::Picture(gauge, "rounded_box", panel::kConsole, false);
    panel::Label(world, "DamageCaption", gauge, {kGaugeSize.x, 16}, {0, 8}, "DAMAGE", 12);
    ui::Rect& bay = panel::Widget(world, "DamageBay", gauge, kGaugeBar, {0, -7});
    panel::Picture(bay, "", panel::kFace, false);
    ui::Rect& fill = ui::CreateWidget(world, "DamageFill", &bay);
    fill.SetAnchors({0, 0}, {0, 1});
    fill.sizeDelta = {0, 0};
    panel::Picture(fill, "", kDamageBar, false);
    ui::Slider& slider = gauge.gameObject().AddComponent<ui::Slider>();
    slider.fillRect = &fill;
    slider.interactable = false;
    slider.SetRange(0, 1);
    slider.SetValueWithoutNotify(0);
    display.damageSlider = &slider;
}

// The goal's marker: it rides the screen edge toward the goal, with the distance in miles
// and the bearing off the bow. Hidden by the indicator close in.
void BuildGoalMarker(World& world, Indicator& indicator, ui::Rect& canvas) {
    ui::Rect& marker = panel::Widget(world, "IndicatorImage", canvas, kMarkerSize, {0, 0},
                                     {0, 0}, kCentre);
    panel::Picture(marker, "rounded_box", panel::kConsole, false);
    ui::Rect& arrow = panel::Widget(world, "IndicatorArrow", marker, {16, 22}, {-44, 0});
    panel::Picture(arrow, "arrow", kGoalMark, false);
    indicator.distanceLabel =
        &panel::Label(world, "IndicatorDistance", marker, {80, 22}, {10, 10}, "0", 18, kReadout);
    indicator.angleText =
        &panel::Label(world, "IndicatorBearing", marker, {80, 20}, {10, -12}, "0\xC2\xB0", 14);
    indicator.indicatorImage = &marker.gameObject();
    indicator.indicatorRect = &marker;
}

void BuildWindDial(World& world, GameDisp& display, ui::Rect& canvas) {
    ui::Rect& dial =
        panel::Widget(world, "WindDial", canvas, kWindDialSize, kWindDialAt, kTopRight);
    panel::Picture(dial, "pod_dial", panel::kFace, false);
    ui::Rect& stick = panel::Widget(world, "WindStick", dial, {18, 70}, {0, 0});
    panel::Picture(stick, "arrow", panel::kLockBar, false);
    // Shown as the storm rises.
    stick.gameObject().SetActive(false);
    dial.gameObject().SetActive(false);
    display.windBase = &dial;
    display.windStick = &stick;
}

void BuildMap(World& world, GameDisp& display, ui::Rect& canvas) {
    GameObject& eye = world.CreateObject("MapCamera");
    Camera& camera = eye.AddComponent<Camera>();
    camera.orthographic = true;
    camera.nearClipPlane = 1;
    camera.farClipPlane = kMapFarPlane;
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kSea;
    camera.cullingMask = layers::kAllButSky;
    camera.depth = kMapCameraDepth;
    camera.targetTexture = std::make_shared<RenderTexture>(kMapPixels, kMapPixels);
    camera.targetTexture->name = "MapTexture";
    display.mapCamera = &camera;

    ui::Rect& map =
        panel::Widget(world, "MapMask", canvas, kMapWindow, kMapHome, kBottomRight, kBottomLeft);
    map.gameObject().AddComponent<ui::RectMask>();
    panel::Picture(map, "", kSea);
    display.mapMask = &map;

    // Centred on the ship, as the camera is.
    ui::Rect& picture =
        panel::Widget(world, "MapPicture", map, kMapPicture, GameDisp::kMapShip, kBottomLeft);
    panel::Picture(picture, "", {1, 1, 1, 1}).texture = camera.targetTexture;

    Symbol(world, "ShipMark", map, {12, 20}, "triangle", kShipMark);
    display.targetMapImage = &Symbol(world, "TargetMark", map, {14, 14}, "circle", kGoalMark);
    display.tugMapBlue = &Symbol(world, "TugBlueMark", map, {12, 12}, "circle", kTugBlueMark);
    display.tugMapYellow = &Symbol(world, "TugYellowMark", map, {12, 12}, "circle", kTugYellowMark);

    // "-" sees farther, "+" closer.
    ui::Button& minus =
        panel::PushButton(world, "MapMinus", map, kZoomButton, {-66, -24}, "-", 22, kTopRight);
    panel::OnClick(minus, display, [&display] { display.MapZoom(1); });
    ui::Button& plus =
        panel::PushButton(world, "MapPlus", map, kZoomButton, {-24, -24}, "+", 22, kTopRight);
    panel::OnClick(plus, display, [&display] { display.MapZoom(-1); });
    display.mapMinus = &minus.gameObject();
    display.mapPlus = &plus.gameObject();

    ui::Rect& frame = panel::Widget(world, "MapFrame", map, kMapWindow, {0, 0});
    panel::Picture(frame, "order_frame", kFrame, false);
}

// One half of a slider, clipping the bar that grows into it.
ui::Rect& BarBay(World& world, const char* name, ui::Rect& slider, Vec2 pivot, Vec2 barAnchor,
                 float barTurn, Color color) {
    ui::Rect& bay = panel::Widget(world, name, slider, {kSliderSize.x / 2, kSliderSize.y}, {0, 0},
                                  kCentre, pivot);
    bay.gameObject().AddComponent<ui::RectMask>();
    ui::Rect& bar =
        panel::Widget(world, std::string(name) + "Bar", bay, {20, 0}, {0, 0}, barAnchor, {0.5f, 0});
    // The bar's length runs along the slider, from its middle.
    bar.transform().SetLocalEulerAngles({0, 0, barTurn});
    bar.transform().localScale = {kBarThickness, kBarShrink, 1};
    panel::Picture(bar, "", color, false);
    return bar;
}

ui::Slider& ThrusterSlider(World& world, GameDisp& display, ui::Rect& canvas, const char* name,
                           Vec2 at, int id) {
    ui::Rect& rect = panel::Widget(world, name, canvas, kSliderSize, at, kBottomCentre);
    panel::Picture(rect, "rounded_box", panel::kFace);
    const auto i = static_cast<std::size_t>(id);
    // Pushing to port grows the red bar leftward from the middle; to starboard, the green one.
    display.sliderRed[i] = &BarBay(world, "Port", rect, kRightMiddle, kRightMiddle, 90, kAsternBar);
    display.sliderGreen[i] =
        &BarBay(world, "Starboard", rect, kLeftMiddle, kLeftMiddle, -90, kAheadBar);

    ui::Rect& area = ui::CreateWidget(world, std::string(name) + "HandleArea", &rect);
    area.SetAnchors({0, 0}, {1, 1});
    area.sizeDelta = {-kHandleSize.x, 0};
    ui::Rect& handle =
        panel::Widget(world, std::string(name) + "Propeller", area, kHandleSize, {0, 0});
    panel::Picture(handle, "propeller_dial", panel::kBrass);
    display.thrusterHandle[i] = &handle;

    ui::Slider& slider = rect.gameObject().AddComponent<ui::Slider>();
    slider.handleRect = &handle;
    slider.SetRange(-1, 1);
    slider.SetValueWithoutNotify(0);
    slider.onValueChanged.Subscribe(display,
                                    [&display, id](float) { display.ThrusterSliderChange(id); });
    rect.gameObject().SetActive(false);  // shown for ships that moor with thrusters
    display.thrusterSlider[i] = &slider;
    return slider;
}

void BuildButtons(World& world, GameDisp& display, ui::Rect& canvas) {
    ui::Button& horn = panel::PushButton(world, "HornButton", canvas, kButtonSize, kHornAt, "HORN",
                                         18, kBottomRight, kBottomLeft);
    panel::OnHold(
        horn, display, [&display] { display.HornPlay(); }, [&display] { display.HornStop(); });
    display.hornButton = &horn.gameObject();

    ui::Button& spot = panel::PushButton(world, "SpotButton", canvas, kButtonSize, kSpotAt,
                                         "LIGHTS", 18, kBottomRight, kBottomLeft);
    if (auto* face = spot.GetComponent<ui::Image>()) face->color = kLightsOff;
    panel::OnClick(spot, display, [&display] { display.SpotSwitch(); });
    spot.gameObject().SetActive(false);  // a night control
    display.spotButton = &spot.gameObject();
}

}  // namespace

void BuildHudPanels(World& world, GameDisp& display, ui::Rect& canvas) {
    BuildInstrumentBlock(world, display, canvas);
    BuildDamageGauge(world, display, canvas);
    if (Indicator* indicator = world.FindObjectOfType<Indicator>(true)) {
        BuildGoalMarker(world, *indicator, canvas);
    }
    BuildWindDial(world, display, canvas);
    BuildMap(world, display, canvas);
    ThrusterSlider(world, display, canvas, "BowThruster", kBowThrusterAt, 0);
    ThrusterSlider(world, display, canvas, "SternThruster", kSternThrusterAt, 1);
    BuildButtons(world, display, canvas);

    GameObject& sounds = world.CreateObject("HudSounds");
    // Runs all along; silent at pitch 0, it rises with the busier thruster.
    AudioSource& thruster = panel::Sound(sounds, "thruster", true, true);
    thruster.pitch = 0;
    display.thrusterSound = &thruster;
    display.spotSwitch = &panel::Sound(sounds, "switch", false);
    display.shipHorn = &panel::Sound(sounds, "ship_horn", false);
    // A blow, a scrape, and the long groan of a hull giving way (heard from 10 s in).
    for (std::size_t i = 0; i < display.collisionSound.size(); ++i) {
        display.collisionSound[i] =
            &panel::Sound(sounds, "collision_" + std::to_string(i + 1), false);
    }
    // The lit windows the ships put on at dusk.
    display.nightBritannic = models::IlluminatedWindowMaterial();
}

}  // namespace dm::content
