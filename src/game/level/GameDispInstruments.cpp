// The instruments: the map camera, the wind, the path sailed, the map symbols, the speed,
// turn-rate and heading readouts and the thruster propellers, every frame; and the controls
// beside them: map zoom, thruster sliders, search lights and the horn.

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "core/World.h"
#include "game/level/DecimalText.h"
#include "game/level/GameDisp.h"
#include "game/level/Indicator.h"
#include "game/ship/ShipNew.h"
#include "game/state/DaySwitchSource.h"
#include "game/state/GameManager.h"
#include "input/Input.h"
#include "math/Angles.h"
#include "math/MathUtil.h"
#include "math/Noise.h"
#include "physics/Rigidbody.h"
#include "render/Camera.h"
#include "render/ParticleSystem.h"
#include "ui/Image.h"
#include "ui/Rect.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace dm {

namespace {

constexpr const char* kDegrees = "\xC2\xB0";  // "°"
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kSpotOnColor{0, 0, 1, 1};
constexpr Color kSpotOffColor{0.5f, 0.5f, 0.5f, 1};

constexpr float kStormForDial = 0.1f;
constexpr float kStormForStick = 0.5f;
constexpr float kGustSwing = 30;        // degrees, the whole swing of the gusts
constexpr float kGustTimeScale = 0.1f;  // the gusts' noise runs at a tenth of game time
constexpr float kGustNoiseRow = 0.5f;

constexpr float kKnotTenthsPerMetreSecond = 20;  // the readout's tenths of a knot per m/s
constexpr float kMinute = 60;
constexpr float kTurningRate = 0.0001f;  // rad/s: slower than this reads as a port turn

// The map's edges from the ship, metres at kMap 1: the sides, ahead and astern.
constexpr float kMapSide = 1000;
constexpr float kMapAhead = 1414;
constexpr float kMapAstern = 586;
constexpr float kMapAheadRatio = 1.414f;  // ahead over abeam, at the map's upper corners
constexpr float kMapAsternRatio = 0.586f;
constexpr float kMapHalfHeight = 2000;  // metres of the camera's half view at kMap 1

constexpr float kBarLength = 240;  // thruster bar at full power
constexpr float kBarWidth = 20;
constexpr float kThrusterPitch = 1.5f;
constexpr float kFoamRate = 200;        // particles a second at full power
constexpr float kHandleDegrees = -720;  // propeller turn a second at full power
constexpr float kHornFadeSeconds = 0.5f;

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

void Show(const Ref<ui::Rect>& rect, bool shown) {
    if (ui::Rect* r = rect.get(); r && r->gameObject().activeSelf() != shown) {
        r->gameObject().SetActive(shown);
    }
}

void SetText(const Ref<ui::Text>& label, std::string text) {
    if (ui::Text* t = label.get()) t->text = std::move(text);
}

void SetText(const Ref<ui::Text>& label, std::string text, Color color) {
    SetText(label, std::move(text));
    if (ui::Text* t = label.get()) t->color = color;
}

float SliderValue(const Ref<ui::Slider>& slider) {
    return slider ? slider->value() : 0.f;
}

}  // namespace

// ----- start

void GameDisp::StartInstruments() {
    if (auto* days = world().Service<DaySwitchSource>()) {
        days->DaySwitch().Subscribe(*this, [this](bool isDay) { DaySwitchMethod(isDay); });
    }
    MapZoom(0);  // the camera and the buttons agree with the zoom step the level starts at
}

void GameDisp::ShipBecomesKnown() {
    ShipNew* s = ship.get();
    if (!s) return;
    if (!shipBaseRigid) shipBaseRigid = s->shipRigid;
    for (std::size_t i = 0; i < thrusterFoam.size() && i < s->thrusterFoam.size(); ++i) {
        if (!thrusterFoam[i]) thrusterFoam[i] = s->thrusterFoam[i];
    }
}

// ----- every frame

const Transform* GameDisp::ShipFrame() const {
    if (const ShipNew* s = ship.get()) return &s->transform();
    if (const Rigidbody* body = shipBaseRigid.get()) return &body->transform();
    return nullptr;
}

void GameDisp::Instruments() {
    ShipBecomesKnown();
    if (const Transform* frame = ShipFrame()) {
        MapCameraFollow(*frame);
        WindStep(*frame);
        // The path sailed, for the efficiency of the level.
        const Vec3 p = frame->position();
        // Once the level is complete the sum is the result, in miles: nothing more adds on.
        if (!distInMiles_) distSum += glm::length(p - shipPosOld);
        shipPosOld = p;
        if (const Indicator* ind = indicator.get()) {
            RadarDraw(targetMapImage.get(), ind->target.get(), true);
        }
        if (GameObject* tug = tugBlue.get()) RadarDraw(tugMapBlue.get(), &tug->transform(), false);
        if (GameObject* tug = tugYellow.get()) {
            RadarDraw(tugMapYellow.get(), &tug->transform(), false);
        }
    }

    if (const Input* input = Input::Of(world()); input && input->GetKey(Key::Escape)) {
        GamePause();
    }

    if (const Rigidbody* body = shipBaseRigid.get()) Readouts(*body);

    const float dt = Time::deltaTime();
    for (std::size_t i = 0; i < thrusterHandle.size(); ++i) {
        if (ui::Rect* handle = thrusterHandle[i].get()) {
            handle->transform().Rotate(
                {0, 0, SliderValue(thrusterSlider[i]) * dt * kHandleDegrees});
        }
    }
}

void GameDisp::MapCameraFollow(const Transform& frame) {
    Camera* cam = mapCamera.get();
    if (!cam) return;
    const Vec3 p = frame.position();
    // Heading-up: the camera looks straight down with the bow at the top of its picture.
    cam->transform().SetPositionAndRotation({p.x, kMapCameraHeight, p.z},
                                            math::FromEuler(90, frame.eulerAngles().y, 0));
}

void GameDisp::WindStep(const Transform& frame) {
    const float gust = math::PerlinNoise(Time::time() * kGustTimeScale, kGustNoiseRow);
    realWindDirCurrent = realWindDirStart + (gust - 0.5f) * kGustSwing;
    const float rad = glm::radians(realWindDirCurrent);
    realWindSin = std::sin(rad);
    realWindCos = std::cos(rad);

    const GameManager* gm = GameManager::instance();
    const float storm = gm ? gm->stormForce : 0.f;
    Show(windBase, storm > kStormForDial);
    Show(windStick, storm > kStormForStick);
    // The ship's wind force reads the dial's turn as the wind relative to the ship.
    if (ui::Rect* dial = windBase.get()) {
        dial->transform().SetLocalEulerAngles({0, 180, realWindDirCurrent - frame.eulerAngles().y});
    }
}

void GameDisp::Readouts(const Rigidbody& body) {
    const Transform& hull = body.transform();

    v = hull.InverseTransformDirection(body.velocity()).z;
    const int knotTenths = math::nearest(kKnotTenthsPerMetreSecond * v);
    SetText(tugSpeed, ShortestDecimal(static_cast<float>(knotTenths) / 10) + "kt", v >= 0 ? kGreen : kRed);

    const float omega = body.angularVelocity().y;
    const int perMinute = math::nearest(glm::degrees(omega) * kMinute);
    SetText(degSec, std::to_string(std::abs(perMinute)) + kDegrees + "/m",
            omega <= kTurningRate ? kRed : kGreen);

    const Vec3 f = hull.forward();
    const float heading =
        f.x >= 0 ? math::Angle(f, axis::forward) : 180 + math::Angle(f, -axis::forward);
    SetText(tugAngle, std::to_string(math::nearest(heading)) + kDegrees);
}

// The map window is kMapSize a side with the ship at kMapShip, bow up. A goal beyond the
// edge (`correction`) is pinned to the edge where the line from the ship to it leaves.
void GameDisp::RadarDraw(ui::Rect* dispSymbol, const Transform* dispObject, bool correction) {
    if (!dispSymbol || !dispObject) return;
    const Transform* frame = ShipFrame();
    if (!frame) return;
    targetTugPos = frame->InverseTransformDirection(dispObject->position() - frame->position());
    const float x = targetTugPos.x, z = targetTugPos.z;
    const float k = kMapUnitsPerMetre;
    Vec2 at = kMapShip + Vec2{x, z} * k * kMap;

    if (correction) {
        const auto edge = [](float u) { return std::clamp(u, 0.f, kMapSize); };
        if (x > kMapSide / kMap) at = {kMapSize, edge(kMapShip.y + (kMapSide / x) * z * k)};
        if (x < -kMapSide / kMap) at = {0, edge(kMapShip.y + (-kMapSide / x) * z * k)};
        if (z > kMapAhead / kMap && z / std::abs(x) > kMapAheadRatio) {
            at = {edge(kMapShip.x + (kMapAhead / z) * x * k), kMapSize};
        }
        if (z < -kMapAstern / kMap && -z / std::abs(x) > kMapAsternRatio) {
            at = {edge(kMapShip.x + (-kMapAstern / z) * x * k), 0};
        }
    }
    dispSymbol->anchoredPosition = at;
}

// ----- the map's zoom

void GameDisp::MapZoom(int isMinus) {
    const int last = static_cast<int>(mapZoomValue.size()) - 1;
    mapZoomInd = std::clamp(mapZoomInd + isMinus, 0, last);
    kMap = mapZoomValue[static_cast<std::size_t>(mapZoomInd)];
    Show(mapMinus, mapZoomInd != last);
    Show(mapPlus, mapZoomInd != 0);
    if (Camera* cam = mapCamera.get()) cam->orthographicSize = kMapHalfHeight / kMap;
}

// ----- thrusters

void GameDisp::ThrusterSliderChange(int sliderID) {
    if (sliderID < 0 || sliderID >= static_cast<int>(thrusterSlider.size())) return;
    const auto id = static_cast<std::size_t>(sliderID);
    ui::Slider* slider = thrusterSlider[id].get();
    if (!slider) return;
    if (std::abs(slider->value()) < kDeadBand) slider->SetValue(0);
    const float value = slider->value();

    if (ui::Rect* red = sliderRed[id].get()) red->sizeDelta = {kBarWidth, value * -kBarLength};
    if (ui::Rect* green = sliderGreen[id].get()) green->sizeDelta = {kBarWidth, value * kBarLength};
    if (AudioSource* sound = thrusterSound.get()) {
        sound->pitch = kThrusterPitch * std::max(std::abs(SliderValue(thrusterSlider[0])),
                                                 std::abs(SliderValue(thrusterSlider[1])));
    }

    const GameManager* gm = GameManager::instance();
    if (gm && gm->isPC) {
        thrusterFoamPC.Raise(sliderID);
        return;
    }
    ParticleSystem* foam = thrusterFoam[id].get();
    if (!foam) return;
    // The foam boils up on the side the thruster pushes water out of.
    Vec3& at = foam->transform().localPosition;
    if ((value >= 0) == (at.x >= 0)) at.x = -at.x;
    foam->emissionRate = std::abs(value) * kFoamRate;
}

// ----- search lights

void GameDisp::SpotSwitch() {
    spotOn = !spotOn;
    if (AudioSource* click = spotSwitch.get()) click->Play();
    if (searchLightsToggle) searchLightsToggle();
    if (GameObject* button = spotButton.get()) {
        if (auto* face = button->GetComponent<ui::Image>()) {
            face->color = spotOn ? kSpotOnColor : kSpotOffColor;
        }
    }
}

void GameDisp::DaySwitchMethod(bool isDay) {
    if (isDay) {
        Show(spotButton, false);
        if (spotOn) SpotSwitch();
    } else if (!isEnd) {
        Show(spotButton, true);
    }
}

void GameDisp::TugControlOff() {
    if (tugControlOff) tugControlOff();
}

// ----- the horn

void GameDisp::HornPlay() {
    StopRoutine(hornEnd_);  // a fade still running would silence the new blast
    if (AudioSource* horn = shipHorn.get()) {
        horn->Stop();
        horn->volume = 1;
        horn->Play();
    }
}

void GameDisp::HornStop() {
    StopRoutine(hornEnd_);
    hornEnd_ = StartRoutine(HornEnd());
}

// The horn dies away over half a second of game time.
Routine GameDisp::HornEnd() {
    for (float t = 0; t < kHornFadeSeconds;) {
        t += Time::deltaTime();
        if (AudioSource* horn = shipHorn.get())
            horn->volume = std::max(0.f, 1 - t / kHornFadeSeconds);
        co_await next_frame();
    }
    if (AudioSource* horn = shipHorn.get()) horn->Stop();
}

}  // namespace dm
