// Taking water and going down. Every flooding point pulls the hull down where it lies, harder
// as it fills. While the ship takes water each point fills toward its hole's size; once the
// flooding of all points reaches the limit the ship founders, and from then on each point
// grows with the water already in it until the ship is gone, broken or lying on the bottom.

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Time.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/ship/ShipNew.h"
#include "game/state/DaySwitchSource.h"
#include "game/state/ObjContainer.h"
#include "game/traffic/ActiveShip.h"
#include "math/MathUtil.h"
#include "physics/Rigidbody.h"
#include "render/Camera.h"
#include "render/ParticleSystem.h"
#include "ui/Canvas.h"
#include "ui/Rect.h"
#include "ui/Slider.h"

namespace dm {

namespace {
constexpr int kMaxFloodingPoints = 15;
constexpr float kFounderingDamage = 0.2f;   // the flooding of all points that sinks a ship
constexpr float kFillRate = 0.01f;          // of a point's target, per second, taking water
constexpr float kSinkGrowth = 10;           // going down, a point grows toward 10 × its base
constexpr float kSinkGrowthRate = 0.01f;    // of the water already in, per second
constexpr float kPullPerFlooding = 10;      // downward pull per unit flooding, times the mass
constexpr float kPointRise = 0.025f;        // metres per second a point creeps up the hull
constexpr float kGaugeScale = 5;            // the gauge is full at a fifth of the damage value
constexpr float kFounderedFloatForce = 50;  // buoyancy cap per point once the ship is lost
constexpr float kExplosionChance = 0.3f;    // an explosion follows when a draw beats this
constexpr float kSinkingDamping = 0.1f, kSinkingDampingRate = 0.01f;
constexpr float kRolledMin = 100, kRolledMax = 260;  // lying on its side or keel up
constexpr float kCenterOfMassDrop = 0.05f;           // of centerOfMassY, per second
constexpr float kGoneDepth = -150;  // a sunk ship other than the player's is removed here
// A foundering ship breaks when its bow has reared up and it floats upright, still near the
// surface (by its length).
constexpr float kSplitPitchMin = 30, kSplitPitchMax = 90;
constexpr float kSplitRollMax = 25, kSplitRollMin = 335;
constexpr float kSplitDepthPerLength = -0.1f;
constexpr float kGaugeHeight = 50;      // metres above the ship
constexpr float kGaugeMaxDepth = 3000;  // metres in front of the camera
const Vec2 kOffScreen{5000, 0};
constexpr const char* kGaugeFill = "Fill";  // the bar of the gauge, by name
constexpr float kStoppedTrafficForce = 0.1f;
constexpr float kHitNearFactor = 10;  // a hit traffic ship floats out to ten times the distance
}  // namespace

void ShipNew::PullDownAt(std::size_t i) {
    const float x = collisionValues[i].x;
    shipRigid->AddForceAtPosition({0, -x * shipRigid->mass() * kPullPerFlooding, 0},
                                  transform().TransformPoint(sinkPointLocalPos[i]));
}

Routine ShipNew::CollisionUpdate() {
    const bool isPlayer = IsPlayerShip();
    if (!isPlayer) CreateDamageGauge();
    ActiveShip* controller = isActive ? activeShip.get() : nullptr;
    if (controller) {
        // The engine is throttled from what it gave at the first hit, and a holed ship is
        // watched from further off: it must go down in full physics.
        activeMaxForceStart = controller->maxForce;
        if (const ObjContainer* registry = world().FindObjectOfType<ObjContainer>(true)) {
            controller->nearSqrDist = kHitNearFactor * registry->activeFloatDistance;
        }
    }

    // Taking water.
    while (sumMass < kFounderingDamage && collisionCount < kMaxFloodingPoints) {
        const float step = Time::fixedDeltaTime();
        sumMass = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(collisionCount); ++i) {
            Vec2& v = collisionValues[i];
            v.x = math::MoveTowards(v.x, v.y, v.y * kFillRate * step);
            sumMass += v.x;
            PullDownAt(i);
        }
        if (isPlayer) {
            const GameDisp* d = display_.get();
            if (d && d->damageSlider) d->damageSlider->SetValue(kGaugeScale * sumMass);
        } else {
            const float gaugeValue = kGaugeScale * sumMass;
            if (controller) {
                controller->maxForce =
                    kStoppedTrafficForce + (activeMaxForceStart - kStoppedTrafficForce) *
                                               std::clamp(1 - gaugeValue, 0.f, 1.f);
            }
            if (ui::Slider* gauge = activeDamageSlider.get()) {
                gauge->SetValue(gaugeValue);
                PlaceDamageGauge();
            }
        }
        co_await next_physics_step();
    }

    Founder();
    float centerOfMassHeight = shipRigid->centerOfMass().y;
    // Going down, until the ship is removed.
    for (;;) {
        if (!SinkingStep(centerOfMassHeight)) co_return;
        co_await next_physics_step();
    }
}

void ShipNew::Founder() {
    collisionCheck = false;
    overkillCheck = false;
    isLost_ = true;
    if (!IsPlayerShip()) {
        StopActiveStatic();
    } else if (GameDisp* d = display_.get()) {
        d->ShipCollision();
    }
    if (Random::value() > kExplosionChance) StartRoutine(Explosion());
    maxFloatForce = kFounderedFloatForce;
}

bool ShipNew::SinkingStep(float& centerOfMassHeight) {
    const float step = Time::fixedDeltaTime();
    shipRigid->SetDrag(
        math::MoveTowards(shipRigid->drag(), kSinkingDamping, kSinkingDampingRate * step));
    const Vec3 euler = transform().eulerAngles();
    if (euler.z > kRolledMin && euler.z < kRolledMax) {
        maxFloatForce = math::MoveTowards(maxFloatForce, 0, step);
    }
    // The centre of mass sinks toward the origin (or rises from it, for a negative centre).
    centerOfMassHeight =
        math::MoveTowards(centerOfMassHeight, 0, centerOfMassY * kCenterOfMassDrop * step);
    shipRigid->SetCenterOfMass({0, centerOfMassHeight, 0});
    for (std::size_t i = 0; i < static_cast<std::size_t>(collisionCount); ++i) {
        Vec2& v = collisionValues[i];
        v.x = math::MoveTowards(v.x, kSinkGrowth * v.y, v.x * kSinkGrowthRate * step);
        sinkPointLocalPos[i].y += kPointRise * step;
        PullDownAt(i);
    }
    const float depth = transform().position().y;
    if (!IsPlayerShip()) {
        if (depth < kGoneDepth) {
            DestroyThis();
            return false;
        }
        return true;
    }
    const bool reared = euler.x > kSplitPitchMin && euler.x < kSplitPitchMax;
    const bool upright = euler.z < kSplitRollMax || euler.z > kSplitRollMin;
    if (splitted && !isSplitting_ && reared && upright &&
        depth > kSplitDepthPerLength * targetLenght) {
        isSplitting_ = true;
        StartRoutine(SplitRoutine());
    }
    return true;
}

// ----- the gauge over a hit ship that is not the player's

void ShipNew::CreateDamageGauge() {
    const ObjContainer* registry = world().FindObjectOfType<ObjContainer>(true);
    if (!registry || !registry->activeDamageSlider || !registry->canvas) return;
    GameObject& gauge =
        world().Instantiate(*registry->activeDamageSlider, &registry->canvas->transform());
    gauge.SetActive(true);
    ui::Slider* slider = gauge.GetComponentInChildren<ui::Slider>(true);
    // Copies of a widget tree do not carry their slider: the copy gets one, and it fills the
    // copy's own fill bar when the gauge has one.
    if (!slider) {
        slider = &gauge.AddComponent<ui::Slider>();
        slider->interactable = false;
        if (Transform* fill = gauge.transform().Find(kGaugeFill)) {
            slider->fillRect = fill->gameObject().GetComponent<ui::Rect>();
        }
        slider->SetValue(0);
    }
    activeDamageSlider = slider;
}

void ShipNew::PlaceDamageGauge() {
    ui::Rect* rect = activeDamageSlider ? activeDamageSlider->rect() : nullptr;
    if (!rect) return;
    Vec2 screen = kOffScreen;
    const ObjContainer* registry = world().FindObjectOfType<ObjContainer>(true);
    const ui::Canvas* canvas =
        registry && registry->canvas ? registry->canvas->GetComponent<ui::Canvas>() : nullptr;
    const Vec2 size = canvas ? canvas->screenSize : Vec2{1280, 720};
    if (const Camera* camera = Camera::main(); camera && size.y > 0) {
        const Vec3 above = transform().position() + Vec3{0, kGaugeHeight, 0};
        const Vec3 v = camera->WorldToViewportPoint(above, size.x / size.y);
        if (v.z > 0 && v.z < kGaugeMaxDepth) screen = {v.x * size.x, v.y * size.y};
    }
    rect->SetScreenPosition(screen);
}

// ----- the end of a ship other than the player's

void ShipNew::StopActiveStatic() {
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        p->emissionRate = 0;
    if (ui::Slider* gauge = activeDamageSlider.get()) world().Destroy(gauge->gameObject());
    activeDamageSlider = nullptr;
    if (isActive) {
        activeMaxForceStart = kStoppedTrafficForce;
        if (ActiveShip* controller = activeShip.get()) controller->maxForce = kStoppedTrafficForce;
        return;
    }
    StopRoutine(staticDistCheck);
    if (shipRigid) shipRigid->SetConstraints(Freeze::None);
    isNear = true;
}

void ShipNew::DestroyThis() {
    if (auto* days = world().Service<DaySwitchSource>(); days && daySwitchSubscription_) {
        days->DaySwitch().Unsubscribe(daySwitchSubscription_);
    }
    daySwitchSubscription_ = 0;
    world().Destroy(gameObject());
}

}  // namespace dm
