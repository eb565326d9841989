/*
 * Runs coroutines on a component in a headless world and checks when each kind of wait resumes,
 * how routines are stopped, and how they nest. A routine runs at once up to its first wait, so
 * tests read flags or a journal straight after StartRoutine, then step the world frame by frame
 * and read them again. Time scale, frame phase and the life of the owning object decide whether a
 * waiting routine goes on. DeathFlag shows that a routine's frame was destroyed, and LiveCount
 * that none is left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameObject.h"
#include "support/HeadlessWorld.h"

namespace dm {
namespace {

struct Host : Component {};

// Sets a flag when its frame is destroyed, so a test can see the routine died.
struct DeathFlag {
    // Written from the destructor, so the bool must outlive the routine's frame.
    bool* flag;
    ~DeathFlag() { *flag = true; }
};

struct RoutineTest : ::testing::Test {
    // Declared first because the two references below are initialised from this world.
    test::HeadlessWorld h;
    GameObject& object = h.world.CreateObject("host");
    Host& host = object.AddComponent<Host>();
};

// The coroutine frame holds its own copies of the wait and the pointer, so only the bool itself
// has to stay alive until the routine ends.
Routine WaitThenSet(Wait wait, bool* done) {
    co_await wait;
    *done = true;
}

// Frames until `done`, at most `limit`; -1 if never.
int FramesUntil(test::HeadlessWorld& h, const bool& done, int limit) {
    // The count includes the frame in which the flag was set, so a routine that finishes in the
    // first step gives 1.
    for (int i = 1; i <= limit; ++i) {
        h.world.Step(test::HeadlessWorld::kFrame);
        if (done) return i;
    }
    return -1;
}

TEST_F(RoutineTest, GameSecondsFollowTheMultiplier) {
    struct Case {
        float multiplier;
        int expectedFrames;  // 1 s of game time at 60 frames per second
    };
    // One game second at multiplier 5 lasts 0.2 real seconds, which is 12 frames; at 0.5 it lasts
    // 2 seconds, which is 120. One frame of slack allows for rounding in the summed frame times.
    for (Case c : {Case{1, 60}, Case{5, 12}, Case{0.5f, 120}}) {
        Time::SetTimeScale(c.multiplier);
        bool done = false;
        host.StartRoutine(WaitThenSet(seconds(1), &done));
        const int frames = FramesUntil(h, done, 400);
        EXPECT_NEAR(frames, c.expectedFrames, 1) << "multiplier " << c.multiplier;
    }
}

TEST_F(RoutineTest, PauseStopsGameWaitsButNotRealOnes) {
    Time::SetTimeScale(0);
    bool game = false, real = false, physics = false, frame = false;
    host.StartRoutine(WaitThenSet(seconds(0.1f), &game));
    host.StartRoutine(WaitThenSet(real_seconds(0.5f), &real));
    host.StartRoutine(WaitThenSet(next_physics_step(), &physics));
    host.StartRoutine(WaitThenSet(next_frame(), &frame));
    // Half a real second is 30 frames at 60 per second, even with the game clock standing still.
    EXPECT_NEAR(FramesUntil(h, real, 100), 30, 1);
    EXPECT_TRUE(frame);  // the frame loop never stops
    h.Frames(300);
    EXPECT_FALSE(game);
    EXPECT_FALSE(physics);
    Time::SetTimeScale(1);
    // The 0.1 s wait needs 6 frames once time moves again; the seventh allows for rounding.
    h.Frames(7);
    EXPECT_TRUE(game);
    EXPECT_TRUE(physics);
}

TEST_F(RoutineTest, RunsAtOnceUpToFirstWaitThenInItsFramePhase) {
    std::vector<std::string> j;
    auto r = [](std::vector<std::string>& j) -> Routine {
        j.push_back("begin");
        co_await next_frame();
        j.push_back("frame");
        co_await end_of_frame();
        j.push_back("end of frame");
        co_await next_physics_step();
        j.push_back("physics");
    };
    host.StartRoutine(r(j));
    EXPECT_EQ(j, (std::vector<std::string>{"begin"}));
    // A physics step is due every 0.02 s, so the first 0.01 s frame owes none and the second
    // completes one.
    h.world.Step(0.01f);  // no physics step owed yet
    EXPECT_EQ(j, (std::vector<std::string>{"begin", "frame", "end of frame"}));
    h.world.Step(0.01f);
    EXPECT_EQ(j.back(), "physics");
}

TEST_F(RoutineTest, NextFrameStartedDuringUpdateWaitsForTheNextFrame) {
    struct Starter : Component {
        bool done = false;
        bool started = false;
        std::int64_t startFrame = 0, doneFrame = 0;
        Routine R() {
            co_await next_frame();
            done = true;
            doneFrame = Time::frameCount();
        }
        void Update() override {
            if (started) return;
            started = true;
            startFrame = Time::frameCount();
            StartRoutine(R());
        }
    };
    Starter& s = object.AddComponent<Starter>();
    // Update starts the routine in this frame, perhaps after the point where next_frame waits are
    // served, so it must not resume before the next one.
    h.Frames(1);
    EXPECT_FALSE(s.done);
    h.Frames(1);
    EXPECT_TRUE(s.done);
    EXPECT_EQ(s.doneFrame, s.startFrame + 1);
}

TEST_F(RoutineTest, StopByHandleFromOutsideAndFromInside) {
    bool outsideDied = false, ranOn = false;
    auto longOne = [](bool* died, bool* ranOn) -> Routine {
        DeathFlag f{died};
        co_await seconds(1);
        *ranOn = true;
    };
    RoutineHandle handle = host.StartRoutine(longOne(&outsideDied, &ranOn));
    EXPECT_TRUE(h.world.routines().IsRunning(handle));
    host.StopRoutine(handle);
    EXPECT_TRUE(outsideDied);
    EXPECT_FALSE(handle.IsSet());

    struct SelfStopper : Component {
        RoutineHandle self;
        int steps = 0;
        Routine R() {
            for (;;) {
                // The first step runs inside StartRoutine, before its handle has been stored in
                // self. By the third step self is set. Stopping does not cut the body short: it
                // runs on to its next co_await and is never resumed.
                if (++steps == 3) StopRoutine(self);
                co_await next_frame();
            }
        }
    };
    SelfStopper& s = object.AddComponent<SelfStopper>();
    s.self = s.StartRoutine(s.R());
    h.Frames(10);
    EXPECT_EQ(s.steps, 3);
    EXPECT_FALSE(ranOn);
    EXPECT_EQ(h.world.routines().LiveCount(), 0u);
}

TEST_F(RoutineTest, DiesWithItsObject) {
    bool died = false, ranOn = false;
    auto r = [](bool* died, bool* ranOn) -> Routine {
        DeathFlag f{died};
        for (;;) {
            co_await next_frame();
            *ranOn = true;
        }
    };
    host.StartRoutine(r(&died, &ranOn));
    h.world.Destroy(object);
    h.Frames(1);  // the routine still steps in the frame its object is destroyed
    EXPECT_TRUE(died);
    // Cleared because the step in the frame of destruction may have set it; only later steps count
    // here.
    ranOn = false;
    h.Frames(3);
    EXPECT_FALSE(ranOn);
    EXPECT_EQ(h.world.routines().LiveCount(), 0u);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAsAStep) {
    std::vector<int> j;
    auto child = [](std::vector<int>& j) -> Routine {
        j.push_back(2);
        co_await seconds(0.1f);
        j.push_back(3);
    };
    // The child lambda is captured in the closure, not in the coroutine frame, so parent must stay
    // alive while its routine runs.
    auto parent = [child](std::vector<int>& j) -> Routine {
        j.push_back(1);
        co_await child(j);
        j.push_back(4);
        co_await next_frame();
        j.push_back(5);
    };
    host.StartRoutine(parent(j));
    EXPECT_EQ(j, (std::vector<int>{1, 2}));
    int frames = 0;
    while (j.size() < 4 && frames < 100) {
        h.Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 6);  // 0.1 s at 60 frames per second
    EXPECT_EQ(j, (std::vector<int>{1, 2, 3, 4}));
    // The parent passed its own next_frame wait only after the child ended, so one more frame
    // brings the 5.
    h.Frames(1);
    EXPECT_EQ(j.back(), 5);
}

TEST_F(RoutineTest, ARoutineThatNeverWaitsEndsAtOnce) {
    bool done = false;
    auto r = [](bool* d) -> Routine {
        *d = true;
        // Without a co_ keyword in its body the lambda would not be a coroutine and would have no
        // Routine to return.
        co_return;
    };
    RoutineHandle handle = host.StartRoutine(r(&done));
    EXPECT_TRUE(done);
    EXPECT_FALSE(h.world.routines().IsRunning(handle));
}

}  // namespace
}  // namespace dm
