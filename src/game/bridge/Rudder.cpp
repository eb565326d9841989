#include "game/bridge/Rudder.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Singleton.h"
#include "core/Time.h"
#include "game/bridge/BridgeCommon.h"
#include "math/Angles.h"
#include "ui/Image.h"
#include "ui/Rect.h"

namespace dm {

namespace {
// A quarter circle of fill is a full 90 degrees of helm.
constexpr float kFillPerDegree = 1.f / 360;
// Lever angles read back in [0, 360); this splits them back into port and starboard.
constexpr float kStarboardReadBack = 270;
}  // namespace

Rudder* Rudder::instance() { return Singleton<Rudder>::instance(); }

void Rudder::RudderSet(Vec2 screenPoint) {
    mousePos = screenPoint;
    if (ui::Rect* pan = steeringPan.get()) {
        // Edge-on the panel shows no point under the finger: keep the last one.
        if (auto local = pan->ScreenPointToLocalPoint(mousePos)) localPos = *local;
    }
    // The lever points at the finger: up is amidships, right of centre is starboard
    // (negative). A finger below the centre pins it at hard over.
    const float lever = std::clamp(-kRad2Deg * std::atan2(localPos.x, localPos.y), -kMaxAngle,
                                   kMaxAngle);
    if (rudderLever) {
        bridge::SetScreenAngle(rudderLever->gameObject(), lever);
        OrderFromLever();
    } else {
        rudderSetAngle = lever;
    }
    StartCorrection();
}

void Rudder::RudderZero() {
    if (rudderLever) {
        bridge::SetScreenAngle(rudderLever->gameObject(), 0);
    }
    rudderSetAngle = 0;
    StartCorrection();
}

void Rudder::OrderFromLever() {
    const float z = bridge::ScreenAngle(rudderLever->gameObject());
    rudderSetAngle = z < kStarboardReadBack ? z : z - 360;
}

void Rudder::StartCorrection() {
    if (!isCorrecting) StartRoutine(RudderCorrection());
}

Routine Rudder::RudderCorrection() {
    isCorrecting = true;
    bridge::PlaySound(hydraulic);
    bool moved = false;
    while (std::abs(rudderSetAngle - rudderAngle) > kDeadBand) {
        rudderAngleChange.Raise();
        const float d = rudderSetAngle - rudderAngle;
        const float cap = std::abs(d) > kNearZone ? kFarCap : kNearCap;
        const float step = std::clamp(Time::deltaTime() * kRate, 0.f, cap);
        rudderAngle += d >= 0 ? step : -step;
        SnapToStops();
        UpdateIndicators();
        moved = true;
        co_await end_of_frame();
    }
    // Each pass announces the angle it starts from; the blades also need the one it ended on.
    if (moved) rudderAngleChange.Raise();
    bridge::StopSound(hydraulic);
    isCorrecting = false;
}

void Rudder::SnapToStops() {
    const float s = rudderSetAngle;
    const bool close = std::abs(s - rudderAngle) < kDeadBand;
    if (!close) return;
    if (std::trunc(s) == 0) rudderAngle = 0;
    if (s >= kMaxAngle) rudderAngle = kMaxAngle;
    if (s <= -kMaxAngle) rudderAngle = -kMaxAngle;
}

void Rudder::UpdateIndicators() {
    if (rudderAngle <= 0) {
        if (steeringPort) steeringPort->SetFillAmount(0);
        if (steeringStbd) steeringStbd->SetFillAmount(rudderAngle * -kFillPerDegree);
    }
    if (rudderAngle >= 0) {
        if (steeringStbd) steeringStbd->SetFillAmount(0);
        if (steeringPort) steeringPort->SetFillAmount(rudderAngle * kFillPerDegree);
    }
}

}  // namespace dm
