// A tug's set-up, its nearness to the player's ship, its floating and its station keeping.

#include "game/tug/Tug3D.h"

#include "game/tug/SaggingLine.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/levelgen/IslandsGen.h"
#include "game/sea/WaveGenerator.h"
#include "game/state/DaySwitchSource.h"
#include "game/state/GameManager.h"
#include "game/state/ObjContainer.h"
#include "math/Angles.h"
#include "physics/Rigidbody.h"
#include "physics/SpringJoint.h"
#include "render/ParticleSystem.h"
#include "ui/Rect.h"
#include "ui/Slider.h"

namespace dm {

namespace {

constexpr float kCheckSeconds = 1;
constexpr float kAimEpsilon = 1e-4f;  // squared metres: an aim point this close has no bearing

void Show(GameObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

// ----- set-up

void Tug3D::Start() {
    const GameManager* gm = GameManager::instance();
    isPC = gm && gm->isPC;
    if (auto* days = world().Service<DaySwitchSource>()) {
        daySwitchSubscription_ =
            days->DaySwitch().Subscribe(*this, [this](bool isDay) { TugLight(isDay); });
    }
    // The display takes the tugs out of levels that have none: they stop hearing the day.
    if (GameDisp* d = gameDisp.get()) {
        d->tugsRemoved.Subscribe(*this, [this] {
            if (auto* days = world().Service<DaySwitchSource>()) {
                days->DaySwitch().Unsubscribe(daySwitchSubscription_);
            }
        });
    }
    if (!tugRigid) tugRigid = GetComponent<Rigidbody>();
    if (gm && gm->quality == 0) {
        for (const Ref<ParticleSystem>& smoke : tugSmokes) {
            if (ParticleSystem* s = smoke.get()) s->emissionRate = 0;
        }
    }
    SliderChange(false);
    StartRoutine(DistCheck());
    StartRoutine(SmokeForceUpdate());
}

void Tug3D::OnDisable() {
    StopAllRoutines();
}

void Tug3D::OnDestroy() {
    if (auto* days = world().Service<DaySwitchSource>()) {
        days->DaySwitch().Unsubscribe(daySwitchSubscription_);
    }
}

void Tug3D::Hitch(const Wiring& w) {
    ship = w.ship;
    shipRigid = w.shipRigid;
    cableEnd = w.cableEnd;
    tugLine = w.lineMarker;
    tugShiftNew = w.tugShiftNew;
    aroundShift = w.aroundShift;
    cableHeight = w.cableHeight;
    if (SpringJoint* line = springJoint.get()) line->SetConnectedBody(w.shipRigid);
    DrawCableTo(w.cableEnd);
    if (w.shipRigid) SizeToShip(w.shipRigid->mass());
}

void Tug3D::DrawCableTo(Transform* end) {
    GameObject* cable = tugCable.get();
    if (SaggingLine* hang = cable ? cable->GetComponent<SaggingLine>() : nullptr) hang->to = end;
}

// A tug that moves a coaster would not shift a crude carrier, and one that shifts the carrier
// would throw the coaster about: the tug is scaled to the ship, so every ship answers its
// sliders alike. Everything the template gives for a unit tug scales with the tug's mass.
void Tug3D::SizeToShip(float shipMass) {
    Rigidbody* body = tugRigid ? tugRigid.get() : GetComponent<Rigidbody>();
    if (!body || sized_) return;
    sized_ = true;
    const float scale = shipMass * massShare / body->mass();
    body->SetMass(body->mass() * scale);
    k_float *= scale;
    maxFloatForce *= scale;
    k_Cross *= scale;
    kTugForce = forceShare * shipMass;
    if (SpringJoint* line = springJoint.get()) {
        line->spring *= scale;
        line->damper *= scale;
    }
}

// The tugs wait at places that move with the mooring gate while the level is laid out; once
// it is, they lie in the world on their own.
void Tug3D::DetachFromPlace() {
    if (transform().parent()) transform().SetParent(nullptr, true);
}

void Tug3D::MirrorToSide() {
    // The template puts the marker and the cable point on the port side; the tug works on
    // the side away from R × isPort.
    for (Transform* t : {tugLine ? &tugLine->transform() : nullptr, cableEnd.get()}) {
        if (t) t->localPosition.x = -std::abs(t->localPosition.x) * isPort;
    }
}

void Tug3D::ShowSideIndicators() {
    GameDisp* d = gameDisp.get();
    if (!d) return;
    Show(d->portSide.get(), isPort < 0);
    Show(d->stbdSide.get(), isPort > 0);
}

// ----- nearness

Routine Tug3D::DistCheck() {
    co_await next_frame();  // the ship has hitched the tug
    DetachFromPlace();
    sideShift = cableEnd ? std::abs(cableEnd->localPosition.x) + kSideClearance : kSideClearance;
    if (const IslandsGen* gen = islandsGen.get()) isPort = static_cast<float>(gen->isPort);
    MirrorToSide();
    ShowSideIndicators();
    co_await seconds(Random::Range(0.f, 1.f));

    const GameManager* gm = GameManager::instance();
    const bool departure = gm && gm->departure;
    for (;;) {
        const ObjContainer* registry = world().FindObjectOfType<ObjContainer>();
        const float reach = registry ? registry->activeFloatDistance : 0.f;
        if (const Transform* s = ship.get()) {
            const Vec3 d = transform().position() - s->position();
            const float sqrDistance = glm::dot(d, d);
            if (isNear && sqrDistance > reach) {
                isNear = false;
            } else if (!isNear && sqrDistance < reach) {
                isNear = true;
                StartRoutine(TugFloat());
            }
        }
        // Called on an arrival, the tug floats and steers however far off it was when the
        // call came: it has a ship to reach.
        if (!departure && tugLine && tugLine->activeSelf()) {
            if (!isNear) {
                isNear = true;
                StartRoutine(TugFloat());
            }
            co_return;
        }
        co_await seconds(kCheckSeconds);
    }
}

void Tug3D::FreezeAll() {
    if (Rigidbody* body = tugRigid.get()) body->SetConstraints(Freeze::All);
}

// ----- floating

float Tug3D::WaterHeight(const Vec3& worldPos) const {
    const WaveGenerator* waves = WaveGenerator::instance();
    if (!waves) return 0;
    return waves->transform().position().y + waves->WaveHeight(worldPos);
}

Routine Tug3D::TugFloat() {
    co_await next_frame();
    if (isPC) {
        FreezeAll();
        co_return;
    }
    if (Rigidbody* body = tugRigid.get()) body->SetConstraints(Freeze::None);
    while (isNear) {
        WaterForces();
        // A waiting tug only floats: one the ship passes close by would otherwise make fast
        // on its own before it was called.
        if (isCalled && !isTugOff) ForceTorqueCalc();
        co_await next_physics_step();
    }
    FreezeAll();
}

void Tug3D::WaterForces() {
    Rigidbody* body = tugRigid.get();
    if (!body) return;
    for (const Vec3& local : floatPos) {
        const Vec3 w = transform().TransformPoint(local);
        const float f =
            std::clamp(k_float * (WaterHeight(w) + baseHeight - w.y), 0.f, maxFloatForce);
        body->AddForceAtPosition({0, f, 0}, w);
    }
    // The hull's grip across its length.
    const Vec3 right = transform().right();
    const float across = glm::dot(body->velocity(), right);
    body->AddForce(-right * k_Cross * across);
}

// ----- station keeping

void Tug3D::ForceTorqueCalc() {
    Rigidbody* body = tugRigid.get();
    const Transform* s = ship.get();
    if (!body || !s) return;
    const Vec3 S = s->position(), F = s->forward(), R = s->right();
    const Vec3 T = transform().position();
    const float side = isPort;
    if (isMoored) {
        tugLook = S + F * tugShiftNew;
    } else if (glm::dot(T - S, -R * side) > sideShift - kSideClearance) {
        // On the working side, clear of the hull's side line: steer for the station led ahead
        // by the ship's way. A tug on the working side but inside that line lies ahead of the
        // bow or astern of the stern, and steering straight for its station would drive it
        // into the hull: it rounds the end first, as from the wrong side.
        const float v = gameDisp ? gameDisp->v : 0.f;
        tugLook = S + F * (tugShiftNew + kLeadSeconds * v) - R * sideShift * side;
        const Vec3 station = S + F * tugShiftNew - R * sideShift * side;
        if (glm::length(station - T) < kStationReach) StartRoutine(Moored());
    } else {
        // The wrong side: the master rounds the bow, the other the stern.
        tugLook = S + F * aroundShift * (isMaster ? 1.f : -1.f) - R * sideShift * side;
    }

    Vec3 ahead = transform().forward();
    Vec3 aim = tugLook - T;
    ahead.y = 0;
    aim.y = 0;
    // An aim point on the tug itself gives no bearing: hold the heading.
    const bool bearing = glm::dot(aim, aim) > kAimEpsilon && glm::dot(ahead, ahead) > kAimEpsilon;
    targetAngle = bearing ? math::SignedAngle(ahead, aim, axis::up) : 0.f;
    const float yawInertia = body->inertiaTensor().y;
    body->AddTorque(axis::up * std::clamp(targetAngle, -kMaxTurnError, kMaxTurnError) * k_turn *
                    yawInertia);
    body->AddForce(transform().forward() * kTugForce * SliderValue());
}

float Tug3D::SliderValue() const {
    return tugSlider ? tugSlider->value() : 0.f;
}

}  // namespace dm
