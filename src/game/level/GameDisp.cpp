#include "game/level/GameDisp.h"

#include "core/GameObject.h"
#include "core/Singleton.h"
#include "core/Time.h"
#include "math/Angles.h"
#include "ui/Rect.h"
#include "ui/Text.h"

namespace dm {

GameDisp* GameDisp::instance() { return Singleton<GameDisp>::instance(); }

float GameDisp::WindAngle() const {
    return windBase ? windBase->transform().localEulerAngles().z : 0.f;
}

// ----- what a ship's damage reaches on the display

void GameDisp::ShipCollision() {
    // Completion and failure exclude each other: whichever decides the level first wins.
    if (offGame) return;
    offGame = true;
}

void GameDisp::TimeScale() {
    if (timeValue.empty()) return;
    timeInd = (timeInd + 1) % static_cast<std::int32_t>(timeValue.size());
    if (timeInd < 0) timeInd = 0;
    const std::int32_t multiplier = timeValue[static_cast<std::size_t>(timeInd)];
    Time::SetTimeScale(static_cast<float>(multiplier));
    if (ui::Text* caption = timeText.get()) caption->text = std::to_string(multiplier) + "X";
}

// ----- what the target gate and the departure line reach on the display

void GameDisp::Complete() {
    if (offGame) return;
    offGame = true;
}

namespace {

constexpr const char* kSlowDownTitle = "SLOW DOWN <1 KT!";

// Real-time waits: the warning keeps its rhythm while paused or at a multiplier.
Routine SlowDownWarning(GameDisp& disp) {
    disp.vCheck = true;
    if (ui::Text* title = disp.titleText.get()) title->text = kSlowDownTitle;
    co_await real_seconds(0.5f);
    co_await real_seconds(0.5f);
    // A completion that began meanwhile keeps its title.
    if (ui::Text* title = disp.titleText.get(); title && !disp.offGame) title->text.clear();
    co_await real_seconds(0.2f);
    disp.vCheck = false;
}

}  // namespace

void GameDisp::SlowDown() { StartRoutine(SlowDownWarning(*this)); }

}  // namespace dm
