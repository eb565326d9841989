/*
 * Advances a world's clock by one frame and gives static access to the current world's clock.
 * BeginFrame turns real time into scaled time and whole physics steps, carrying the remainder to
 * the next frame.
 */
#include "core/Time.h"

#include <algorithm>

#include "core/World.h"

namespace dm {

int Clock::BeginFrame(float realSeconds) {
    realSeconds = std::max(realSeconds, 0.f);
    realDeltaTime = realSeconds;
    realTime += realSeconds;
    // The cap applies after scaling and leaves realTime untouched. With less than one step carried
    // over, a frame owes at most 17 steps.
    const double scaled = std::min<double>(double(realSeconds) * timeScale, kMaxFrameStep);
    deltaTime = static_cast<float>(scaled);
    gameTime += scaled;
    physicsDebt += scaled;
    // A tiny tolerance keeps 50 steps in a second of 60 frames despite rounding.
    int steps = 0;
    // From no debt, a frame of 0.05 s owes two steps and carries about 0.01 s.
    while (physicsDebt + 1e-9 >= kFixedStep) {
        physicsDebt -= kFixedStep;
        ++steps;
    }
    // The tolerance can take a step slightly early, leaving a tiny negative debt.
    if (physicsDebt < 0) physicsDebt = 0;
    return steps;
}

static const Clock& LiveClock() { return World::Current().clock(); }

float Time::deltaTime() {
    const Clock& c = LiveClock();
    return c.inPhysicsStep ? static_cast<float>(Clock::kFixedStep) : c.deltaTime;
}
float Time::unscaledDeltaTime() { return LiveClock().realDeltaTime; }
float Time::time() { return static_cast<float>(LiveClock().gameTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(LiveClock().realTime); }
float Time::timeSinceLevelLoad() {
    const Clock& c = LiveClock();
    return static_cast<float>(c.gameTime - c.levelLoadTime);
}
float Time::timeScale() { return LiveClock().timeScale; }
void Time::SetTimeScale(float multiplier) {
    // Negative multipliers become 0, so game time never runs backwards.
    World::Current().clock().timeScale = std::max(multiplier, 0.f);
}
std::int64_t Time::frameCount() { return LiveClock().frameCount; }

}  // namespace dm
