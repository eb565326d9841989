/*
 * Steps lever orders while a button is held and ramps each shaft's revolutions toward its order. A
 * press starts a stepping routine for the pressed shaft, or one per shaft when coupled. Each step
 * goes through ModeChange, which limits the order, refreshes the handle or text and sees that the
 * one ramp routine is running. The ramp reads modeID afresh every frame, so a new order takes
 * effect midway without a restart. Awake has to size the per-shaft lists before the other methods
 * index them.
 */
#include "game/bridge/DoubleTelegr.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "game/state/GameManager.h"
#include "ui/Image.h"
#include "ui/Rect.h"
#include "ui/Text.h"

namespace dm {

namespace {

// Without a game manager no ship matches, so the wing-shaft limit in ModeChange then applies
// wherever isMaure is set.
bool IsShip(int index) {
    const GameManager* gm = GameManager::instance();
    return gm && gm->shipInd == index;
}

// Widget lists may be shorter than the shaft count or hold empty entries; both come back as null,
// so callers need one test.
template <class T>
T* At(const std::vector<Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}

}  // namespace

void DoubleTelegr::Awake() {
    // Every per-shaft list the routines index is as long as the pan has shafts; a pan that
    // lists fewer orders than shafts starts those at stop.
    propNum = std::max(propNum, 1);
    if (static_cast<int>(modeID.size()) < propNum) modeID.resize(propNum, bridge::kStop);
    if (static_cast<int>(rpm.size()) < propNum) rpm.resize(propNum, 0.f);
    if (static_cast<int>(rotMatrix.size()) < propNum) rotMatrix.resize(propNum, 1);
}

void DoubleTelegr::Start() {
    if (IsShip(kLinerRuleExemptShip)) {
        for (auto& side : oldTlgSides) {
            if (side) side->sprite = telegFull;
        }
    }
    bridge::SubscribeToFault(*this, [this] { Fault(); });
    absRpm.assign(propNum, 0.f);
    if (isOld) {
        ui::Rect* master = At(oldTlg, kMasterLever);
        ui::Rect* coupledPlace = At(oldTlg, 3);
        // Saved before the lever is moved below, because TlgHide returns it here on uncoupling.
        if (master) unlockPos = master->anchoredPosition;
        // The historic pan opens with the master lever in its coupled place.
        if (master && coupledPlace) master->anchoredPosition = coupledPlace->anchoredPosition;
    }
}

void DoubleTelegr::Press(int propID, int direction) {
    isPressed = true;
    // A stepping routine ends only when it wakes and finds isPressed false. A release and new
    // press within the first delay would leave the old one stepping beside the new.
    for (RoutineHandle& h : stepping_) StopRoutine(h);
    stepping_.clear();
    if (!isLock) {
        if (ValidShaft(propID)) stepping_.push_back(StartRoutine(TlgChange(propID, direction)));
        return;
    }
    // Wing shafts held at stop can differ from the master. With the master at 2 and the wings at
    // 4, one step ahead would give 3 and 5; levelling first gives 3, and the wings are limited to
    // 4 again.
    if (isMaure) {
        const int master = modeID[MasterLever()];
        for (int i = 0; i < propNum; ++i) modeID[i] = master;
    }
    for (int i = 0; i < propNum; ++i) stepping_.push_back(StartRoutine(TlgChange(i, direction)));
}

Routine DoubleTelegr::TlgChange(int propID, int isAhd) {
    co_await bridge::StepWhileHeld(*this, propID, isAhd);
}

void DoubleTelegr::ModeChange(int propID) {
    if (!ValidShaft(propID)) return;
    int& mode = modeID[propID];
    // StepWhileHeld adds to the order unchecked, so it can arrive as -1 or 9. It must be limited
    // in place before it indexes telegraphText or rpmSet.
    mode = bridge::ClampOrder(mode);
    // On the four-screw liner the wing shafts offer only stop and ahead.
    if (isMaure && !IsShip(kLinerRuleExemptShip) && (propID == 0 || propID == 3)) {
        mode = std::clamp(mode, bridge::kStop, bridge::kFullAhead);
    }
    StartRpmChange();
    if (isOld) {
        if (GameObject* h = At(handle, propID)) bridge::SetScreenAngle(*h, bridge::HandleAngle(mode));
        return;
    }
    ShowOrder(propID);
}

void DoubleTelegr::ShowOrder(int propID) {
    const int mode = modeID[propID];
    const Color color = bridge::OrderColor(mode);
    if (ui::Text* text = At(tlgText, propID)) {
        text->fontSize = bridge::OrderFontSize(mode);
        text->color = color;
        text->text = telegraphText[mode];
    }
    if (ui::Image* frame = At(border, propID)) frame->color = color;
}

void DoubleTelegr::StartRpmChange() {
    if (isRpmChanging) return;
    // A ramp that has just found every shaft settled still waits out its last frame; an order
    // given then keeps that ramp going rather than starting a second one beside it.
    if (world().routines().IsRunning(ramp_)) {
        isRpmChanging = true;
        return;
    }
    ramp_ = StartRoutine(RpmChange());
}

Routine DoubleTelegr::RpmChange() {
    isRpmChanging = true;
    // Covers a ramp that begins before Start has sized the list.
    if (static_cast<int>(absRpm.size()) < propNum) absRpm.resize(propNum, 0.f);
    while (isRpmChanging) {
        // Cleared on each pass and set again by any shaft still off its order, so one settled
        // shaft does not end the ramp for the others.
        isRpmChanging = false;
        for (int i = 0; i < propNum; ++i) {
            const float target = rpmSet[modeID[i]];
            if (std::abs(target - rpm[i]) <= kRpmTolerance) continue;
            isRpmChanging = true;
            // A 0.02 s frame moves a shaft 0.2 rpm.
            const float step = Time::deltaTime() * kRpmRate;
            rpm[i] += target - rpm[i] >= 0 ? step : -step;
            absRpm[i] = std::abs(rpm[i]);
            // The fastest shaft sets the engine sound whatever its direction: -60 and 40 rpm give
            // 0.007 * 60 = 0.42.
            bridge::SetPitch(dieselEngine,
                             kEnginePitchPerRpm * *std::max_element(absRpm.begin(), absRpm.end()));
        }
        co_await end_of_frame();
    }
    // Within a revolution of the order is close enough, but stop means stopped.
    for (int i = 0; i < propNum; ++i) {
        if (modeID[i] == bridge::kStop) rpm[i] = 0;
    }
}

void DoubleTelegr::TlgLock() {
    bridge::PlaySound(ring);
    isLock = !isLock;
    if (!isLock) {
        bridge::SetVisible(lockLine, false);
    } else {
        bridge::SetVisible(lockLine, true);
        if (propNum == 3) {
            // The centre lever leads three shafts.
            modeID[0] = modeID[2] = modeID[1];
            ModeChange(0);
            ModeChange(2);
        } else {
            // The historic pan follows its master lever, other pans their last one: two shafts at
            // orders 6 and 4 both go to 4.
            const int lead = isOld ? MasterLever() : propNum - 1;
            for (int i = 0; i < propNum; ++i) {
                modeID[i] = modeID[lead];
                ModeChange(i);
            }
        }
    }
    if (isOld) TlgHide(isLock);
}

void DoubleTelegr::TlgHide(bool hide) {
    for (int j = 0; j < propNum; ++j) {
        if (j == kMasterLever) continue;
        if (ui::Rect* lever = At(oldTlg, j)) lever->gameObject().SetActive(!hide);
    }
    ui::Rect* master = At(oldTlg, kMasterLever);
    if (!master) return;
    if (!hide) {
        // Entry 3 of oldTlg marks the coupled place, and with four shafts it is also a lever
        // hidden by the loop above.
        master->anchoredPosition = unlockPos;
    } else if (ui::Rect* coupledPlace = At(oldTlg, 3)) {
        master->anchoredPosition = coupledPlace->anchoredPosition;
    }
}

void DoubleTelegr::Update() {
    if (!isOld) return;
    const float dt = Time::deltaTime();
    for (int i = 0; i < propNum; ++i) {
        ui::Image* dial = At(tlgProp, i);
        if (!dial) continue;
        // The dial follows actual revolutions, not the order: 60 rpm over 0.02 s turns it 7.2
        // degrees, and a rotMatrix entry of -1 reverses that.
        bridge::TurnClockwise(dial->gameObject(),
                              rpm[i] * rotMatrix[i] * dt * bridge::kDialDegreesPerRpmSecond);
        dial->color = bridge::DialTint(rpm[i]);
    }
}

void DoubleTelegr::Fault() {
    for (int i = 0; i < propNum; ++i) {
        // The order is reset along with the revolutions; otherwise a running ramp would drive the
        // shaft back toward the old order.
        modeID[i] = bridge::kStop;
        rpm[i] = 0;
    }
    bridge::SetPitch(dieselEngine, 0);
}

// Pans with fewer than three shafts use their last one. Awake keeps propNum at 1 or more, so the
// index is not negative.
int DoubleTelegr::MasterLever() const { return std::min(kMasterLever, propNum - 1); }

}  // namespace dm
