#pragma once
// One of the two tugs of a mooring level: a small floating body that waits near the start,
// is called by the trigger, steers itself round the player's ship to its station on the
// working side, makes fast with a spring line and then pushes or pulls with the power the
// player sets on its slider; on departures the player releases it and it backs away. The
// master (blue) tug works at the bow and carries the lock and the release; the other
// (yellow) works at the stern.
//
// The definitions are split by concern: Tug3D.cpp (set-up, nearness, floating and station
// keeping), Tug3DLine.cpp (making fast, the line, release) and Tug3DControls.cpp (call,
// sliders, lock, side, smoke and sound, the robot).

#include <vector>

#include "core/Component.h"
#include "core/Notification.h"
#include "core/Object.h"
#include "game/ship/TugHitch.h"
#include "math/Types.h"

namespace dm {

class AudioSource;
class GameDisp;
class GameObject;
class IslandsGen;
class ParticleSystem;
class Rigidbody;
class SpringJoint;
class Transform;
namespace ui {
class Rect;
class Slider;
}  // namespace ui

class Tug3D : public Component, public TugHitch {
public:
    static constexpr float kSliderStart = 0.25f;  // the power a called tug sets out with
    static constexpr float kStationReach = 30;    // metres from its station: the tug makes fast
    static constexpr float kSideClearance = 4;    // metres from the cable point out to the station
    static constexpr float kLeadSeconds = 5;    // the station is led by this much of the ship's way
    static constexpr float kMaxTurnError = 20;  // degrees: the turning torque's limit
    static constexpr float kBarLength = 240;    // bar graph units per unit of setting
    static constexpr float kBarWidth = 20;
    static constexpr float kReleaseSeconds = 20;      // backing away after release
    static constexpr float kReleaseFullSeconds = 10;  // of them, at half power
    static constexpr float kReleasePower = 0.5f;
    static constexpr float kRobotPull = -0.5f;

    // ----- template
    Ref<Rigidbody> tugRigid;  // taken from the tug's object at set-up when not given
    std::vector<Vec3> floatPos;
    float k_float = 1, baseHeight = 0.5f, maxFloatForce = 10;
    float kTugForce = 1;  // thrust at slider value 1
    // The water's grip on the hull across its length, and the turning torque per degree of
    // heading error per unit of the body's yaw inertia: what keeps a tug on the course it
    // steers instead of skidding round like a cork.
    float k_Cross = 1, k_turn = 0.035f;
    // Sizing to the ship: the harbour sends tugs to suit the ship, so at hitching mass,
    // buoyancy, thrust, grip and line scale to the ship's mass times these shares.
    float massShare = 0.04f, forceShare = 0.15f;
    Ref<ui::Slider> tugSlider;  // signed power: positive pushes, negative pulls
    Ref<ui::Rect> sliderRed, sliderGreen;
    bool isMaster = false;
    Ref<Tug3D> otherTug;
    Ref<SpringJoint> springJoint;
    Ref<GameObject> springBase, tugCable, mooredText, lockImage, lockButton;
    Ref<AudioSource> ring, tugEngine;
    std::vector<Ref<ParticleSystem>> tugWater, tugSmokes;
    Ref<GameDisp> gameDisp;
    Ref<IslandsGen> islandsGen;
    float heaveInSpeed = 3;  // m/s the line is hauled in once made fast

    // ----- set by the ship (TugHitch) and by code
    Ref<Transform> ship;
    Ref<Rigidbody> shipRigid;
    Ref<Transform> cableEnd;  // the drawn cable's end on the ship
    Ref<GameObject> tugLine;  // the attachment marker on the ship's side
    float tugShiftNew = 0, aroundShift = 0, sideShift = 0;
    float cableHeight = 0;
    float isPort = 1;  // side factor: the tug works on the side away from R × isPort
    Vec3 tugLook{0, 0, 0};
    float targetAngle = 0;
    bool isMoored = false, isLock = false, isTugOff = false, isNear = false;
    bool isPC = false;
    bool isCalled = false;  // TugOn has run: a tug is called once

    // ----- operations
    void TugOn();
    void SliderChange(bool firstCall);
    void ForceChange(float forceValue, float maxSliderValue);
    void SliderLock();
    void SideChange();
    void TugOff();
    void TugLight(bool isDay);
    // The tug controls shut down as the level fails: both sliders to gentle astern, the
    // engine silent, the slider group hidden. Nothing for a ship that moors with thrusters.
    void ControlOff();
    // The station keeping of one physics step (public for the tests).
    void ForceTorqueCalc();
    float SliderValue() const;

    // TugHitch
    void Hitch(const Wiring& wiring) override;
    void MoveLine(Rigidbody& body, const Vec3& connectedAnchor, Transform& cableEnd) override;
    bool IsFast() const override;

    void Start() override;
    // Taken out of the level, a tug stops all it was doing (its checks would show the side
    // indicators of a ship that has no tugs).
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine DistCheck();
    Routine TugFloat();
    Routine Moored();
    Routine HeaveIn();
    Routine SmokeForceUpdate();
    Routine TugOffRoutine();
    Routine TugRobot();
    void SizeToShip(float shipMass);
    void DrawCableTo(Transform* end);
    void DetachFromPlace();
    void MirrorToSide();
    void ShowSideIndicators();
    void WaterForces();
    float WaterHeight(const Vec3& worldPos) const;
    void FreezeAll();

    SubscriptionId daySwitchSubscription_ = 0;
    bool sized_ = false;
};

}  // namespace dm
