/*
 * Runs a telegraph with a single order and shaft. A press starts one routine that steps the order
 * while the button is held and another that moves rpm toward the order's table value. A flag
 * guards each, so a further press does not start a second copy.
 */
#include "game/bridge/Telegraph.h"

#include <cmath>

#include "audio/AudioSource.h"
#include "core/Time.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace dm {

void Telegraph::Pressed(int newStep) {
    bridge::PlaySound(ring);
    step = newStep;
    isPressed = true;
    // A stepping routine still waiting out its delay picks up the new step when it wakes.
    if (!isChanging) StartRoutine(TelegraphChange());
    if (!isRpmChanging) StartRoutine(RpmChange());
}

Routine Telegraph::TelegraphChange() {
    isChanging = true;
    ModeChange();
    co_await seconds(bridge::kFirstRepeatDelay);
    while (isPressed) {
        ModeChange();
        co_await seconds(bridge::kRepeatInterval);
    }
    isChanging = false;
}

void Telegraph::ModeChange() {
    modeID = bridge::ClampOrder(modeID + step);
    const Color color = bridge::OrderColor(modeID);
    if (ui::Text* text = tlgText.get()) {
        text->fontSize = bridge::OrderFontSize(modeID);
        text->color = color;
        text->text = telegraphText[modeID];
    }
    if (ui::Image* frame = border.get()) frame->color = color;
}

Routine Telegraph::RpmChange() {
    isRpmChanging = true;
    for (;;) {
        // Looked up every frame, so an order changed midway redirects the ramp.
        const float target = rpmSet[modeID];
        if (std::abs(target - rpm) <= kRpmTolerance) break;
        const float delta = Time::deltaTime() * kRpmRate;
        rpm += target - rpm >= 0 ? delta : -delta;
        bridge::SetPitch(dieselEngine, kEnginePitchPerRpm * std::abs(rpm));
        co_await end_of_frame();
    }
    // The ramp rests within 1 rpm of its target; at stop the remainder is dropped.
    if (modeID == bridge::kStop) rpm = 0;
    isRpmChanging = false;
}

void Telegraph::Fault() {
    rpm = 0;
    modeID = bridge::kStop;
    bridge::SetPitch(dieselEngine, 0);
}

}  // namespace dm
