#pragma once
// A world on the virtual clock for tests: advance frames, never sleep.

#include <cmath>

#include "core/World.h"

namespace dm::test {

struct HeadlessWorld {
    static constexpr float kFrame = 1.f / 60;
    World world;

    void Frames(int n, float frameSeconds = kFrame) {
        for (int i = 0; i < n; ++i) world.Step(frameSeconds);
    }
    // Enough frames for `s` seconds of real (virtual) time.
    void Seconds(float s, float frameSeconds = kFrame) {
        Frames(static_cast<int>(std::ceil(s / frameSeconds - 1e-4f)), frameSeconds);
    }
};

}  // namespace dm::test
