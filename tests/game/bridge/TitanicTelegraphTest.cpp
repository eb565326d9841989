/*
 * Works the three-shaft telegraph panel through its buttons, as a player would, and checks the
 * orders, lamp, revolutions and dials that result. The port and starboard handles start coupled.
 * Releasing a button is what lets the turbine follow the two engines, so a tap, being press and
 * release, settles all three orders. Revolutions then ramp towards the ordered values over frames,
 * and pitch and dials follow them. A fault reaches the telegraph as an event raised on GameDisp,
 * not as a direct call.
 */
#include <gtest/gtest.h>

#include <array>

#include "audio/AudioSource.h"
#include "game/bridge/BridgeScene.h"
#include "content/panels/BridgePanels.h"
#include "game/bridge/TitanicTelegraph.h"
#include "game/level/GameDisp.h"
#include "ui/Image.h"

namespace dm {
namespace {

using test::FramesIn;
using Liner = TitanicTelegraph;

// Members are built in the order written, so GameDisp exists before the panel is built and shown,
// and the panel before its telegraph is looked up.
struct LinerBench : test::BridgeScene {
    GameDisp& disp = world.CreateObject("GameDisp").AddComponent<GameDisp>();
    GameObject& pan = Show(content::BuildTitanicTelegraphPan(world, screen()));
    Liner& t = *pan.GetComponent<Liner>();

    // Steps one handle by taps on its buttons (each tap: press and release).
    void TapTo(int handle, int position) {
        while (t.modeID[handle] < position) Tap(pan, "Ahead" + std::to_string(handle));
        while (t.modeID[handle] > position) Tap(pan, "Astern" + std::to_string(handle));
    }
    bool LampOn() const { return t.turbineLamp->sprite == t.turbineLampOn; }
    void Ramp() {
        for (int i = 0; i < 40000 && t.isRpmChanging; ++i) Frames(1);
        ASSERT_FALSE(t.isRpmChanging);
        Frames(1);  // the ramp's last frame, in which it settles stopped shafts on zero
    }
};

TEST(LinerTelegraph, TurbineComesInOnReleaseWhenBothEnginesStandAtTheTopOrders) {
    LinerBench b;
    ASSERT_TRUE(b.t.isLock);
    ASSERT_TRUE(b.t.turbineAuto);
    // Coupled: one held button takes both handles up; the turbine waits for the release.
    b.Press(b.pan, "Ahead0");
    // The press steps both handles from 4 to 5, and holding for 0.35 s brings them to 7.
    b.Frames(FramesIn(0.35f));
    EXPECT_EQ(b.t.modeID[Liner::kPort], 7);
    EXPECT_EQ(b.t.modeID[Liner::kStbd], 7);
    EXPECT_EQ(b.t.modeID[Liner::kTurbine], bridge::kStop);
    b.Release(b.pan, "Ahead0");
    EXPECT_EQ(b.t.modeID[Liner::kTurbine], 7);
    EXPECT_TRUE(b.LampOn());

    b.Tap(b.pan, "LockObj");  // uncoupled from here
    // The steps share one bench, so each starts from the handles the last one left. The turbine
    // needs both engines at 7 or 8 and takes the higher order: with port at 7 and starboard at 8
    // it goes to 8, but port at 6 stops it even with starboard still at 8.
    struct Step {
        int handle, position, turbine;
        bool lamp;
    } steps[] = {{Liner::kStbd, 8, 8, true},
                 {Liner::kPort, 8, 8, true},
                 {Liner::kPort, 6, bridge::kStop, false},
                 {Liner::kPort, 7, 8, true},
                 {Liner::kStbd, 6, bridge::kStop, false}};
    for (const Step& s : steps) {
        b.TapTo(s.handle, s.position);
        EXPECT_EQ(b.t.modeID[Liner::kTurbine], s.turbine) << s.handle << " to " << s.position;
        EXPECT_EQ(b.LampOn(), s.lamp);
    }
}

TEST(LinerTelegraph, TheSwitchBringsTheTurbineInOnlyAtTheTopOrders) {
    LinerBench b;
    GameObject& lever = *b.t.handle[Liner::kTurbine];
    b.Tap(b.pan, "TurbineSwitch");  // off
    EXPECT_FALSE(b.t.turbineAuto);
    EXPECT_TRUE(test::SameDirection(test::Angle(lever), Liner::kSwitchOffAngle));
    // The handles are still coupled, so starboard goes to 5 as well; the same holds for the later
    // move to 8.
    b.TapTo(Liner::kPort, 5);
    b.Tap(b.pan, "TurbineSwitch");  // on, with the handles at 5
    EXPECT_TRUE(test::SameDirection(test::Angle(lever), Liner::kSwitchOnAngle));
    EXPECT_FALSE(b.LampOn());
    EXPECT_EQ(b.t.modeID[Liner::kTurbine], bridge::kStop);

    b.TapTo(Liner::kPort, 8);
    EXPECT_EQ(b.t.modeID[Liner::kTurbine], 8);
    b.Tap(b.pan, "TurbineSwitch");  // off again stops it at once
    EXPECT_FALSE(b.LampOn());
    EXPECT_EQ(b.t.modeID[Liner::kTurbine], bridge::kStop);
}

TEST(LinerTelegraph, CouplingCopiesThePortOrderToStarboard) {
    LinerBench b;
    b.Tap(b.pan, "LockObj");
    EXPECT_FALSE(b.t.lockLine->activeSelf());
    b.TapTo(Liner::kPort, 2);
    b.TapTo(Liner::kStbd, 6);
    b.Tap(b.pan, "LockObj");
    EXPECT_TRUE(b.t.lockLine->activeSelf());
    // Port is the one copied: starboard gives up its own 6 for port's 2, and its handle turns to
    // match.
    EXPECT_EQ(b.t.modeID[Liner::kStbd], 2);
    EXPECT_TRUE(test::SameDirection(test::Angle(*b.t.handle[Liner::kStbd]), bridge::HandleAngle(2)));
    // Coupling is more than a single copy: a tap on handle 1 takes both orders from 2 to 3.
    b.Tap(b.pan, "Ahead1");
    EXPECT_EQ(b.t.modeID[Liner::kPort], 3);
    EXPECT_EQ(b.t.modeID[Liner::kStbd], 3);
}

TEST(LinerTelegraph, SetUpForTheShipsShaftCount) {
    struct Case {
        int shafts;
        bool turbine, stbd, lock;
        int portDial;
    } cases[] = {{3, true, true, true, -1}, {2, false, true, true, -1}, {1, false, false, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shafts);
        LinerBench b;
        b.t.SetUpForShafts(c.shafts);
        EXPECT_EQ(b.t.turbineAuto, c.turbine);
        EXPECT_EQ(b.t.turbineSwitch->activeSelf(), c.turbine);
        EXPECT_EQ(b.t.stbdTelegraph->activeSelf(), c.stbd);
        EXPECT_EQ(b.t.lockObj->activeSelf(), c.lock);
        EXPECT_EQ(b.t.isLock, c.lock);
        EXPECT_EQ(b.t.r[0], c.portDial);
        // Whatever shows, the port handle still works on its own.
        b.TapTo(Liner::kPort, 8);
        // With three or two shafts the coupled handles both reach 8, but the turbine follows only
        // where turbineAuto is on. With one shaft the coupling is off, so starboard must stay at
        // stop.
        EXPECT_EQ(b.t.modeID[Liner::kTurbine], c.turbine ? 8 : bridge::kStop);
        if (!c.stbd) {
            EXPECT_EQ(b.t.modeID[Liner::kStbd], bridge::kStop);
            // activeInHierarchy also counts hidden parents, so this holds even if the line's own
            // flag is still on.
            EXPECT_FALSE(b.t.lockLine->activeInHierarchy());
        }
    }
}

TEST(LinerTelegraph, RevolutionsRampAtFivePerSecondAndStopOnZero) {
    LinerBench b;
    // As the stop entry is not zero, the exact zeros at the end must come from the settling step,
    // not from the table.
    b.t.rpmSet[bridge::kStop] = 0.8f;
    b.TapTo(Liner::kPort, 8);  // coupled: both engines, and the turbine on release
    b.Frames(FramesIn(2));
    for (int i = 0; i < Liner::kEntries; ++i) {
        // Two seconds at 5 per second give 10 revolutions, and so a pitch of about 0.1.
        EXPECT_NEAR(b.t.rpm[i], 10, 0.2f) << i;
        EXPECT_NEAR(b.t.engineAudio[i]->pitch, b.t.rpm[i] / 100, 1e-4f);
    }
    b.TapTo(Liner::kPort, 4);
    b.Ramp();
    EXPECT_EQ(b.t.rpm, (std::array<float, 3>{0, 0, 0}));
    for (int i = 0; i < Liner::kEntries; ++i) EXPECT_EQ(b.t.engineAudio[i]->pitch, 0);
}

TEST(LinerTelegraph, DialsTurnAtTheShaftsPaceInTheirOwnSenseAndTakeItsColour) {
    LinerBench b;
    // Written past the ramp, so the dials turn at a known, steady pace from the first frame.
    b.t.rpm = {30, 30, -50};
    b.Frames(FramesIn(0.5f));
    // Half a second at 30 rpm is a quarter turn; the port dial turns the other way.
    EXPECT_TRUE(test::SameDirection(test::Angle(b.t.propeller[0]->gameObject()), 90, 0.05f));
    // 270 is a quarter turn the negative way, -90 degrees.
    EXPECT_TRUE(test::SameDirection(test::Angle(b.t.propeller[1]->gameObject()), 270, 0.05f));
    // 50 rpm is 300 degrees a second, so 150 in half a second; astern revolutions on a dial of
    // negative sense come out positive.
    EXPECT_TRUE(test::SameDirection(test::Angle(b.t.propeller[2]->gameObject()), 150, 0.05f));
    test::ExpectColor(b.t.propeller[2]->color, {1, 0.4607843f, 0.0078431f, 1});
    b.t.rpm = {100, 0, 0};
    b.Frames(1);
    test::ExpectColor(b.t.propeller[0]->color, bridge::kAheadGreen);
    test::ExpectColor(b.t.propeller[1]->color, bridge::kDialYellow);
}

TEST(LinerTelegraph, FaultStopsTheShaftsAndLosesTheStrongestAsternOrders) {
    LinerBench b;
    b.TapTo(Liner::kPort, 8);
    b.Frames(FramesIn(3));
    // Both are copies taken beforehand, because the fault rewrites the table in place and the old
    // values are needed for comparison.
    const auto table = b.t.rpmSet;
    const auto orders = b.t.modeID;
    b.disp.telegraphFault.Raise();
    EXPECT_EQ(b.t.rpm, (std::array<float, 3>{0, 0, 0}));
    // The orders stay where the handles stood, unlike the one-lever telegraph, whose fault puts
    // the order back to stop.
    EXPECT_EQ(b.t.modeID, orders);
    for (int p = 0; p < bridge::kOrderCount; ++p) {
        // Entries 0 to 2, the strongest astern orders, become zero for good; 3 to 8 keep their
        // values.
        EXPECT_EQ(b.t.rpmSet[p], p < 3 ? 0.f : table[p]) << p;
    }
    for (int i = 0; i < Liner::kEntries; ++i) EXPECT_EQ(b.t.engineAudio[i]->pitch, 0);
}

}  // namespace
}  // namespace dm
