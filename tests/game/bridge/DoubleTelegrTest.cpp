/*
 * Drives the lever telegraph panels through their buttons and checks the orders, revolutions,
 * readouts and engine sound that follow. A button moves an entry of modeID, coupling spreads the
 * leading lever's order to the rest, and a changed order starts a ramp that brings rpm towards the
 * rpmSet entry for that position over many frames. PanBench builds one panel with an optional
 * director and ship index; tests either press its buttons or write orders directly, then run
 * frames. Positions go from 0, full astern, through 4, stop, to 8, full ahead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "game/bridge/BridgeScene.h"
#include "content/panels/BridgePanels.h"
#include "game/bridge/DoubleTelegr.h"
#include "game/level/GameDisp.h"
#include "game/state/GameManager.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace dm {
namespace {

using content::LeverPan;
using test::BridgeScene;
using test::FramesIn;

struct PanBench : BridgeScene {
    GameDisp* disp = nullptr;
    GameObject* panel = nullptr;
    DoubleTelegr* t = nullptr;

    // The game manager and the director are created before the panel is shown, so that both exist
    // by the time it starts up. A negative shipInd leaves the scene without a manager, and without
    // a director disp stays null.
    explicit PanBench(LeverPan pan, bool withDirector = true, int shipInd = -1) {
        if (shipInd >= 0) {
            auto& gm = world.CreateObject("GameManager").AddComponent<GameManager>();
            gm.shipInd = shipInd;
        }
        if (withDirector) disp = &world.CreateObject("GameDisp").AddComponent<GameDisp>();
        panel = &Show(content::BuildTelegraphPan(world, screen(), pan));
        t = panel->GetComponent<DoubleTelegr>();
    }
    DoubleTelegr& tel() { return *t; }
    GameObject& pan() { return *panel; }
    std::string Name(const char* what, int shaft) { return what + std::to_string(shaft); }

    // The button stays down until LetGo, so frames run in between count as holding it.
    void HoldAhead(int shaft) { Press(pan(), Name("Ahead", shaft)); }
    void HoldAstern(int shaft) { Press(pan(), Name("Astern", shaft)); }
    void LetGo(const char* what, int shaft) { Release(pan(), Name(what, shaft)); }
    // Writes the positions straight into modeID and then reports each change through ModeChange,
    // with no button press and no repeat. Levers beyond the end of the list keep their orders.
    void SetOrders(std::vector<int> modes) {
        for (int i = 0; i < static_cast<int>(modes.size()); ++i) {
            tel().modeID[i] = modes[i];
            tel().ModeChange(i);
        }
    }
    // The frame limit makes a ramp that never settles fail the check instead of hanging the test.
    // It allows 20000 / 60, or about 333 seconds of game time.
    void Ramp() {
        for (int i = 0; i < 20000 && tel().isRpmChanging; ++i) Frames(1);
        ASSERT_FALSE(tel().isRpmChanging);
        Frames(1);  // the ramp's last frame, in which it settles stopped shafts on zero
    }
};

// ----- stepping by the buttons

TEST(LeverTelegraph, HoldingAheadStepsAtOnceThenAfterAQuarterThenEveryTenth) {
    PanBench b(LeverPan::Single);
    b.HoldAhead(0);
    struct Mark {
        int frame;  // since the press, at 60 frames a second
        int position;
    } marks[] = {{0, 5},
                 {FramesIn(0.25f) - 1, 5}, {FramesIn(0.25f), 6},
                 {FramesIn(0.35f) - 1, 6}, {FramesIn(0.35f), 7},
                 {FramesIn(0.45f) - 1, 7}, {FramesIn(0.45f), 8},
                 {FramesIn(3.f), 8}};
    int frame = 0;
    for (const Mark& m : marks) {
        // The first mark runs zero frames, so it checks the step made by the press itself, from
        // stop at 4 to 5. Later marks come in pairs, one frame before a step is due and the frame
        // it is due, which catches a repeat that fires early as well as one that fires late. The
        // mark at three seconds shows that holding on at 8 changes nothing.
        b.Frames(m.frame - frame);
        frame = m.frame;
        EXPECT_EQ(b.tel().modeID[0], m.position) << "frame " << m.frame;
    }
    b.LetGo("Ahead", 0);
    EXPECT_FALSE(b.tel().isPressed);
}

TEST(LeverTelegraph, OrdersNeverLeaveTheScale) {
    struct Case {
        bool ahead;
        int end;
    } cases[] = {{true, bridge::kFullAhead}, {false, bridge::kFullAstern}};
    for (const Case& c : cases) {
        PanBench b(LeverPan::Double);
        c.ahead ? b.HoldAhead(1) : b.HoldAstern(1);
        for (int i = 0; i < FramesIn(2); ++i) {
            b.Frames(1);
            // Checked in every frame rather than at the end, so that an order which leaves the
            // scale for a moment and comes back is also caught.
            ASSERT_GE(b.tel().modeID[1], bridge::kFullAstern);
            ASSERT_LE(b.tel().modeID[1], bridge::kFullAhead);
        }
        EXPECT_EQ(b.tel().modeID[1], c.end);
        EXPECT_EQ(b.tel().modeID[0], bridge::kStop);  // the other lever stays put
    }
}

TEST(LeverTelegraph, ATapStepsOnce) {
    PanBench b(LeverPan::Single);
    b.Tap(b.pan(), "Astern0");
    // One second is well past the quarter-second delay, so a repeat that outlived the release
    // would have moved the lever below 3.
    b.Frames(FramesIn(1));
    EXPECT_EQ(b.tel().modeID[0], 3);
}

TEST(LeverTelegraph, PressingAgainBeforeTheRepeatDoesNotDoubleTheRate) {
    PanBench b(LeverPan::Single);
    b.Tap(b.pan(), "Ahead0");  // 5
    b.Frames(FramesIn(0.1f));
    // A repeat left over from the first press would fall due 0.25 s after it, which is 0.15 s
    // after this one. The lever still being at 6 one frame before this press's own quarter second
    // shows that the old repeat is gone.
    b.HoldAhead(0);  // 6 at once; the first press's repeat must not also step
    b.Frames(FramesIn(0.25f) - 1);
    EXPECT_EQ(b.tel().modeID[0], 6);
    b.Frames(1);
    EXPECT_EQ(b.tel().modeID[0], 7);
}

// ----- the four-screw liner rule (the historic pan)

TEST(LeverTelegraph, LinerWingShaftsOfferOnlyStopAndAheadExceptOnShipThirteen) {
    struct Case {
        int ship;
        int shaft;
        // An expected 4 means the astern button was refused and the shaft stayed at stop; 3 means
        // it took one step astern. Shafts 0 and 3 are the wings.
        int expected;
    } cases[] = {{0, 0, 4}, {0, 3, 4}, {0, 1, 3}, {0, 2, 3}, {13, 0, 3}, {13, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ship " << c.ship << " shaft " << c.shaft);
        PanBench b(LeverPan::Old, true, c.ship);
        b.Tap(b.pan(), "Lock");  // the historic pan opens coupled
        ASSERT_FALSE(b.tel().isLock);
        b.Tap(b.pan(), b.Name("Astern", c.shaft));
        EXPECT_EQ(b.tel().modeID[c.shaft], c.expected);
    }
}

TEST(LeverTelegraph, CoupledLinerMasterTakesEveryShaftAndTheWingsStopAtStop) {
    PanBench b(LeverPan::Old);
    ASSERT_TRUE(b.tel().isLock);
    // The orders are written without ModeChange, so the taps alone do the work. Two taps take the
    // master from 5 to 3; shaft 1 follows it whatever it held before, while wings 0 and 3 go no
    // further than 4.
    b.tel().modeID = {6, 6, 5, 7};  // the master (2) leads
    b.Tap(b.pan(), "Astern2");
    b.Tap(b.pan(), "Astern2");
    EXPECT_EQ(b.tel().modeID, (std::vector<int>{4, 3, 3, 4}));
}

// ----- coupling

TEST(LeverTelegraph, CouplingCopiesTheLeadingLever) {
    struct Case {
        LeverPan pan;
        std::vector<int> before;
        int lead;  // position every lever takes
    } cases[] = {
        {LeverPan::Three, {2, 5, 7}, 5},      // the centre lever
        {LeverPan::Double, {2, 6}, 6},        // the last lever
        {LeverPan::Four, {1, 2, 3, 6}, 6},    // the last lever
        {LeverPan::Old, {1, 2, 6, 7}, 6},     // the master lever, entry 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pan));
        PanBench b(c.pan);
        // The button toggles, and the historic pan starts coupled. Uncoupling first makes the tap
        // after SetOrders the one that couples, on every kind of pan.
        if (b.tel().isLock) b.Tap(b.pan(), "Lock");
        b.SetOrders(c.before);
        b.Tap(b.pan(), "Lock");
        EXPECT_TRUE(b.tel().isLock);
        EXPECT_TRUE(b.tel().lockLine->activeSelf());
        // The parentheses build a list of equal entries, so {2, 5, 7} led by 5 must become {5, 5,
        // 5}.
        EXPECT_EQ(b.tel().modeID, std::vector<int>(c.before.size(), c.lead));
        b.Tap(b.pan(), "Lock");
        EXPECT_FALSE(b.tel().lockLine->activeSelf());
    }
}

TEST(LeverTelegraph, CoupledLeversAllMoveFromOneButton) {
    PanBench b(LeverPan::Four);
    b.Tap(b.pan(), "Lock");
    b.Tap(b.pan(), "Ahead0");
    EXPECT_EQ(b.tel().modeID, (std::vector<int>{5, 5, 5, 5}));
    for (int i = 0; i < 4; ++i) {
        // Levers moved by the coupling must refresh their own readouts too, not just the one whose
        // button was tapped.
        EXPECT_EQ(b.Part<ui::Text>(b.pan(), b.Name("Order", i)).text, b.tel().telegraphText[5]);
    }
}

TEST(LeverTelegraph, HistoricPanHidesTheSecondaryLeversWhileCoupled) {
    PanBench b(LeverPan::Old);
    DoubleTelegr& t = b.tel();
    // Lever 3's position doubles as the place the master takes while coupled, so it is read here
    // once and compared with the master's position after each toggle.
    const Vec2 coupledPlace = t.oldTlg[3]->anchoredPosition;
    // It opens coupled: the master lever stands in the coupled place, the others hidden.
    EXPECT_EQ(t.oldTlg[2]->anchoredPosition, coupledPlace);
    EXPECT_NE(t.unlockPos, coupledPlace);
    for (int j : {0, 1, 3}) EXPECT_FALSE(t.oldTlg[j]->gameObject().activeSelf());

    b.Tap(b.pan(), "Lock");
    EXPECT_EQ(t.oldTlg[2]->anchoredPosition, t.unlockPos);
    for (int j : {0, 1, 3}) EXPECT_TRUE(t.oldTlg[j]->gameObject().activeSelf());

    b.Tap(b.pan(), "Lock");
    EXPECT_EQ(t.oldTlg[2]->anchoredPosition, coupledPlace);
    for (int j : {0, 1, 3}) EXPECT_FALSE(t.oldTlg[j]->gameObject().activeSelf());
}

TEST(LeverTelegraph, ShipThirteenShowsTheFullSidePlates) {
    for (int ship : {12, 13}) {
        PanBench b(LeverPan::Old, true, ship);
        for (auto& side : b.tel().oldTlgSides) {
            // Both directions are checked: ship 13 must have the full plate on each side, and ship
            // 12 must not have it on either.
            EXPECT_EQ(side->sprite == b.tel().telegFull, ship == 13) << ship;
        }
    }
}

// ----- revolutions

TEST(LeverTelegraph, RevolutionsRampAtTenPerSecondAndFollowTheFastestShaftInTheEngineSound) {
    PanBench b(LeverPan::Double);
    // rpmSet is indexed by lever position, so these are the targets for orders 8 and 2. Different
    // targets on either side of zero show that the shafts ramp independently, yet at one rate:
    // after two seconds both have moved 20.
    b.tel().rpmSet[8] = 100;
    b.tel().rpmSet[2] = -40;
    b.SetOrders({8, 2});
    b.Frames(FramesIn(2));
    // One frame at 10 per second changes the revolutions by 0.17, so a tolerance of 0.2 forgives
    // being a single frame out.
    EXPECT_NEAR(b.tel().rpm[0], 20, 0.2f);
    EXPECT_NEAR(b.tel().rpm[1], -20, 0.2f);
    EXPECT_NEAR(b.tel().absRpm[1], 20, 0.2f);
    EXPECT_NEAR(b.tel().dieselEngine->pitch, DoubleTelegr::kEnginePitchPerRpm * b.tel().rpm[0],
                1e-4f);
    b.Ramp();
    EXPECT_NEAR(b.tel().rpm[0], 100, DoubleTelegr::kRpmTolerance);
    EXPECT_NEAR(b.tel().rpm[1], -40, DoubleTelegr::kRpmTolerance);
}

TEST(LeverTelegraph, AtStopTheRampEndsOnExactlyZero) {
    PanBench b(LeverPan::Single);
    b.tel().rpmSet[bridge::kStop] = 0.6f;  // a table that is not quite zero at stop
    b.SetOrders({6});
    b.Ramp();
    b.SetOrders({4});
    b.Frames(1);
    // The stop order alone must not zero the shaft; it still has to run down. The ramp by itself
    // would end near the table's 0.6, so the exact zero checked afterwards has to come from the
    // settling frame that Ramp runs last.
    EXPECT_NE(b.tel().rpm[0], 0);
    b.Ramp();
    EXPECT_EQ(b.tel().rpm[0], 0);
}

TEST(LeverTelegraph, AnOrderInTheFrameARampSettlesStillRampsAtTheNormalRate) {
    PanBench b(LeverPan::Single);
    b.SetOrders({5});
    // Ramp is not used here because it also runs the settling frame, and this test needs that
    // frame still pending when the next order arrives.
    for (int i = 0; i < 2000 && b.tel().isRpmChanging; ++i) b.Frames(1);
    ASSERT_FALSE(b.tel().isRpmChanging);
    b.SetOrders({8});  // while the settled ramp waits out its last frame
    const float from = b.tel().rpm[0];
    b.Frames(FramesIn(1));
    // Had the old ramp gone on beside a new one, their steps would add up and the gain in one
    // second would be about twice kRpmRate.
    EXPECT_NEAR(b.tel().rpm[0] - from, DoubleTelegr::kRpmRate, 0.2f);
}

// ----- the readouts

TEST(LeverTelegraph, OrderReadoutSizeColourAndName) {
    const Color grey = bridge::kStopGrey, red = bridge::kAsternRed, green = bridge::kAheadGreen;
    struct Case {
        int position;
        int fontSize;
        Color color;
    } cases[] = {{0, 28, red},  {1, 28, red},   {2, 28, red},   {3, 22, red},  {4, 28, grey},
                 {5, 22, green}, {6, 28, green}, {7, 28, green}, {8, 28, green}};
    PanBench b(LeverPan::Single);
    auto& text = b.Part<ui::Text>(b.pan(), "Order0");
    auto& frame = b.Part<ui::Image>(b.pan(), "Border0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        b.SetOrders({c.position});
        EXPECT_EQ(text.fontSize, c.fontSize);
        EXPECT_EQ(text.color, c.color);
        EXPECT_EQ(frame.color, c.color);
        EXPECT_EQ(text.text, b.tel().telegraphText[c.position]);
    }
}

TEST(LeverTelegraph, HistoricHandlesLeanThirtyDegreesAStep) {
    PanBench b(LeverPan::Old);
    b.Tap(b.pan(), "Lock");
    struct Case {
        int position;
        float angle;  // read back in [0, 360): ahead leans clockwise
    } cases[] = {{8, 240}, {5, 330}, {4, 0}, {3, 30}, {0, 120}};
    for (const Case& c : cases) {
        // The list ends at lever 1, the one being read; lever 0 is held at stop.
        b.SetOrders({4, c.position});
        EXPECT_TRUE(test::SameDirection(test::Angle(*b.tel().handle[1]), c.angle)) << c.position;
    }
}

TEST(LeverTelegraph, HistoricDialsTurnWithTheShaftAndTakeItsColour) {
    PanBench b(LeverPan::Old);
    DoubleTelegr& t = b.tel();
    t.rpm = {20, 100, -50, 0};  // no order changed: no ramp runs, the shafts keep turning
    b.Frames(FramesIn(0.5f));
    // 20 rpm for half a second is a sixth of a turn; entry 0 turns the other way.
    EXPECT_TRUE(test::SameDirection(test::Angle(t.tlgProp[0]->gameObject()), 60, 0.05f));
    // Fifty astern for half a second is 5/12 of a turn, or 150 degrees.
    EXPECT_TRUE(test::SameDirection(test::Angle(t.tlgProp[2]->gameObject()), 150, 0.05f));
    // Entries 1 and 3 check the named colours at 100 ahead and at rest; the literal values check
    // the shades in between, at 20 ahead and 50 astern.
    test::ExpectColor(t.tlgProp[0]->color, {0.8f, 0.9372549f, 0.0125490f, 1});
    test::ExpectColor(t.tlgProp[1]->color, bridge::kAheadGreen);
    test::ExpectColor(t.tlgProp[2]->color, {1, 0.4607843f, 0.0078431f, 1});
    test::ExpectColor(t.tlgProp[3]->color, bridge::kDialYellow);
}

// ----- level failure

TEST(LeverTelegraph, FaultStopsEveryLeverAtOnceAndLeavesTheReadouts) {
    PanBench b(LeverPan::Four);
    b.SetOrders({8, 7, 1, 0});
    b.Frames(FramesIn(3));
    std::vector<std::string> shown;
    // The readouts are copied while the orders still stand, because after the fault modeID says 4
    // everywhere and could no longer tell what the texts ought to show.
    for (int i = 0; i < 4; ++i) shown.push_back(b.Part<ui::Text>(b.pan(), b.Name("Order", i)).text);

    // No frame runs between the fault and the checks, so the levers, revolutions and engine pitch
    // must all be reset inside the call itself.
    b.disp->telegraphFault.Raise();
    EXPECT_EQ(b.tel().modeID, (std::vector<int>{4, 4, 4, 4}));
    EXPECT_EQ(b.tel().rpm, (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(b.tel().dieselEngine->pitch, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.Part<ui::Text>(b.pan(), b.Name("Order", i)).text, shown[i]);
    }
    // Three seconds were not enough to be sure every ramp had ended, so a further second shows
    // that no ramp carries on and lifts the revolutions off zero again.
    b.Frames(FramesIn(1));
    EXPECT_EQ(b.tel().rpm, (std::vector<float>{0, 0, 0, 0}));
}

TEST(LeverTelegraph, WorksInASceneWithoutADirector) {
    // With no director there is no fault event to listen to. The telegraph must still take orders
    // and ramp, and must not log anything about it.
    PanBench b(LeverPan::Double, false);
    b.Tap(b.pan(), "Ahead1");
    b.Frames(FramesIn(1));
    EXPECT_EQ(b.tel().modeID[1], 5);
    EXPECT_GT(b.tel().rpm[1], 0);
    EXPECT_TRUE(b.world.logLines().empty());
}

}  // namespace
}  // namespace dm
