/*
 * Turns handle orders into the speeds of three engines. Each entry of `modeID` is an index into
 * `rpmSet`; pressing, coupling and the turbine logic change those orders, and one shared ramp
 * routine moves `rpm` toward the table's values frame by frame. `Update` only reads `rpm` to turn
 * and tint the dials. The turbine's order is derived from the other two, so `TurbineCheck` has to
 * run after they change.
 */
#include "game/bridge/TitanicTelegraph.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "ui/Image.h"

namespace dm {

void TitanicTelegraph::Start() { bridge::SubscribeToFault(*this, [this] { Fault(); }); }

void TitanicTelegraph::SetUpForShafts(int shafts) {
    if (shafts >= 3) return;
    turbineAuto = false;
    bridge::SetVisible(turbineSwitch, false);
    if (shafts > 1) return;
    bridge::SetVisible(stbdTelegraph, false);
    bridge::SetVisible(lockObj, false);
    isLock = false;
    r[kPort] = 1;
}

// While locked, `propID` is ignored and both handles step the same way. Earlier stepping routines
// are stopped first, so a handle is never driven by two of them.
void TitanicTelegraph::Press(int propID, int direction) {
    isPressed = true;
    for (RoutineHandle& h : stepping_) StopRoutine(h);
    stepping_.clear();
    if (isLock) {
        stepping_.push_back(StartRoutine(TlgChange(kPort, direction)));
        stepping_.push_back(StartRoutine(TlgChange(kStbd, direction)));
    } else if (propID == kPort || propID == kStbd) {
        stepping_.push_back(StartRoutine(TlgChange(propID, direction)));
    }
}

void TitanicTelegraph::Off() {
    isPressed = false;
    TurbineCheck();
}

Routine TitanicTelegraph::TlgChange(int propID, int isAhd) {
    co_await bridge::StepWhileHeld(*this, propID, isAhd);
}

void TitanicTelegraph::ModeChange(int propID) {
    if (propID < 0 || propID >= kEntries) return;
    // The order indexes `rpmSet` in the ramp, so it is clamped before the ramp can start.
    modeID[propID] = bridge::ClampOrder(modeID[propID]);
    StartRpmChange();
    if (GameObject* h = handle[propID].get()) {
        bridge::SetScreenAngle(*h, bridge::HandleAngle(modeID[propID]));
    }
}

void TitanicTelegraph::TlgLock() {
    bridge::PlaySound(ring);
    isLock = !isLock;
    if (!isLock) {
        bridge::SetVisible(lockLine, false);
        return;
    }
    bridge::SetVisible(lockLine, true);
    // Coupling makes starboard adopt port's order, which may carry it across the turbine
    // threshold, hence the check at the end.
    modeID[kStbd] = modeID[kPort];
    ModeChange(kStbd);
    TurbineCheck();
}

void TitanicTelegraph::TurbineCheck() {
    const bool bothHigh = modeID[kPort] >= kTurbineOrder && modeID[kStbd] >= kTurbineOrder;
    const bool on = turbineAuto && bothHigh;
    if (ui::Image* lamp = turbineLamp.get()) lamp->sprite = on ? turbineLampOn : turbineLampOff;
    // With the switch on, orders 7 and 8 give the turbine 8, while 7 and 6 give it stop.
    modeID[kTurbine] = on ? std::max(modeID[kPort], modeID[kStbd]) : bridge::kStop;
    StartRpmChange();
}

void TitanicTelegraph::TurbineSwitch() {
    bridge::PlaySound(ring);
    turbineAuto = !turbineAuto;
    if (GameObject* h = handle[kTurbine].get()) {
        bridge::SetScreenAngle(*h, turbineAuto ? kSwitchOnAngle : kSwitchOffAngle);
    }
    TurbineCheck();
}

void TitanicTelegraph::StartRpmChange() {
    if (isRpmChanging) return;
    // As on the lever telegraph: an order in a settled ramp's last frame keeps that ramp going.
    if (world().routines().IsRunning(ramp_)) {
        isRpmChanging = true;
        return;
    }
    ramp_ = StartRoutine(RpmChange());
}

Routine TitanicTelegraph::RpmChange() {
    isRpmChanging = true;
    while (isRpmChanging) {
        // Cleared on each pass and set again by an engine still off its target. Targets are read
        // afresh every time, so a new order bends the running ramp. From 0 to 50 takes about 10
        // seconds at 5 per second.
        isRpmChanging = false;
        for (int i = 0; i < kEntries; ++i) {
            const float target = rpmSet[modeID[i]];
            if (std::abs(target - rpm[i]) <= kRpmTolerance) continue;
            isRpmChanging = true;
            const float step = Time::deltaTime() * kRpmRate;
            rpm[i] += target - rpm[i] >= 0 ? step : -step;
            bridge::SetPitch(engineAudio[i], std::abs(rpm[i]) * kPitchPerRpm);
        }
        co_await end_of_frame();
    }
    for (int i = 0; i < kEntries; ++i) {
        // The ramp settles within 1 of its target, so a stopped engine could keep a small
        // remainder and its dial would creep.
        if (modeID[i] == bridge::kStop) rpm[i] = 0;
        bridge::SetPitch(engineAudio[i], std::abs(rpm[i]) * kPitchPerRpm);
    }
}

void TitanicTelegraph::Update() {
    const float dt = Time::deltaTime();
    for (int i = 0; i < kEntries; ++i) {
        ui::Image* dial = propeller[i].get();
        if (!dial) continue;
        bridge::TurnClockwise(dial->gameObject(),
                              rpm[i] * r[i] * dt * bridge::kDialDegreesPerRpmSecond);
        dial->color = bridge::DialTint(rpm[i]);
    }
}

void TitanicTelegraph::Fault() {
    // A failed level leaves the engines crippled: beside the revolutions, the table entries of
    // the three strongest astern orders go too, until the level is loaded again.
    for (int i = 0; i < kEntries; ++i) {
        rpm[i] = 0;
        rpmSet[i] = 0;
        bridge::SetPitch(engineAudio[i], 0);
    }
}

}  // namespace dm
