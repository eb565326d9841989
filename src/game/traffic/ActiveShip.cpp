// A traffic ship's set-up, its physics step, and the once-a-second watch on the player's ship:
// near, it floats and moves freely; far, it slides flat over a calm sea, which costs little.

#include "game/traffic/ActiveShip.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/state/ObjContainer.h"
#include "game/traffic/HarbourRoutes.h"
#include "math/Angles.h"
#include "physics/Rigidbody.h"
#include "render/LineRenderer.h"
#include "render/ParticleSystem.h"

namespace dm {

namespace {
constexpr float kTrafficDamping = 1;  // linear and angular: the hull's drag, in the round
constexpr float kScrewFoamRate = 100;
constexpr float kDistCheckSeconds = 1;
constexpr float kRolledMin = 100, kRolledMax = 260;  // on its beam ends or keel up
constexpr float kFoamSeconds = 3;
constexpr float kFoamFullSpeed = 5;  // m/s at which the bow wave is full
constexpr float kFoamRatePerForce = 3, kFoamSpeedPerForce = 0.03f;
constexpr float kSmokeRate = 25, kSmokeDrift = 25;
constexpr float kThrustFactor = 2;  // the propulsion pushes with twice the command
const Vec3 kRayDirPort{-1, 0, 1.5f}, kRayDirAhead{0, 0, 1}, kRayDirStbd{1, 0, 1.5f};
}  // namespace

const char* ActiveShip::StateName(State s) {
    switch (s) {
        case State::Sailing:
            return "sailing";
        case State::Stuck:
            return "stuck";
        case State::Reversing:
            return "reversing";
        case State::Berthed:
            return "berthed";
        case State::Frozen:
            return "frozen";
        case State::Sinking:
            return "sinking";
    }
    return "sailing";
}

const char* ActiveShip::TypeName(ShipType t) {
    switch (t) {
        case ShipType::Enter:
            return "Enter";
        case ShipType::Exit:
            return "Exit";
        case ShipType::FreeSail:
            return "FreeSail";
    }
    return "FreeSail";
}

ActiveShip::State ActiveShip::state() const {
    const ShipNew* ship = shipNew.get();
    if (isLost_ || (ship && ship->IsLost())) return State::Sinking;
    if (isBerthed_) return State::Berthed;
    if (Held()) return State::Stuck;
    if (k_Ahead == -1) return State::Reversing;
    if (!isNear) return State::Frozen;
    return State::Sailing;
}

void ActiveShip::Start() {
    const GameManager* gm = GameManager::instance();
    const int quality = gm ? gm->quality : 0;
    const bool isPC = gm && gm->isPC;
    registry_ = world().FindObjectOfType<ObjContainer>(true);
    display_ = world().FindObjectOfType<GameDisp>(true);
    routes_ = world().FindObjectOfType<HarbourRoutes>(true);
    hitDist.fill(kNoHit);
    fullForce_ = maxForce;

    // 1
    nearSqrDist = registry_ ? registry_->activeFloatDistance : 0.f;
    shipNew = GetComponent<ShipNew>();
    rig = GetComponent<Rigidbody>();
    if (!shipNew || !rig) {
        Log::Error("ActiveShip: a traffic ship needs its ShipNew and rigid body");
        return;
    }
    rig->SetDrag(kTrafficDamping);
    rig->SetAngularDrag(kTrafficDamping);
    // 2-3
    if (quality > 1 && !isPC) {
        screwFoamRate_ = kScrewFoamRate;
        SetWakeFoam(true);
    }
    if (quality > 0) StartRoutine(AddSmoke());
    // 4: the player's ship tells traffic and moored ships by this tag.
    gameObject().tag = "ShipCol";
    // 5
    lineDir = {kRayDirPort, kRayDirAhead, kRayDirStbd};
    MakeLines();
    // 6
    k_Ahead = 1;
    isNear = true;
    freeDistSet = shipType == ShipType::FreeSail ? kFreeSailReach : kEnterExitReach;
    // 7
    freeSail = StartRoutine(FreeSail(true));
    StartRoutine(DistCheck());
    if (quality > 1) StartRoutine(FoamBowUpdate());
}

void ActiveShip::MakeLines() {
    const ObjContainer* registry = registry_.get();
    if (!registry || !registry->testLine) {
        Log::Error("ActiveShip: the scene registry has no testLine to draw the routes with");
        return;
    }
    for (std::size_t i = 0; i < lineRenderers.size(); ++i) {
        Transform* parent = i < 3 ? &transform() : nullptr;
        GameObject& line = world().Instantiate(registry->testLine, parent);
        LineRenderer* renderer = line.GetComponentInChildren<LineRenderer>(true);
        if (!renderer) continue;
        const Color colour{Random::value(), Random::value(), Random::value(), 1};
        renderer->startColor = colour;
        renderer->endColor = colour;
        renderer->useWorldSpace = true;
        lineRenderers[i] = renderer;
    }
}

// The thrust and torque a command stands for: a ship under maxForce settles at its service
// speed against the damping, and the full torque turns it at its full rate, whatever its mass.
// The body's inertia is known once the physics has taken it up.
void ActiveShip::TakeUpBody() {
    Rigidbody* body = rig.get();
    if (!body || fullForce_ <= 0) return;
    thrustPerForce_ = body->mass() * serviceSpeed * kTrafficDamping / (kThrustFactor * fullForce_);
    const float turnRate = glm::radians(fullTurnRate);
    torquePerUnit_ = body->inertiaTensor().y * turnRate * kTrafficDamping / kMaxTorque;
}

void ActiveShip::FixedUpdate() {
    Rigidbody* body = rig.get();
    ShipNew* ship = shipNew.get();
    if (!body || !ship) return;
    if (!isLost_ && ship->IsLost()) Lost();
    body->AddTorque({0, torque * torquePerUnit_, 0});
    body->AddRelativeForce({0, 0, kThrustFactor * force * thrustPerForce_});
    if (isNear) ship->Floating();
}

// Foundered or capsized: the engine stops, the route and the stuck watch end, and a ship far
// from the player goes down all the same rather than lying frozen on the surface.
void ActiveShip::Lost() {
    isLost_ = true;
    StopRoutine(freeSail);
    StopRoutine(stopCheck);
    force = 0;
    torque = 0;
    if (!isNear) GoNear();
}

// The wake's foam is a few metres across: beyond the distance at which ships float it is lost
// in the distance, and simulating it there is the most of what a far ship would cost.
void ActiveShip::SetWakeFoam(bool on) {
    const ShipNew* ship = shipNew.get();
    if (!ship) return;
    const bool shown = on && !isLost_ && !isBerthed_;
    for (const Ref<ParticleSystem>& foam : ship->foamScrew) {
        if (foam) foam->emissionRate = shown ? screwFoamRate_ : 0.f;
    }
    // The bow wave follows the speed again at its next update.
    if (!shown && ship->foamBow) ship->foamBow->emissionRate = 0;
}

void ActiveShip::GoFar() {
    isNear = false;
    SetWakeFoam(false);
    Rigidbody* body = rig.get();
    body->SetConstraints(Freeze::PositionY | Freeze::RotationX | Freeze::RotationZ);
    Vec3 p = transform().position();
    p.y = 0;
    const Quat level = math::FromEuler(0, transform().eulerAngles().y, 0);
    transform().SetPositionAndRotation(p, level);
    body->SetPosition(p);
    body->SetRotation(level);
}

void ActiveShip::GoNear() {
    isNear = true;
    SetWakeFoam(true);
    rig->SetConstraints(Freeze::None);
}

ShipNew* ActiveShip::PlayerShip() const {
    const GameDisp* d = display_.get();
    return d ? d->ship.get() : nullptr;
}

float ActiveShip::SpeedSqr() const {
    const Rigidbody* body = rig.get();
    if (!body) return 0;
    const Vec3 v = body->velocity();
    return glm::dot(v, v);
}

bool ActiveShip::Held() const {
    if (fullForce_ <= 0) return false;
    const float pushedFor = serviceSpeed * std::abs(force) / fullForce_;
    return SpeedSqr() < kStuckSpeedSqr && pushedFor * pushedFor > 4 * kStuckSpeedSqr;
}

Routine ActiveShip::DistCheck() {
    co_await seconds(Random::Range(0.f, kDistCheckSeconds));
    for (;;) {
        const ShipNew* player = PlayerShip();
        ShipNew* ship = shipNew.get();
        if (player && ship && rig) {
            const Vec3 d = transform().position() - player->transform().position();
            dist2 = glm::dot(d, d);
            // 2-3: a ship going down is never frozen.
            if (dist2 > nearSqrDist && isNear && !isLost_) {
                GoFar();
            } else if (dist2 < nearSqrDist && !isNear) {
                GoNear();
            }
            // 4
            if (dist2 < kHornDistSqr && !hornNear) {
                hornNear = true;
                if (AudioSource* horn = registry_ ? registry_->horn : nullptr) {
                    horn->Play();
                } else {
                    Log::Error("ActiveShip: the scene registry has no horn to sound");
                }
            } else if (dist2 > kHornDistSqr) {
                hornNear = false;
            }
            // 5
            const float roll = transform().eulerAngles().z;
            if (roll > kRolledMin && roll < kRolledMax && ship->overkillCheck) {
                ship->StartRoutine(ship->Overkeel());
            }
        }
        co_await seconds(kDistCheckSeconds);
    }
}

Routine ActiveShip::FoamBowUpdate() {
    co_await seconds(Random::Range(0.f, kFoamSeconds));
    const GameManager* gm = GameManager::instance();
    if (gm && gm->isPC) co_return;  // the desktop's sea draws its own bow waves
    for (;;) {
        const ShipNew* ship = shipNew.get();
        ParticleSystem* foam = ship ? ship->foamBow.get() : nullptr;
        if (foam && isNear && !isLost_) {
            const float v = std::min(std::sqrt(SpeedSqr()) / kFoamFullSpeed, 1.f);
            foam->emissionRate = v * kFoamRatePerForce * maxForce;
            foam->startSpeed = v * kFoamSpeedPerForce * maxForce;
        }
        co_await seconds(kFoamSeconds);
    }
}

Routine ActiveShip::AddSmoke() {
    co_await next_frame();
    co_await next_frame();
    const GameManager* gm = GameManager::instance();
    const GameDisp* d = display_.get();
    const float storm = gm ? gm->stormForce : 0.f;
    const float windSin = d ? d->realWindSin : 0.f, windCos = d ? d->realWindCos : 1.f;
    const ShipNew* ship = shipNew.get();
    if (!ship) co_return;
    for (const Ref<ParticleSystem>& smoke : ship->smoke) {
        if (ParticleSystem* s = smoke.get()) {
            s->emissionRate = kSmokeRate;
            s->forceOverLifetime.x = -kSmokeDrift * storm * windSin;
            s->forceOverLifetime.z = -kSmokeDrift * storm * windCos;
        }
    }
}

void ActiveShip::OnDestroy() {
    // The route line lies in the world, not under the ship: it goes with it.
    if (LineRenderer* route = lineRenderers[3].get()) world().Destroy(route->gameObject());
}

}  // namespace dm
