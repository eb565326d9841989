/*
 * Handles the orders for two steerable pods: an angle set on a dial and a pitch stepped by held
 * keys. An angle order only turns the order pointer; a coroutine per pod then moves the pod's own
 * pointer after it frame by frame and raises azipodChange. Pitch runs through separate repeating
 * coroutines that update the force, engine sound and readout. While the lock is on, both pods take
 * the same orders, the partner of pod i being 1 - i.
 */
#include "game/bridge/Azipod.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "game/bridge/BridgeCommon.h"
#include "math/Angles.h"
#include "ui/Rect.h"
#include "ui/Text.h"

namespace dm {

void Azipod::Start() { bridge::SubscribeToFault(*this, [this] { Fault(); }); }

// The angle is zero straight up and grows counter-clockwise, hence atan2 with x first and the
// minus sign: a press to the right, (1, 0), gives -90. If the point cannot be mapped onto the
// dial, the last local position is used again.
void Azipod::AzipodSet(int i, Vec2 screenPoint) {
    if (!ValidPod(i)) return;
    mousePos = screenPoint;
    if (ui::Rect* dial = azipodPan[i].get()) {
        if (auto local = dial->ScreenPointToLocalPoint(mousePos)) localPos = *local;
    }
    // The pointer aims at the finger, all the way round.
    SetOrder(i, -kRad2Deg * std::atan2(localPos.x, localPos.y));
    StartCorrection(i);
    if (isLock) {
        CopyOrder(i, 1 - i);
        StartCorrection(1 - i);
    }
}

void Azipod::AzipodZeroSet(int i) {
    if (!ValidPod(i)) return;
    SetOrder(i, NeutralAngle());
    StartCorrection(i);
    if (isLock) {
        SetOrder(1 - i, NeutralAngle());
        StartCorrection(1 - i);
    }
}

void Azipod::SetOrder(int i, float degrees) {
    if (ui::Rect* order = triangleBase[i].get()) bridge::SetScreenAngle(order->gameObject(), degrees);
}

void Azipod::CopyOrder(int from, int to) {
    ui::Rect* a = triangleBase[from].get();
    ui::Rect* b = triangleBase[to].get();
    if (a && b) b->transform().localRotation = a->transform().localRotation;
}

void Azipod::StartCorrection(int i) {
    // A running correction rereads the order each frame and picks up a new one by itself. A second
    // coroutine would turn the pod at double speed.
    if (!isCorrecting[i]) StartRoutine(AzipodCorrection(i));
}

Routine Azipod::AzipodCorrection(int i) {
    isCorrecting[i] = true;
    if (hydraulic && !hydraulic->isPlaying()) hydraulic->Play();
    ui::Rect* order = triangleBase[i].get();
    ui::Rect* pod = propeller[i].get();
    while (order && pod) {
        const float t = bridge::ScreenAngle(order->gameObject());
        const float p = bridge::ScreenAngle(pod->gameObject());
        // Measured round the dial, so an order just across north is as near as it looks.
        const float gap = std::abs(math::DeltaAngle(p, t));
        if (gap <= kDeadBand) break;
        const float cap = gap > kNearZone ? kFarCap : kNearCap;
        // The step follows the frame time, and the cap stops one long frame from swinging the pod
        // far past the order.
        const float step = std::clamp(Time::deltaTime() * kTurnRate, 0.f, cap);
        // Takes the shorter way round: from 350 to 10 the difference is 340, so the angle
        // increases through north.
        const bool increase = t > p ? t - p < 180 : p - t >= 180;
        bridge::SetScreenAngle(pod->gameObject(), increase ? p + step : p - step);
        azipodChange.Raise();
        co_await end_of_frame();
        // The widgets may have gone during the wait, so both pointers are fetched again and a null
        // ends the loop.
        order = triangleBase[i].get();
        pod = propeller[i].get();
    }
    // Cleared before the sound check, since both pods share the hydraulic sound and it stops only
    // once neither is turning.
    isCorrecting[i] = false;
    if (hydraulic && !isCorrecting[0] && !isCorrecting[1]) hydraulic->Stop();
    if (order && pod && pod->transform().localRotation != order->transform().localRotation) {
        // Land exactly on the order; the ship's pod model hears of the last small step too.
        pod->transform().localRotation = order->transform().localRotation;
        azipodChange.Raise();
    }
}

void Azipod::Press(int propID, int direction) {
    isPressed = true;
    // Both old repeats must end first. One still waiting would find isPressed true again and step
    // alongside the new one.
    for (RoutineHandle& h : stepping_) StopRoutine(h);
    if (isLock) {
        stepping_[0] = StartRoutine(AzipodPitchChange(0, direction));
        stepping_[1] = StartRoutine(AzipodPitchChange(1, direction));
    } else if (ValidPod(propID)) {
        stepping_[propID] = StartRoutine(AzipodPitchChange(propID, direction));
    }
}

// The second argument is a factor and not a flag: a negative value lowers the order. The pod
// number is not checked here, so it must already be 0 or 1.
void Azipod::StepPitch(int propID, int isAhd) {
    // Held inside its range at every moment: the ship reads the order at each physics step,
    // also while the readout waits to catch up.
    azipodPitch[propID] = std::clamp(azipodPitch[propID] + kPitchStep * isAhd, -kMaxPitch, kMaxPitch);
}

Routine Azipod::AzipodPitchChange(int propID, int isAhd) {
    StepPitch(propID, isAhd);
    // The first step has already counted, so a short tap changes the order once. The readout
    // follows after this delay, even if the key is up by then.
    co_await seconds(kFirstRepeatDelay);
    PitchText(propID);
    while (isPressed) {
        StepPitch(propID, isAhd);
        PitchText(propID);
        co_await seconds(kRepeatInterval);
    }
}

void Azipod::PitchText(int propID) {
    if (!ValidPod(propID)) return;
    const float force = azipodPitch[propID] > 0 ? kAheadForce : kAsternForce;
    azipodForce[propID] = pushAzipod ? force : -force;
    azipodPitch[propID] = std::clamp(azipodPitch[propID], -kMaxPitch, kMaxPitch);
    // One engine sound serves both pods and follows the harder-working one: orders of 40 and -60
    // give 60 / kMaxPitch.
    bridge::SetPitch(azipodEngine,
                     static_cast<float>(std::max(std::abs(azipodPitch[0]), std::abs(azipodPitch[1]))) /
                         kMaxPitch);
    if (ui::Text* text = azipodText[propID].get()) {
        text->text = std::to_string(azipodPitch[propID]) + "%";
        text->color = bridge::SignColor(azipodPitch[propID]);
    }
    azipodChange.Raise();
}

void Azipod::Lock() {
    bridge::PlaySound(ring);
    isLock = !isLock;
    if (!isLock) {
        bridge::SetVisible(lockLine, false);
        return;
    }
    // Pod 0 leads when the lock closes. Its pitch is copied before the refresh so that pod 1's
    // force and readout come from the new value, and then pod 1 turns to the copied angle.
    azipodPitch[1] = azipodPitch[0];
    PitchText(1);
    CopyOrder(0, 1);
    StartCorrection(1);
    bridge::SetVisible(lockLine, true);
}

void Azipod::Fault() {
    azipodPitch = {0, 0};
    bridge::SetPitch(azipodEngine, 0);
}

}  // namespace dm
