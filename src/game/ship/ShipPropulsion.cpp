// The player's ship moves only by forces and torques on its rigid body, recomputed every
// physics step from what the controls hold: hull drag, propeller thrust, rudder torque and
// drag, the sideways walk of a single or middle screw, thrusters and wind.

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Singleton.h"
#include "game/bridge/Azipod.h"
#include "game/bridge/DoubleTelegr.h"
#include "game/bridge/Rudder.h"
#include "game/bridge/TitanicTelegraph.h"
#include "game/level/GameDisp.h"
#include "game/level/Indicator.h"
#include "game/sea/WaveGenerator.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/state/ObjContainer.h"
#include "math/Angles.h"
#include "physics/Rigidbody.h"
#include "render/ParticleSystem.h"
#include "ui/Rect.h"
#include "ui/Slider.h"

namespace dm {

namespace {
// Where the forces act, relative to the ship's origin (metres).
constexpr float kPropellerLever = 80;   // shaft thrust, astern
constexpr float kPodLever = 150;        // pod thrust, astern
constexpr float kPodSpacing = 10;       // pods either side of the centre line
constexpr float kPropWalkLever = 100;   // sideways walk of a single screw, astern
constexpr float kCrossDragDepth = 50;   // lateral drag, below the origin
constexpr float kMaxShipAngularDamping = 0.5f;
constexpr float kDegreesPerRpmSecond = 6;  // one rpm turns a propeller 6° a second
constexpr float kRudderBladeRatio = 0.5f;  // the blades show half the helm angle
constexpr float kAheadRudderFactor = 1, kAsternRudderFactor = 0.3f;
// Wind: beam wind pushes 25 times harder than head or stern wind.
constexpr float kBeamWind = 2, kHeadWind = 0.08f;
constexpr float kWindRoutineMinStorm = 0.1f;
constexpr float kCapsizeRollMin = 100, kCapsizeRollMax = 260;
constexpr float kWaveCameraHeight = 100;

float Rad(float degrees) { return degrees * kDeg2Rad; }
}  // namespace

// ----- shaft speeds from the controls, once a frame

void ShipNew::RpmFixPod() {
    if (!doubleTelegr) return;
    for (int i = 0; i < propNum && i < static_cast<int>(doubleTelegr->rpm.size()); ++i) {
        rpm[i] = doubleTelegr->rpm[i];
    }
}

void ShipNew::RpmTitanicNoTurbine() {
    if (!titanicTelegraph) return;
    for (int i = 0; i < propNum && i < static_cast<int>(titanicTelegraph->rpm.size()); ++i) {
        rpm[i] = titanicTelegraph->rpm[i];
    }
}

void ShipNew::RpmTitanicTurbine() {
    if (!titanicTelegraph || rpm.size() < 3) return;
    // The telegraph's third entry is the turbine, which drives the ship's middle shaft.
    rpm[0] = titanicTelegraph->rpm[0];
    rpm[1] = titanicTelegraph->rpm[2];
    rpm[2] = titanicTelegraph->rpm[1];
}

void ShipNew::RpmAzipod() {
    if (!azipod) return;
    for (int i = 0; i < propNum && i < 2; ++i) rpm[i] = static_cast<float>(azipod->azipodPitch[i]);
}

Routine ShipNew::RpmSet() {
    for (;;) {
        if (rpmCalc) (this->*rpmCalc)();
        co_await next_frame();
    }
}

// ----- visual followers of the controls

void ShipNew::RudderChange() {
    const Rudder* helm = Singleton<Rudder>::instance();
    if (!helm) return;
    for (auto& blade : rudders) {
        if (blade) blade->SetLocalEulerAngles({0, helm->rudderAngle * kRudderBladeRatio, 0});
    }
}

float ShipNew::PodAngle(int pod) const {
    if (!azipod || !azipod->propeller[pod]) return 0;
    return azipod->propeller[pod]->transform().localEulerAngles().z;
}

void ShipNew::AzipodChange() {
    for (int i = 0; i < propNum && i < 2; ++i) {
        const float phi = PodAngle(i);
        const bool astern = rpm[i] <= 0;
        // The wash streams aft of the propeller, which faces the other way on pulling pods.
        const float a = pushAzipod ? (astern ? 180.f : 0.f) : (astern ? 0.f : 180.f);
        const float b = pushAzipod ? 0.f : 180.f;
        if (i < static_cast<int>(foamScrew.size()) && foamScrew[i]) {
            foamScrew[i]->transform().SetLocalEulerAngles({0, -(a + phi), 0});
        }
        if (i < static_cast<int>(azipodMounts.size()) && azipodMounts[i]) {
            azipodMounts[i]->SetLocalEulerAngles({0, b - phi, 0});
        }
    }
}

// ----- every physics step

Routine ShipNew::ShipPhysicsStep() {
    for (;;) {
        Floating();
        velocityLocal = transform().InverseTransformDirection(shipRigid->velocity());
        const Vec3 right = transform().right();
        const Vec3 position = transform().position();

        const float vz = velocityLocal.z;
        shipRigid->AddRelativeForce({0, 0, -k_Brake * vz * std::abs(vz)});
        shipRigid->AddForceAtPosition(-right * k_Cross * velocityLocal.x,
                                      position + Vec3{0, -kCrossDragDepth, 0});
        shipRigid->AddForce({0, -k_Vertical * shipRigid->velocity().y, 0});
        const float spin = glm::length(shipRigid->angularVelocity());
        shipRigid->SetAngularDrag(std::clamp(spin * k_AngularDrag, 0.f, kMaxShipAngularDamping));
        PropellerDepths();
        co_await next_physics_step();
    }
}

Routine ShipNew::FixPod() {
    const Rudder* helm = Singleton<Rudder>::instance();
    for (;;) {
        const Vec3 forward = transform().forward(), right = transform().right();
        const Vec3 position = transform().position();
        for (int i = 0; i < propNum; ++i) {
            const float shift = i < static_cast<int>(propPosShift.size()) ? propPosShift[i] : 0.f;
            const float grip = i < static_cast<int>(screwRelativeDepth.size()) ? screwRelativeDepth[i] : 0.f;
            shipRigid->AddForceAtPosition(forward * k_force * rpm[i] * grip,
                                          position - forward * kPropellerLever + right * shift);
        }
        const float helmAngle = helm ? helm->rudderAngle : 0.f;
        const float vz = velocityLocal.z;
        shipRigid->AddForce(-forward * k_rudderBrake * vz * std::abs(helmAngle));
        k_ahead = vz > 0 ? kAheadRudderFactor : kAsternRudderFactor;
        shipRigid->AddTorque({0, -helmAngle * vz * k_rudder * k_ahead, 0});
        co_await next_physics_step();
    }
}

Routine ShipNew::AzipodRoutine() {
    for (;;) {
        const Vec3 forward = transform().forward(), right = transform().right();
        const Vec3 position = transform().position();
        const float theta0 = Rad(PodAngle(0)), theta1 = Rad(PodAngle(1));
        auto thrust = [this](int i) {
            const float force = azipod ? azipod->azipodForce[i] : 0.f;
            const float grip = i < static_cast<int>(screwRelativeDepth.size()) ? screwRelativeDepth[i] : 0.f;
            return rpm[i] * force * grip;
        };
        const float t0 = thrust(0), t1 = thrust(1);
        mCos = std::cos(theta0);
        shipRigid->AddForceAtPosition(forward * std::cos(theta0) * t0,
                                      position - forward * kPodLever - right * kPodSpacing);
        shipRigid->AddForceAtPosition(forward * std::cos(theta1) * t1,
                                      position - forward * kPodLever + right * kPodSpacing);
        const float side = std::sin(theta0) * t0 + std::sin(theta1) * t1;
        shipRigid->AddForce(right * side * azipodCross);
        shipRigid->AddTorque(transform().up() * side * azipodTorque);
        co_await next_physics_step();
    }
}

Routine ShipNew::CounterAzipod() {
    for (;;) {
        // The second, counter-rotating propeller of each pod.
        const float dt = Time::deltaTime();
        if (propellers.size() > 3 && propellers[2] && propellers[3]) {
            propellers[2]->Rotate({-(-kDegreesPerRpmSecond * rpm[0] * dt), 0, 0});
            propellers[3]->Rotate({-(kDegreesPerRpmSecond * rpm[1] * dt), 0, 0});
        }
        co_await next_frame();
    }
}

Routine ShipNew::TransverseForce(int propID) {
    for (;;) {
        // The stern walks to port whichever way the screw turns.
        const Vec3 forward = transform().forward(), right = transform().right();
        shipRigid->AddForceAtPosition(-right * k_transverse * std::abs(rpm[propID]),
                                      transform().position() - forward * kPropWalkLever);
        co_await next_physics_step();
    }
}

Routine ShipNew::Thrusters() {
    for (;;) {
        const GameDisp* d = display_.get();
        const float bow = d && d->thrusterSlider[0] ? d->thrusterSlider[0]->value() : 0.f;
        const float stern = d && d->thrusterSlider[1] ? d->thrusterSlider[1]->value() : 0.f;
        shipRigid->AddForce(transform().right() * k_thruster * (bow + stern));
        shipRigid->AddTorque(transform().up() * k_thrusterTorque * (bow - stern));
        co_await next_physics_step();
    }
}

Routine ShipNew::WindForce() {
    co_await next_frame();
    for (;;) {
        const GameDisp* d = display_.get();
        if (d && d->isEnd) co_return;
        const float theta = Rad(d ? d->WindAngle() : 0.f);
        baseShipWindForce = {-kBeamWind * std::sin(theta), 0, -kHeadWind * std::cos(theta)};
        const GameManager* gm = GameManager::instance();
        const float storm = gm ? gm->stormForce : 0.f;
        const float kWave = indicator_ ? indicator_->k_wave : 1.f;
        shipRigid->AddRelativeForce(baseShipWindForce * storm * kWave);
        co_await next_physics_step();
    }
}

// ----- every frame

Routine ShipNew::ShipUpdate() {
    // The scene's registry is there before the ship and goes with it: looked up at the start,
    // and again only while there is none to use.
    Ref<ObjContainer> registry = world().FindObjectOfType<ObjContainer>();
    for (;;) {
        const GameDisp* d = display_.get();
        const bool ended = d && (d->offGame || d->isEnd);
        if (!registry || !registry->gameObject().activeInHierarchy())
            registry = world().FindObjectOfType<ObjContainer>();
        if (registry) {
            if (GameObject* frame = registry->outside_Cam_Frame.get()) {
                const Vec3 p = transform().position();
                frame->transform().SetPosition({p.x, 0, p.z});
                if (!ended) frame->transform().SetEulerAngles({0, transform().eulerAngles().y, 0});
            }
        }
        const float dt = Time::deltaTime();
        for (int i = 0; i < propNum && i < static_cast<int>(propellers.size()); ++i) {
            if (!propellers[i]) continue;
            const float sense = i < static_cast<int>(propRotationMatrix.size()) ? float(propRotationMatrix[i]) : 1.f;
            // About the local left axis (-1, 0, 0).
            propellers[i]->Rotate({-(sense * rpm[i] * kDegreesPerRpmSecond * dt), 0, 0});
        }
        const GameManager* gm = GameManager::instance();
        if (gm && !gm->isPC && waves_ && waves_->waveCamera) {
            waves_->waveCamera->transform().SetPosition(transform().position() +
                                                        Vec3{0, kWaveCameraHeight, 0});
        }
        const float roll = transform().eulerAngles().z;
        if (roll > kCapsizeRollMin && roll < kCapsizeRollMax && overkillCheck) {
            StartRoutine(Overkeel());  // it clears overkillCheck at once
        }
        co_await next_frame();
    }
}

}  // namespace dm
