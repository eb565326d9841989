#pragma once
// The pod control of ships with two azimuthing pods: per pod a steering dial that orders any
// direction, and a power order in percent. The pod graphics turn toward the ordered direction
// at the steering gear's rate; the ship reads their rotation, the power orders and the force
// factors every physics step, and turns its pod models on `azipodChange`.

#include <array>

#include "core/Component.h"
#include "core/Notification.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "math/Types.h"

namespace dm {

class AudioSource;
namespace ui {
class Rect;
class Text;
}  // namespace ui

class Azipod : public Component {
public:
    static constexpr int kPods = 2;
    static constexpr float kTurnRate = 50;  // degrees per second of game time
    static constexpr float kFarCap = 4.95f, kNearCap = 1.95f, kNearZone = 5;
    static constexpr float kDeadBand = 2;
    static constexpr int kPitchStep = 5;  // percent per step
    static constexpr int kMaxPitch = 100;
    static constexpr float kFirstRepeatDelay = 0.2f, kRepeatInterval = 0.05f;
    static constexpr float kAheadForce = 0.0065f, kAsternForce = 0.003f;
    // Pushing pods face ahead at rest; pulling pods hang the other way round.
    static constexpr float kPushNeutral = 0, kPullNeutral = 180;

    Vec2 mousePos{0, 0};
    Vec2 localPos{0, 0};
    std::array<Ref<ui::Rect>, kPods> azipodPan;
    std::array<Ref<ui::Rect>, kPods> triangleBase;  // ordered directions
    std::array<Ref<ui::Rect>, kPods> propeller;     // actual directions, read by the ship
    Ref<AudioSource> hydraulic;
    Ref<AudioSource> ring;
    Ref<AudioSource> azipodEngine;
    std::array<bool, kPods> isCorrecting{};
    bool isLock = false;
    bool isPressed = false;
    bool pushAzipod = false;
    Ref<GameObject> lockLine;
    std::array<Ref<ui::Text>, kPods> azipodText;
    std::array<int, kPods> azipodPitch{};
    std::array<float, kPods> azipodForce{};
    Notification<> azipodChange;

    // Bound to press and drag on dial i; `screenPoint` is where the finger is.
    void AzipodSet(int i, Vec2 screenPoint);
    // Bound to the dial's centre button.
    void AzipodZeroSet(int i);
    void AzipodPlus(int propID) { Press(propID, +1); }
    void AzipodMinus(int propID) { Press(propID, -1); }
    void Off() { isPressed = false; }
    void Lock();
    void Fault();
    void PitchText(int propID);

    float NeutralAngle() const { return pushAzipod ? kPushNeutral : kPullNeutral; }

    void Start() override;

private:
    static bool ValidPod(int i) { return i == 0 || i == 1; }
    void SetOrder(int i, float degrees);
    void CopyOrder(int from, int to);
    void StartCorrection(int i);
    Routine AzipodCorrection(int i);
    void Press(int propID, int direction);
    Routine AzipodPitchChange(int propID, int isAhd);
    void StepPitch(int propID, int isAhd);

    std::array<RoutineHandle, kPods> stepping_{};
};

}  // namespace dm
