/*
 * Counts FixedUpdate calls to check that physics runs in fixed steps of 0.02 s of scaled time,
 * whatever the frame length, and that one very long frame is cut short for the game but not for
 * the real-time clock.
 */
#include <gtest/gtest.h>

#include "core/GameObject.h"
#include "support/HeadlessWorld.h"

namespace dm {
namespace {

struct StepCounter : Component {
    int steps = 0;
    float stepDelta = 0;
    void FixedUpdate() override {
        ++steps;
        stepDelta = Time::deltaTime();
    }
};

TEST(Time, PhysicsStepsFollowTheScaledClock) {
    struct Case {
        float multiplier;
        float frame;
        int expectedSteps;  // over 60 frames
    };
    // Sixty frames of 1/60 s are 1 s, or 50 steps; multiplier 5 makes it 5 s and 250 steps, and
    // frames of 1/30 s make 2 s and 100.
    for (Case c : {Case{1, 1.f / 60, 50}, Case{5, 1.f / 60, 250}, Case{0, 1.f / 60, 0},
                   Case{1, 1.f / 30, 100}}) {
        test::HeadlessWorld h;
        StepCounter& s = h.world.CreateObject("s").AddComponent<StepCounter>();
        Time::SetTimeScale(c.multiplier);
        h.Frames(60, c.frame);
        EXPECT_EQ(s.steps, c.expectedSteps) << c.multiplier << " " << c.frame;
        if (s.steps) {
            EXPECT_FLOAT_EQ(s.stepDelta, 0.02f);
        }
    }
}

TEST(Time, ALongFrameIsCappedAtAThirdOfASecond) {
    test::HeadlessWorld h;
    StepCounter& s = h.world.CreateObject("s").AddComponent<StepCounter>();
    h.world.Step(5.f);
    EXPECT_NEAR(Time::deltaTime(), 1.f / 3, 1e-6);
    // 0.3333 / 0.02 is 16.67, and only whole steps run.
    EXPECT_EQ(s.steps, 16);  // 1/3 s of 0.02 s steps, never a storm of catch-up steps
    EXPECT_NEAR(Time::realtimeSinceStartup(), 5, 1e-6);
}

}  // namespace
}  // namespace dm
