/*
 * Steers the rudder panel with simulated fingers and checks the helm's order, movement, gauges,
 * sound and announcements. A touch or drag sets rudderSetAngle, and the steering gear then turns
 * rudderAngle towards it frame by frame while isCorrecting is true. HelmBench converts between
 * degrees, panel points and screen points, and Settle runs frames until the gear stops, so tests
 * of a final angle call it after each order. Positive angles are to port.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/AudioSource.h"
#include "game/bridge/BridgeScene.h"
#include "content/panels/BridgePanels.h"
#include "game/bridge/Rudder.h"
#include "ui/Image.h"

namespace dm {
namespace {

using test::BridgeScene;

// The members are initialised from top to bottom and the later ones look things up in panel, so
// panel has to stay first.
struct HelmBench : BridgeScene {
    GameObject& panel = Show(content::BuildRudderPanel(world, screen()));
    Rudder& helm = *panel.GetComponent<Rudder>();
    ui::Rect& dial = Part<ui::Rect>(panel, "SteeringPan");
    GameObject& lever = Widget(panel, "RudderLever");

    // A screen point in the steering panel's own space (origin at the lever's hub).
    Vec2 Screen(Vec2 local) const { return dial.LocalToScreenPoint(local); }
    // Where a finger stands to point the lever at `degrees` (+ port, to the left).
    Vec2 FingerAt(float degrees, float radius = 100) const {
        // Zero points straight up from the hub. At a radius of 100, 40 degrees gives (-64.3, 76.6)
        // and 90 degrees gives (-100, 0).
        const float a = degrees * kDeg2Rad;
        return Screen({-std::sin(a) * radius, std::cos(a) * radius});
    }

    void Steer(float degrees) { TouchThenDragTo(FingerAt(degrees)); }
    // A finger put down at `to`; a point off the dial is reached by taking the dial on the
    // same side and dragging there.
    void TouchThenDragTo(Vec2 to) {
        const Vec2 local = *dial.ScreenPointToLocalPoint(to);
        // A direct touch is used only when the point is on the dial and clearly above the hub.
        // Anything level with the hub or lower has to be reached by a drag.
        if (dial.localRect().Contains(local) && local.y > 1) {
            events.PointerDown(0, to);
            events.PointerUp(0, to);
            return;
        }
        // The angle is measured from straight up, with its sign turned so that port is positive.
        // The clamp keeps the starting touch above the hub: the point (-100, -20) lies at 101
        // degrees, so the drag starts at 80, where a radius of 60 is still about 10 above the hub.
        const float side = std::clamp(-kRad2Deg * std::atan2(local.x, local.y), -80.f, 80.f);
        events.PointerDown(0, FingerAt(side, 60));
        events.PointerMove(0, to);
        events.PointerUp(0, to);
    }
    // The limit of 2000 frames keeps a gear that never stops from hanging the test. Even a swing
    // from one stop to the other, 180 degrees at 25 per second, needs just over seven seconds, or
    // some 430 frames.
    void Settle() {
        for (int i = 0; i < 2000 && helm.isCorrecting; ++i) Frames(1);
        ASSERT_FALSE(helm.isCorrecting);
    }
};

// ----- where the helm comes to rest

struct RestCase {
    const char* name;
    float from;  // order given and settled first
    Vec2 finger;  // then the finger goes here, in the panel's space
    float expected;
    bool exact;  // snapped onto the stop, or only within the dead band
};

TEST(RudderHelm, ComesToRestAtTheOrderAndSnapsOntoTheStops) {
    const RestCase cases[] = {
        {"amidships from port", 30, {0, 100}, 0, true},
        {"amidships from starboard", -50, {0, 100}, 0, true},
        {"hard a-port", 0, {-100, -20}, 90, true},
        {"hard a-starboard", 0, {100, -20}, -90, true},
        {"forty to port", 0, {-100 * std::sin(40 * kDeg2Rad), 100 * std::cos(40 * kDeg2Rad)}, 40,
         false},
        {"a fraction of a degree off amidships", 30, {-1.2f, 100}, 0, true},
    };
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.name);
        HelmBench b;
        // The helm already stands at 0, so a starting order of 0 would move nothing and is
        // skipped.
        if (c.from != 0) {
            b.Steer(c.from);
            b.Settle();
        }
        b.TouchThenDragTo(b.Screen(c.finger));
        b.Settle();
        if (c.exact) {
            EXPECT_EQ(b.helm.rudderAngle, c.expected);
        } else {
            EXPECT_NEAR(b.helm.rudderAngle, c.expected, Rudder::kDeadBand);
            // An ordinary order gets no snap. The gear stops once it is inside the dead band,
            // which leaves the helm slightly off the angle asked for.
            EXPECT_NE(b.helm.rudderAngle, c.expected);
        }
    }
}

TEST(RudderHelm, AnOrderWithinTwoDegreesOfTheHelmChangesNothing) {
    HelmBench b;
    b.Steer(30);
    b.Settle();
    const float rest = b.helm.rudderAngle;
    // Measured from where the helm really rests rather than from 30, because the dead band may
    // have left it a little off and the gap could then come out wider than intended.
    b.Steer(rest + 1.5f);
    EXPECT_FALSE(b.helm.isCorrecting);
    b.Frames(30);
    EXPECT_EQ(b.helm.rudderAngle, rest);
}

TEST(RudderHelm, FingerBelowTheHubPinsTheLeverHardOver) {
    struct Case {
        Vec2 finger;
        float order;
    } cases[] = {
        {{100, -1}, -90},   {{-100, -1}, 90},     {{0.01f, -100}, -90},
        {{-0.01f, -100}, 90}, {{400, -300}, -90}, {{-400, -300}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.finger.x << ", " << c.finger.y);
        HelmBench b;
        b.TouchThenDragTo(b.Screen(c.finger));
        EXPECT_EQ(b.helm.rudderSetAngle, c.order);
        // The lever's angle reads back in [0, 360), so hard a-starboard, -90, appears as 270.
        EXPECT_NEAR(test::Angle(b.lever), c.order < 0 ? 360 + c.order : c.order, test::kEps);
        b.Settle();
        EXPECT_EQ(b.helm.rudderAngle, c.order);
    }
}

// ----- rates

TEST(RudderHelm, TurnsAtTwentyFiveDegreesPerSecond) {
    HelmBench b;
    b.Steer(90);
    b.Frames(60);
    const float oneFrame = Rudder::kRate / 60;
    EXPECT_GE(b.helm.rudderAngle, 25 - test::kEps);
    // The range leaves room for one step more than the sixty frames, which at 25 / 60 is about
    // 0.42 degrees.
    EXPECT_LE(b.helm.rudderAngle, 25 + oneFrame + test::kEps);
}

TEST(RudderHelm, EachFrameIsCappedFarFromAndNearTheOrder) {
    for (float scale : {1.f, 4.f, 20.f}) {
        SCOPED_TRACE(scale);
        HelmBench b;
        Time::SetTimeScale(scale);
        // Runs a frame under the new scale first, so that the deltaTime read next already reflects
        // it.
        b.Frames(1);
        const float dt = Time::deltaTime();
        std::vector<float> path{b.helm.rudderAngle};
        b.Steer(90);
        // Recorded before any frame has run, so the first difference in the path is the step taken
        // by the order itself, which is held to the same cap as the rest.
        path.push_back(b.helm.rudderAngle);
        for (int i = 0; i < 1000 && b.helm.isCorrecting; ++i) {
            b.Frames(1);
            path.push_back(b.helm.rudderAngle);
        }
        ASSERT_EQ(path.back(), 90);
        // The last entry is left out because it is the jump onto the stop, which follows neither
        // the rate nor the caps.
        for (std::size_t i = 1; i + 1 < path.size(); ++i) {
            if (path[i] == 90) break;  // the snap onto the stop
            // The cap is chosen by the distance left before the step, hence the previous entry.
            // Below the cap the step is the plain rate, 0.42 degrees a frame at normal speed.
            const float gap = 90 - path[i - 1];
            const float cap = gap > Rudder::kNearZone ? Rudder::kFarCap : Rudder::kNearCap;
            EXPECT_NEAR(path[i] - path[i - 1], std::min(dt * Rudder::kRate, cap), test::kEps) << i;
        }
    }
}

TEST(RudderHelm, AnOrderChangedMidTurnIsFollowedAtTheSameRate) {
    HelmBench b;
    b.Steer(80);
    b.Frames(30);
    const float turned = b.helm.rudderAngle;
    b.Steer(-30);
    // Read after the new order, so the loop measures frame steps alone. The helm is near 12.7 here
    // and twenty frames take off about 8.3, which keeps it far from -30 and from the end of the
    // turn.
    float before = b.helm.rudderAngle;
    for (int i = 0; i < 20; ++i) {
        b.Frames(1);
        // One steering gear: never two routines adding up their steps.
        EXPECT_NEAR(before - b.helm.rudderAngle, Rudder::kRate / 60, test::kEps);
        before = b.helm.rudderAngle;
    }
    EXPECT_LT(b.helm.rudderAngle, turned);
    b.Settle();
    EXPECT_NEAR(b.helm.rudderAngle, -30, Rudder::kDeadBand);
}

// ----- what the player and the ship see

TEST(RudderHelm, GaugesFillAQuarterCircleForNinetyDegrees) {
    HelmBench b;
    auto& port = *b.helm.steeringPort;
    auto& stbd = *b.helm.steeringStbd;
    b.TouchThenDragTo(b.Screen({-100, -20}));
    b.Settle();
    // Hard a-port is 90 degrees, and 90 / 360 fills exactly a quarter because the helm snaps onto
    // the stop.
    EXPECT_FLOAT_EQ(port.fillAmount(), 0.25f);
    EXPECT_EQ(stbd.fillAmount(), 0);

    b.Steer(-45);
    b.Settle();
    EXPECT_EQ(port.fillAmount(), 0);
    // The helm rests within the dead band of -45, so the fill is compared with the real angle,
    // about 45 / 360 = 0.125. The check after it makes sure that the two are not equal merely
    // because both are near zero.
    EXPECT_NEAR(stbd.fillAmount(), -b.helm.rudderAngle / 360, test::kEps);
    EXPECT_GT(stbd.fillAmount(), 0.1f);

    b.Tap(b.panel, "RudderZero");
    b.Settle();
    EXPECT_EQ(port.fillAmount(), 0);
    EXPECT_EQ(stbd.fillAmount(), 0);
}

TEST(RudderHelm, AmidshipsButtonCentresLeverAndHelm) {
    HelmBench b;
    b.Steer(-60);
    b.Settle();
    b.Tap(b.panel, "RudderZero");
    EXPECT_NEAR(test::Angle(b.lever), 0, test::kEps);
    EXPECT_EQ(b.helm.rudderSetAngle, 0);
    b.Settle();
    EXPECT_EQ(b.helm.rudderAngle, 0);
}

TEST(RudderHelm, AnnouncesEveryMoveUpToTheFinalAngleWhileTheGearRuns) {
    HelmBench b;
    std::vector<float> heard;
    // Stores the angle the helm has at the moment of each announcement. The first must be 0, sent
    // before the helm has left amidships, and the last must match the angle it rests at, so a
    // listener is never left with an outdated value.
    b.helm.rudderAngleChange.Subscribe([&] { heard.push_back(b.helm.rudderAngle); });
    b.Steer(20);
    // The sound has to start with the order itself, before any frame has run, and to be off again
    // once the gear has settled.
    EXPECT_TRUE(b.helm.hydraulic->isPlaying());
    b.Settle();
    EXPECT_FALSE(b.helm.hydraulic->isPlaying());
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), 0);
    EXPECT_EQ(heard.back(), b.helm.rudderAngle);
}

TEST(RudderHelm, IsTheScenesOneHelm) {
    HelmBench b;
    EXPECT_EQ(Rudder::instance(), &b.helm);
    EXPECT_TRUE(b.world.logLines().empty());
}

}  // namespace
}  // namespace dm
