#pragma once
// Scaled and real time. The game-time multiplier scales the frame time, the physics steps
// and game-time waits; 0 pauses all three. Real time and the frame loop never stop.

#include <cstdint>

namespace dm {

// The clock a world keeps; the frame loop advances it.
struct Clock {
    static constexpr double kFixedStep = 0.02;       // physics step, seconds of game time
    static constexpr double kMaxFrameStep = 1.0 / 3;  // longest frame, seconds of game time

    double gameTime = 0;       // scaled seconds since the world began
    double realTime = 0;       // unscaled seconds since the world began
    double levelLoadTime = 0;  // gameTime when the current scene was loaded
    double fixedTime = 0;      // game time of the last physics step
    float deltaTime = 0;       // scaled duration of this frame
    float realDeltaTime = 0;   // unscaled duration of this frame
    float timeScale = 1;       // the game-time multiplier
    bool inPhysicsStep = false;
    std::int64_t frameCount = 0;
    double physicsDebt = 0;  // scaled time not yet simulated

    // Start a frame that took `realSeconds`; returns the number of physics steps owed.
    int BeginFrame(float realSeconds);
};

// Read access to the live world's clock, for components and routines.
class Time {
public:
    // Scaled frame duration; inside a physics step, the step's duration.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return static_cast<float>(Clock::kFixedStep); }
    static float time();
    static float realtimeSinceStartup();
    static float timeSinceLevelLoad();
    static float timeScale();
    static void SetTimeScale(float multiplier);
    static std::int64_t frameCount();
};

}  // namespace dm
