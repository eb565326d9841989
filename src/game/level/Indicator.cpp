#include "game/level/Indicator.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/level/DecimalText.h"
#include "game/state/GameManager.h"
#include "game/state/ObjContainer.h"
#include "math/Angles.h"
#include "math/MathUtil.h"
#include "render/Camera.h"
#include "ui/Canvas.h"
#include "ui/Rect.h"
#include "ui/Text.h"

namespace dm {

namespace {

constexpr float kHideWithin = 1;     // cables: closer than this the arrow is not needed
constexpr float kTenthsBeyond = 10;  // cables: beyond a mile the label drops to tenths
constexpr float kCalmWave = 0.4f;    // sea-state factor close to the harbour
constexpr float kFullWaveAt = 5;     // cables
constexpr float kArrivalLevelTwoDistance = 0.05f;  // nautical miles, a short mooring task
constexpr int kReferenceWidth = 1280;
constexpr int kMarginAtReference = 50;
constexpr Color kPortRed{1, 0, 0, 1};
const char* const kDegrees = "\xC2\xB0";  // "°"

// The levels whose task length is the straight line from the start to the goal.
bool MeasuresOwnStart(int level) {
    return level <= 3 || (level >= 19 && level <= 25);
}

}  // namespace

bool Indicator::IsDeparture() const {
    const GameManager* gm = GameManager::instance();
    return gm && gm->departure;
}

void Indicator::Start() {
    k_wave = 1;
    mainCamera = Camera::main();
    if (const ObjContainer* registry = world().FindObjectOfType<ObjContainer>(true)) {
        canvas_ = registry->canvas;
    }
    margin =
        static_cast<float>(static_cast<int>(ScreenSize().x) * kMarginAtReference / kReferenceWidth);

    const GameManager* gm = GameManager::instance();
    const bool sandbox = gm && gm->isSandBox;
    const int level = gm ? gm->levelDiff : 0;
    if (IsDeparture()) {
        target = departureExit;
    } else if (sandbox || level >= 2) {
        target = targetGate;
    }  // arrival levels 0 and 1 keep the target marker they were given

    StartRoutine(StartDistance());
}

Routine Indicator::StartDistance() {
    // Level generation and the ship are in place once the first frame is over.
    co_await end_of_frame();
    const GameManager* gm = GameManager::instance();
    const int level = gm ? gm->levelDiff : 0;
    if (ship) startPos = ship->transform().position();
    if (ship && target && MeasuresOwnStart(level)) {
        startDistance = glm::distance(ship->transform().position(), target->position()) / kMile;
    }
    if (!IsDeparture() && level == 2) startDistance = kArrivalLevelTwoDistance;

    DistancesCalc();
    StartRoutine(IndicatorPosUpdate());
    co_await seconds(Random::Range(0.f, 1.f));
    for (;;) {
        ShowReadings();
        co_await seconds(1);
    }
}

void Indicator::DistancesCalc() {
    if (!ship || !target) return;
    const Vec3 shipPos = ship->transform().position();
    distance = glm::distance(shipPos, target->position()) / kCable;
    distanceForWave = IsDeparture() ? glm::distance(shipPos, startPos) / kCable : distance;
    k_wave = std::clamp(distanceForWave / kFullWaveAt, kCalmWave, 1.f);
}

void Indicator::ShowReadings() {
    if (indicatorImage) indicatorImage->SetActive(distance > kHideWithin && !isEngineRoom);
    if (ui::Text* label = distanceLabel.get()) {
        const float miles = distance > kTenthsBeyond
                                ? static_cast<float>(math::nearest(distance)) / 10.f
                                : static_cast<float>(math::nearest(distance * 10.f)) / 100.f;
        label->text = ShortestDecimal(miles);
    }
    if (!ship || !target) return;
    const Transform& from = ship->transform();
    objToTarget = target->position() - from.position();
    objToTarget.y = 0;
    if (ui::Text* bearing = angleText.get()) {
        bearing->text =
            std::to_string(math::nearest(math::Angle(from.forward(), objToTarget))) + kDegrees;
        bearing->color = math::Angle(from.right(), objToTarget) < 90 ? indGreen : kPortRed;
    }
}

Routine Indicator::IndicatorPosUpdate() {
    for (;;) {
        DistancesCalc();
        PlaceArrow();
        co_await next_frame();
    }
}

void Indicator::PlaceArrow() {
    const Camera* camera = mainCamera.get();
    if (!camera || !target) return;
    const Vec2 size = ScreenSize();
    if (size.y <= 0) return;
    viewportPoint = camera->WorldToViewportPoint(target->position(), size.x / size.y);
    if (viewportPoint.z < 0) {
        // Behind the camera the picture is mirrored: the arrow goes to the opposite edge, at
        // mid-height. Dead astern (x exactly 0) counts as the left edge rather than turning
        // into a NaN.
        constexpr float inf = std::numeric_limits<float>::infinity();
        viewportPoint = {viewportPoint.x >= 0 ? -inf : inf, 0.5f, 0};
    }
    screenPoint = {std::clamp(viewportPoint.x * size.x, margin, size.x - margin),
                   std::clamp(viewportPoint.y * size.y, margin, size.y - margin)};

    if (const ui::Rect* canvas = canvas_.get()) {
        if (const auto local = canvas->ScreenPointToLocalPoint(screenPoint)) localPos = *local;
    } else {
        localPos = screenPoint;
    }
    if (ui::Rect* arrow = indicatorRect.get()) arrow->SetScreenPosition(screenPoint);
}

Vec2 Indicator::ScreenSize() const {
    const ui::Canvas* canvas = canvas_ ? canvas_->GetComponent<ui::Canvas>() : nullptr;
    return canvas ? canvas->screenSize : Vec2{1280, 720};
}

}  // namespace dm
