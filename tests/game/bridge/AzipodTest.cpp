/*
 * Drives the pod panel with pointer presses and single frames, and checks steering, power,
 * coupling and the fault. A press on a dial turns triangleBase to the order at once, and propeller
 * follows over the frames while isCorrecting is set, so a test has to step until that flag drops
 * before it reads the final direction. Power is held in azipodPitch, from which PitchText derives
 * the readout, the force and the engine's pitch. Directions wrap at 360 degrees, so they are
 * mostly compared with SameDirection.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/AudioSource.h"
#include "game/bridge/BridgeScene.h"
#include "content/panels/BridgePanels.h"
#include "game/bridge/Azipod.h"
#include "game/level/GameDisp.h"
#include "ui/Rect.h"
#include "ui/Text.h"

namespace dm {
namespace {

using test::FramesIn;

// The order of the members matters: disp exists before the panel starts, and pods is looked up in
// pan, which must be built first.
struct PodBench : test::BridgeScene {
    GameDisp& disp = world.CreateObject("GameDisp").AddComponent<GameDisp>();
    GameObject& pan;
    Azipod& pods;
    int changes = 0;

    explicit PodBench(bool push = true)
        : pan(Show(content::BuildAzipodPan(world, screen(), push))), pods(*pan.GetComponent<Azipod>()) {
        // Subscribed after Show has run the starting frame, so changes raised during the start are
        // not counted.
        pods.azipodChange.Subscribe([this] { ++changes; });
    }

    // Order is the direction asked for, Pod the one reached so far; they differ while a turn is
    // under way.
    float Order(int i) const { return test::Angle(pods.triangleBase[i]->gameObject()); }
    float Pod(int i) const { return test::Angle(pods.propeller[i]->gameObject()); }
    // Moves the pod and its order together, so the pod rests on its order and no turn is pending.
    void PlacePod(int i, float degrees) {
        bridge::SetScreenAngle(pods.propeller[i]->gameObject(), degrees);
        bridge::SetScreenAngle(pods.triangleBase[i]->gameObject(), degrees);
    }
    // Where a finger stands on dial i to order `degrees` (counter-clockwise from up).
    Vec2 FingerAt(int i, float degrees, float radius = 70) const {
        // Angles grow counter-clockwise from up, hence the minus sign: 90 degrees gives (-70, 0),
        // left of the dial's centre.
        const float a = degrees * kDeg2Rad;
        return pods.azipodPan[i]->LocalToScreenPoint({-std::sin(a) * radius, std::cos(a) * radius});
    }
    void Point(int i, float degrees) {
        events.PointerDown(0, FingerAt(i, degrees));
        events.PointerUp(0, FingerAt(i, degrees));
    }
    // The cap of 2000 frames keeps a pod that never lands from hanging the run; half a turn at 50
    // degrees a second takes about 216. The assertion leaves only this helper, so the calling test
    // goes on after a failure.
    void Settle() {
        for (int n = 0; n < 2000 && (pods.isCorrecting[0] || pods.isCorrecting[1]); ++n) Frames(1);
        ASSERT_FALSE(pods.isCorrecting[0] || pods.isCorrecting[1]);
    }
    std::string Readout(int i) { return pods.azipodText[i]->text; }
};

// ----- steering

TEST(PodControl, TurnsTheShortWayRoundAndLandsExactlyOnTheOrder) {
    struct Case {
        float pod, order;
        int sense;  // +1 counter-clockwise (growing angle), -1 clockwise
        float travel;
    } cases[] = {{10, 350, -1, 20}, {350, 10, +1, 20}, {90, 200, +1, 110},
                 {200, 90, -1, 110}, {300, 100, +1, 160}, {100, 300, -1, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pod << " to " << c.order);
        PodBench b;
        b.PlacePod(0, c.pod);
        b.Point(0, c.order);
        ASSERT_TRUE(test::SameDirection(b.Order(0), c.order, 0.01f));
        float travelled = 0, before = b.Pod(0);
        while (b.pods.isCorrecting[0]) {
            b.Frames(1);
            // Folds the difference into -180 to 180, so a step over the top keeps its true size:
            // from 0.5 to 359.667 is -0.833, not 359.167.
            const float step = std::remainder(b.Pod(0) - before, 360.f);
            before = b.Pod(0);
            if (!b.pods.isCorrecting[0]) break;  // the landing
            EXPECT_GT(step * c.sense, 0);
            travelled += std::abs(step);
        }
        // The sum leaves out the step taken on the press itself, about 0.83 degrees, and the
        // landing. The tolerance of the dead band plus one degree makes up for both.
        EXPECT_NEAR(travelled, c.travel, Azipod::kDeadBand + 1);
        // Exact equality: the pod must end on the very rotation of its order, not merely near it.
        EXPECT_EQ(b.pods.propeller[0]->transform().localRotation,
                  b.pods.triangleBase[0]->transform().localRotation);
        EXPECT_FALSE(b.pods.hydraulic->isPlaying());
    }
}

TEST(PodControl, AnOrderWithinTheDeadBandDoesNotStartATurn) {
    // Each gap is 1.5 degrees, and the last two cross zero in opposite senses, where a plain
    // subtraction would see nearly a full turn.
    for (auto [pod, order] : std::vector<std::pair<float, float>>{{40, 41.5f}, {359.5f, 1}, {0.5f, 359}}) {
        SCOPED_TRACE(testing::Message() << pod << " to " << order);
        PodBench b;
        b.PlacePod(1, pod);
        b.Point(1, order);
        EXPECT_FALSE(b.pods.isCorrecting[1]);
        EXPECT_FALSE(b.pods.hydraulic->isPlaying());
        // The pod still takes up the new order, at once and without a turn.
        EXPECT_TRUE(test::SameDirection(b.Pod(1), order, 0.01f));
    }
}

TEST(PodControl, TurnsAtFiftyDegreesPerSecondCappedEachFrame) {
    struct Case {
        // The step is 50 / 60 degrees times the time scale, up to a cap that is lower close to the
        // order. Scale 3 wants 2.5, allowed far off but cut to 1.95 near; scale 20 wants about
        // 16.7 and gets 4.95, then 1.95.
        float scale, farStep, nearStep;
    } cases[] = {{1, 50.f / 60, 50.f / 60}, {3, 2.5f, 1.95f}, {20, 4.95f, 1.95f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        PodBench b;
        Time::SetTimeScale(c.scale);
        b.Frames(1);
        b.Point(0, 90);
        // The press already makes the first step, so the path starts with the angle before it, 0,
        // and the angle just after it.
        std::vector<float> path{0, b.Pod(0)};
        while (b.pods.isCorrecting[0]) {
            b.Frames(1);
            path.push_back(b.Pod(0));
        }
        // The last entry is the landing, whose length is whatever remained, so the loop stops
        // before it.
        for (std::size_t k = 1; k + 1 < path.size(); ++k) {
            // The gap is taken before the step, because the distance at the start of a frame
            // decides which cap applies.
            const float gap = 90 - path[k - 1];
            EXPECT_NEAR(path[k] - path[k - 1], gap > Azipod::kNearZone ? c.farStep : c.nearStep, 1e-3f)
                << k;
        }
        EXPECT_NEAR(path.back(), 90, 1e-3f);
    }
}

TEST(PodControl, DraggingAroundTheDialKeepsSteering) {
    PodBench b;
    b.events.PointerDown(0, b.FingerAt(0, 0));
    b.events.PointerMove(0, b.FingerAt(0, 60));
    b.events.PointerMove(0, b.FingerAt(0, 120));
    EXPECT_TRUE(test::SameDirection(b.Order(0), 120, 0.01f));
    b.events.PointerUp(0, b.FingerAt(0, 120));
    b.Settle();
    EXPECT_TRUE(test::SameDirection(b.Pod(0), 120, 0.01f));
    // Steering raises azipodChange too, not only the power buttons.
    EXPECT_GT(b.changes, 0);
}

TEST(PodControl, CentreButtonOrdersTheNeutralDirection) {
    struct Case {
        // With push false the neutral direction is 180, and the panel also starts there.
        bool push;
        float neutral;
    } cases[] = {{true, 0}, {false, 180}};
    for (const Case& c : cases) {
        PodBench b(c.push);
        EXPECT_TRUE(test::SameDirection(b.Pod(0), c.neutral)) << "at the start";
        b.Point(0, 70);
        b.Settle();
        b.Tap(b.pan, "ZeroButton0");
        EXPECT_TRUE(test::SameDirection(b.Order(0), c.neutral));
        b.Settle();
        EXPECT_TRUE(test::SameDirection(b.Pod(0), c.neutral));
    }
}

// ----- power

TEST(PodControl, HoldingPlusFromNinetyFiveReachesAHundredAndStays) {
    PodBench b;
    // One step short of the limit: the press reaches 100, and the repeats during the following
    // second must add nothing.
    b.pods.azipodPitch[0] = 95;
    b.Press(b.pan, "Plus0");
    for (int n = 0; n < FramesIn(1); ++n) {
        ASSERT_LE(b.pods.azipodPitch[0], 100);  // also while the readout waits
        b.Frames(1);
    }
    b.Release(b.pan, "Plus0");
    EXPECT_EQ(b.pods.azipodPitch[0], 100);
    EXPECT_EQ(b.Readout(0), "100%");
    EXPECT_EQ(b.pods.azipodEngine->pitch, 1);
}

TEST(PodControl, ATapShowsItsStepAfterAFifthOfASecond) {
    PodBench b;
    b.Tap(b.pan, "Minus1");
    EXPECT_EQ(b.pods.azipodPitch[1], -5);
    // The power changes on the press, but the readout waits 0.2 s, which is 12 frames; after 11 it
    // still shows the old value.
    b.Frames(FramesIn(0.2f) - 1);
    EXPECT_EQ(b.Readout(1), "0%");
    b.Frames(1);
    EXPECT_EQ(b.Readout(1), "-5%");
    EXPECT_EQ(b.pods.azipodText[1]->color, bridge::kAsternRed);
    b.Frames(FramesIn(1));
    EXPECT_EQ(b.pods.azipodPitch[1], -5);
}

TEST(PodControl, HoldingRepeatsEveryTwentiethOfASecond) {
    PodBench b;
    b.Press(b.pan, "Plus0");
    b.Frames(FramesIn(0.2f));
    // 5 from the press and 5 from the first repeat at 0.2 s. From then on a repeat comes every
    // 0.05 s, or 3 frames, which makes 15.
    EXPECT_EQ(b.pods.azipodPitch[0], 10);
    b.Frames(FramesIn(0.05f));
    EXPECT_EQ(b.pods.azipodPitch[0], 15);
    b.Release(b.pan, "Plus0");
    b.Frames(FramesIn(0.5f));
    EXPECT_EQ(b.pods.azipodPitch[0], 15);
}

TEST(PodControl, ReadoutAndForceFactorFollowThePower) {
    const Color grey = bridge::kStopGrey, red = bridge::kAsternRed, green = bridge::kAheadGreen;
    // Stopped and astern give the same base force of 0.003, and only ahead power adds to it. With
    // push false the force changes sign, while text and colour stay the same.
    struct Case {
        bool push;
        int pitch;
        float force;
        const char* text;
        Color color;
    } cases[] = {{true, 5, 0.0065f, "5%", green},    {true, 0, 0.003f, "0%", grey},
                 {true, -40, 0.003f, "-40%", red},  {false, 5, -0.0065f, "5%", green},
                 {false, 0, -0.003f, "0%", grey},   {false, -40, -0.003f, "-40%", red}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.push << " " << c.pitch);
        PodBench b(c.push);
        b.pods.azipodPitch[0] = c.pitch;
        // The engine's pitch follows the pod with the larger power, whatever its sign. At 60 this
        // pod outweighs each row's value, so 0.6 is expected throughout.
        b.pods.azipodPitch[1] = 60;
        const int before = b.changes;
        b.pods.PitchText(0);
        EXPECT_FLOAT_EQ(b.pods.azipodForce[0], c.force);
        EXPECT_EQ(b.Readout(0), c.text);
        EXPECT_EQ(b.pods.azipodText[0]->color, c.color);
        EXPECT_FLOAT_EQ(b.pods.azipodEngine->pitch, std::max(std::abs(c.pitch), 60) / 100.f);
        EXPECT_EQ(b.changes, before + 1);
    }
}

// ----- coupling and failure

TEST(PodControl, CoupledPodsSteerAndPowerTogether) {
    PodBench b;
    b.pods.azipodPitch[0] = 30;
    b.Point(0, 40);
    b.Settle();
    b.Tap(b.pan, "Lock");
    EXPECT_TRUE(b.pods.lockLine->activeSelf());
    // On coupling, pod 1 takes over the power and direction of pod 0.
    EXPECT_EQ(b.pods.azipodPitch[1], 30);
    EXPECT_EQ(b.Readout(1), "30%");
    // Pod 1 still has to turn to pod 0's 40 degrees, so its direction can be read only after
    // settling.
    b.Settle();
    EXPECT_TRUE(test::SameDirection(b.Pod(1), b.Pod(0)));

    b.Point(1, 300);  // either dial steers both
    b.Settle();
    EXPECT_TRUE(test::SameDirection(b.Pod(0), 300, 0.01f));
    EXPECT_TRUE(test::SameDirection(b.Pod(1), 300, 0.01f));

    b.Tap(b.pan, "Minus1");  // and either button powers both
    EXPECT_EQ(b.pods.azipodPitch[0], 25);
    EXPECT_EQ(b.pods.azipodPitch[1], 25);

    // Uncoupling leaves both pods at 25, and the next press moves only its own pod, to 30.
    b.Tap(b.pan, "Lock");
    EXPECT_FALSE(b.pods.lockLine->activeSelf());
    b.Tap(b.pan, "Plus1");
    EXPECT_EQ(b.pods.azipodPitch[0], 25);
    EXPECT_EQ(b.pods.azipodPitch[1], 30);
}

TEST(PodControl, FaultCutsThePowerAndLeavesTheReadouts) {
    PodBench b;
    b.pods.azipodPitch = {70, -20};
    b.pods.PitchText(0);
    b.pods.PitchText(1);
    const auto forces = b.pods.azipodForce;
    b.disp.telegraphFault.Raise();
    EXPECT_EQ(b.pods.azipodPitch, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(b.pods.azipodEngine->pitch, 0);
    // The fault zeroes the power and the engine's pitch but does not refresh the display, so
    // readouts and forces keep what PitchText last set.
    EXPECT_EQ(b.Readout(0), "70%");
    EXPECT_EQ(b.Readout(1), "-20%");
    EXPECT_EQ(b.pods.azipodForce, forces);
}

}  // namespace
}  // namespace dm
