// The sandbox chart as a player works it with the mouse: blocks dragged out and snapped to the
// grid, the player's ship kept off the target, ships placed and turned STATIC or MOVED, the
// area check, and pan and zoom.

#include <gtest/gtest.h>

#include "SandboxFixture.h"
#include "game/sandbox/HandlerSandbox.h"
#include "physics2d/Collider2D.h"
#include "ui/Canvas.h"

namespace dm::app {
namespace {

// Drives the sandbox editor with synthetic pointer and key input, then reads the result from
// SandMgr, its block and ship handlers and the camera. Apart from the rounding test, which calls
// SnapToGrid directly, each test opens its own Sandbox. Positions are given in chart units and
// turned into window pixels through the current camera, so a pixel worked out before a pan or zoom
// is out of date afterwards. Input is followed by at least one frame before its effect is checked.
// Placed blocks and the player's ship follow a drag only after Lock is tapped, while new items can
// be dragged out either way.
TEST(SandboxEditor, TheGridRoundsToTensWithHalvesToTheEvenTen) {
    struct Case {
        Vec2 in, out;
    } cases[] = {
        {{5, 15}, {0, 20}},       {{25, 35}, {20, 40}},       {{-5, -15}, {0, -20}},
        {{4.9f, 14.9f}, {0, 10}}, {{-304, 117}, {-300, 120}},
    };
    // Halves show the rule: 5 is 0.5 tens and goes to 0, 15 is 1.5 and goes to 20, 25 is 2.5 and
    // goes back to 20. Rounding halves away from zero would give 10, 20 and 30.
    for (const Case& c : cases) {
        EXPECT_EQ(SnapToGrid(c.in), c.out) << c.in.x << ", " << c.in.y;
    }
}

TEST(SandboxEditor, ANewBlockIsSnappedAndKeptOutOfTheSquareRoundTheTarget) {
    struct Case {
        Vec2 released, lands;
    } cases[] = {
        {{40, -20}, {150, 0}},  {{-40, 20}, {-150, 0}},     {{0, 20}, {-150, 0}},
        {{40, 200}, {40, 200}}, {{-303, 117}, {-300, 120}},
    };
    // A new Sandbox for each case keeps the block count at one and stops an earlier block from
    // affecting where the next one lands.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.released.x << ", " << c.released.y);
        Sandbox s(InSandbox());
        s.AddAt(c.released);
        ASSERT_EQ(s.mgr().blockHandlers.size(), 1u);
        BlockHandler& block = *s.mgr().blockHandlers[0];
        // Inside the square the block goes to 150 on the side it was released on, with y set to 0,
        // so (40, -20) lands on (150, 0). An x of exactly 0 goes left. At (40, 200) it is already
        // outside and stays.
        EXPECT_NEAR(s.At(block).x, c.lands.x, 0.01f);
        EXPECT_NEAR(s.At(block).y, c.lands.y, 0.01f);
        EXPECT_EQ(s.mgr().activeBlockHandler.get(), &block);
        EXPECT_FALSE(block.TouchesTarget());
    }
}

TEST(SandboxEditor, AFullChartTakesNoMoreBlocksAndSaysSo) {
    Sandbox s(InSandbox());
    // Kept below the target, clear of the square round it and of each other.
    for (std::size_t i = 0; i < SaveSand::kMaxBlocks; ++i) {
        // Fills rows of twenty, 100 units apart: i = 21 gives column 1 of row 1, which is (-900,
        // -500). The spacing matters, since a block moved by the square or refused for another
        // reason would spoil the count.
        s.AddAt({-1000.f + 100.f * static_cast<float>(i % 20), -400.f - 100.f * static_cast<float>(i / 20)});
    }
    ASSERT_EQ(s.mgr().blockHandlers.size(), SaveSand::kMaxBlocks);
    // This spot is empty and far from the target, so only the limit on blocks can refuse it.
    s.AddAt({500, 500});
    EXPECT_EQ(s.mgr().blockHandlers.size(), SaveSand::kMaxBlocks);
    EXPECT_EQ(s.Warning(), SandMgr::noFreeBlock);
}

TEST(SandboxEditor, ThePlayersShipMovesOnlyOutsideTheSquareRoundTheTarget) {
    Sandbox s(InSandbox());
    SandShip& own = *s.mgr().sandShip;
    ASSERT_NEAR(s.At(own).x, SandMgr::kNewShipX, 0.01f);
    s.Tap("Lock");
    ASSERT_TRUE(s.mgr().isLock);
    // Twelve steps of about 29 units in x: the first reaches about -171, the second about -142,
    // already inside the square. The later steps are refused too, as the drag ends at (150, 150).
    s.Drag({-200, 0}, {150, 150});  // refused: it stays where the drag left the square
    EXPECT_LT(s.At(own).x, -150);
    // Starts from the ship's actual position, since the refused drag left it somewhere other than
    // its start. The path crosses the square, so refused steps must not end the drag: the ship has
    // to take the last point, beyond the far edge.
    s.Drag(s.At(own), {160, 0});
    EXPECT_NEAR(s.At(own).x, 160, 0.01f);
    EXPECT_NEAR(s.At(own).y, 0, 0.01f);
    EXPECT_NEAR(own.transform().position().z, SandMgr::kChartZ, 0.01f);
    EXPECT_TRUE(s.mgr().shipActive);
}

TEST(SandboxEditor, UnlockedDragsPanTheChartAndLockedOnesMoveItsItems) {
    Sandbox s(InSandbox());
    s.AddAt({300, 0});
    BlockHandler& block = *s.mgr().blockHandlers[0];
    const Vec3 eye = s.camera().transform().position();
    s.Drag({300, 0}, {400, 100});
    EXPECT_NEAR(s.At(block).x, 300, 0.01f) << "unlocked, the chart moves under the block";
    // The chart follows the pointer, so the camera moves the opposite way: 100 to the right on the
    // chart takes 100 off the camera's x.
    EXPECT_NEAR(s.camera().transform().position().x, eye.x - 100, 2);
    EXPECT_NEAR(s.camera().transform().position().y, eye.y - 100, 2);
    s.Tap("Lock");
    EXPECT_EQ(s.mgr().lockText->text, "UNLOCK CHART");
    // The same chart points as before, but other pixels: Drag converts them again through the
    // panned camera, so the press still falls on the block.
    s.Drag({300, 0}, {400, 100});
    EXPECT_NEAR(s.At(block).x, 400, 0.01f);
    EXPECT_NEAR(s.At(block).y, 100, 0.01f);
    EXPECT_FALSE(s.mgr().isPressed);
}

TEST(SandboxEditor, ATapChoosesAShipLockedOrNotAndABlockOnlyWhenLocked) {
    const char* chart = R"({"blocks":[300,300,10,10,0],"ships":[-300,300,0,4,1]})";
    Sandbox s(InSandbox(chart));
    // Press and release at one pixel with a frame between, so the editor sees a click and no drag.
    // The pixel is taken once, before the press.
    const auto tap = [&s](Vec2 chart) {
        const Vec2 at = s.Window(chart);
        Input::Of(s.world)->PointerDown(Input::kMousePointer, at);
        s.Frames(1);
        Input::Of(s.world)->PointerUp(Input::kMousePointer, at);
        s.Frames(2);
    };
    tap({-300, 300});
    EXPECT_EQ(s.mgr().activeShipHandler.get(), s.mgr().shipHandlers[0].get());
    tap({SandMgr::kNewShipX, 0});
    EXPECT_TRUE(s.mgr().shipActive);
    // Still unlocked here, so the block must ignore a tap that would have chosen a ship.
    tap({300, 300});
    EXPECT_EQ(s.mgr().activeBlockHandler.get(), nullptr);
    s.Tap("Lock");
    tap({300, 300});
    EXPECT_EQ(s.mgr().activeBlockHandler.get(), s.mgr().blockHandlers[0].get());
    // Choosing the block also drops the player's ship as the chosen item; otherwise the edit
    // buttons would have two things to act on.
    EXPECT_FALSE(s.mgr().shipActive);
}

TEST(SandboxEditor, HeldButtonsResizeWithinTheirBoundsAndTurnWhatIsChosen) {
    Sandbox s(InSandbox());
    s.AddAt({300, 0});
    BlockHandler& block = *s.mgr().blockHandlers[0];
    // Held long enough to run down to the lower bound, where further repeats must leave the width
    // alone.
    s.HoldButton("WidthLess", 1);
    EXPECT_FLOAT_EQ(block.size().x, BlockHandler::kMinSize);
    block.transform().SetPosition({0, 90000, SandMgr::kChartZ});  // room to grow, far off
    // Starting just under the upper bound keeps the hold short; the repeats then have to stop at
    // the bound itself.
    block.SetSize({999.9f, 1});
    s.HoldButton("WidthMore", 0.5f);
    EXPECT_FLOAT_EQ(block.size().x, BlockHandler::kMaxSize);
    s.HoldButton("HeightMore", 0.1f);  // one step before the repeat begins
    // One height step is 0.2, from 1 to 1.2. A longer hold would add repeats and make the exact
    // value depend on the frame count.
    EXPECT_NEAR(block.size().y, 1.2f, 1e-4f);
    s.HoldButton("TurnRight", 0.1f);
    // Angles wrap into 0 to 360, so one degree clockwise from 0 reads as 359.
    EXPECT_NEAR(block.transform().eulerAngles().z, 359, 0.01f) << "one degree clockwise";
    EXPECT_FALSE(s.mgr().isPressed);
}

TEST(SandboxEditor, ABlockNeverStaysOverTheTarget) {
    Sandbox s(InSandbox());
    s.AddAt({200, 0});
    BlockHandler& block = *s.mgr().blockHandlers[0];
    s.Tap("Lock");
    // Moves 15 units a step and is let go at 20, over the target, so the block must return to an
    // earlier position instead of staying where it was released.
    s.Drag({200, 0}, {20, 0});
    EXPECT_GT(s.At(block).x, 100) << "back where it last stood clear of the target";
    EXPECT_FALSE(block.TouchesTarget());
    s.HoldButton("WidthMore", 3);  // it grows toward the target, and stops short of it
    EXPECT_FALSE(block.TouchesTarget());
    EXPECT_LT(block.size().x, 3);
}

TEST(SandboxEditor, WithNothingChosenTheEditButtonsDoNothingAndHoldNothing) {
    Sandbox s(InSandbox());
    for (const char* name :
         {"WidthLess", "WidthMore", "HeightLess", "HeightMore", "TurnLeft", "TurnRight"}) {
        s.HoldButton(name, 0.5f);
        // A press with nothing chosen must not leave isPressed set, or the editor would go on as
        // if a button were still held.
        EXPECT_FALSE(s.mgr().isPressed) << name;
    }
    s.Tap("Delete");
    EXPECT_TRUE(s.mgr().blockHandlers.empty());
}

TEST(SandboxEditor, PlacedShipsAreStaticUntilToldAndTheLastDeletedHidesTheToggle) {
    Sandbox s(InSandbox());
    s.Tap("ItemSelect");
    s.Tap("ItemSelect");  // the second ship of the catalog
    // Entry 0 of the item selector is the block, so ship n of the catalog sits at n + 1: itemInd 2
    // goes with shipType[1] and shipInd 1.
    EXPECT_EQ(s.mgr().itemInd, 2);
    EXPECT_EQ(s.mgr().shipText->text, s.mgr().shipType[1]);
    s.AddAt({300, 300});
    ASSERT_EQ(s.mgr().shipHandlers.size(), 1u);
    ShipHandler& ship = *s.mgr().shipHandlers[0];
    EXPECT_EQ(ship.shipInd, 1);
    EXPECT_TRUE(ship.isStatic);
    ASSERT_TRUE(s.Shown("Static"));
    EXPECT_EQ(s.mgr().staticText->text, "STATIC");
    s.Tap("Static");
    EXPECT_FALSE(ship.isStatic);
    EXPECT_EQ(s.mgr().staticText->text, "MOVED");
    EXPECT_FALSE(s.mgr().isPressed);
    s.AddAt({-300, 300});
    EXPECT_FALSE(s.mgr().shipHandlers[1]->isStatic) << "the next ship takes the last choice";
    // The ship added last is the chosen one, so this removes the second and leaves the reference
    // to the first usable.
    s.Tap("Delete");
    EXPECT_EQ(s.mgr().activeShipHandler.get(), &ship) << "the one before is chosen";
    // This removes the ship that the local reference names, so from here on only the manager is
    // asked.
    s.Tap("Delete");
    EXPECT_TRUE(s.mgr().shipHandlers.empty());
    EXPECT_EQ(s.mgr().activeShipHandler.get(), nullptr);
    EXPECT_FALSE(s.Shown("Static"));
}

TEST(SandboxEditor, TheAreaCheckReportsTheFirstShipInContactAndMovesTheCameraToIt) {
    // A block with a moored ship on it, then a sailing ship whose water also reaches it.
    const char* chart = R"({"fileName":"SaveTmp","blocks":[400,0,20,20,0],)"
                        R"("ships":[400,100,0,4,1,400,-200,0,4,0],)"
                        R"("shipValues":{"x":-300,"y":0,"z":0},"targetEuler":0})";
    Sandbox s(InSandbox(chart));
    ASSERT_EQ(s.mgr().shipHandlers.size(), 2u);
    // IsClear does more than answer: it lights the ship's fill, moves the camera and raises the
    // warning. The checks below read what this single call left behind, so another call must not
    // come between.
    EXPECT_FALSE(s.mgr().IsClear());
    ShipHandler& first = *s.mgr().shipHandlers[0];
    EXPECT_TRUE(first.shipFill->activeSelf());
    // The second ship touches the block as well, but the check stops at the first in list order,
    // so its water stays unlit.
    EXPECT_FALSE(s.mgr().shipHandlers[1]->circleFill->activeSelf());
    EXPECT_NEAR(s.camera().transform().position().x, 400, 0.01f);
    EXPECT_NEAR(s.camera().transform().position().y, 100, 0.01f);
    EXPECT_NEAR(s.camera().transform().position().z, SandMgr::kCameraZ, 0.01f);
    EXPECT_EQ(s.Warning(), "ERROR!\nShip Area Not Clear");
    // The warning clears itself after about three seconds of game time.
    s.GameSeconds(3.1f);
    EXPECT_EQ(s.Warning(), "");

    // Play is refused, and the working copy is written all the same.
    s.store->DeleteKey(keys::kTmp);
    s.Tap("Play");
    s.Frames(3);
    EXPECT_EQ(s.world.activeScene(), content::kSandboxScene);
    EXPECT_FALSE(s.Tmp().empty());
}

TEST(SandboxEditor, ThePlayersOwnCollidersNeverFailItsCheck) {
    Sandbox s(InSandbox());
    EXPECT_TRUE(s.mgr().IsClear());
    // Set directly on the transform, past the drag rules; (160, 0) lies just outside the square,
    // and the block at 260 is then 100 units away.
    s.mgr().sandShip->transform().SetPosition({160, 0, SandMgr::kChartZ});
    s.AddAt({260, 0});  // a block across the ship's clear water
    EXPECT_FALSE(s.mgr().IsClear());
}

TEST(SandboxEditor, APlacedShipNeverMeetsItsOwnHullOrWater) {
    // One ship is moored and one sails, 800 units apart, so a failed check could only come from a
    // ship meeting its own colliders.
    const char* chart = R"({"ships":[400,400,0,4,1,-400,400,30,4,0]})";
    Sandbox s(InSandbox(chart));
    ASSERT_EQ(s.mgr().shipHandlers.size(), 2u);
    EXPECT_TRUE(s.mgr().IsClear());
    // Choosing a ship must not change the answer either.
    s.mgr().SelectShip(*s.mgr().shipHandlers[0], true);
    EXPECT_TRUE(s.mgr().IsClear());
}

TEST(SandboxEditor, AWindowWithNoHeightNeitherPansNorPlacesByDividingByIt) {
    Sandbox s(InSandbox());
    ui::Canvas::SetScreenSize(s.world, {1280, 0});  // a window folded away
    const Vec3 eye = s.camera().transform().position();
    s.world.FindObjectOfType<HandlerSandbox>()->Pan({50, 50}, 0);
    // Exact equality is meant: a division by the zero height would give infinity or NaN, and NaN
    // compares unequal even to itself.
    EXPECT_EQ(s.camera().transform().position(), eye);
    // With no height to scale by, the point falls back to the camera's own centre.
    const Vec2 at = s.mgr().ScreenToChart({100, 100});
    EXPECT_EQ(at, Vec2(eye.x, eye.y));
}

TEST(SandboxEditor, PinchWheelAndKeysZoomWithinTheRange) {
    Sandbox s(InSandbox());
    Camera& cam = s.camera();
    Input& in = *Input::Of(s.world);
    cam.orthographicSize = 400;
    in.PointerDown(1, {540, 360});
    in.PointerDown(2, {740, 360});
    // Lets the editor see the fingers 200 pixels apart before they move. Going to 400 pixels
    // doubles the spacing and halves the size, from 400 to 200.
    s.Frames(1);
    in.PointerMove(1, {440, 360});
    in.PointerMove(2, {840, 360});
    s.Frames(1);
    EXPECT_NEAR(cam.orthographicSize, 200, 0.5f);
    in.PointerMove(1, {640, 360});
    in.PointerMove(2, {640, 360});  // both on one point: no scale, and no fault
    s.Frames(1);
    EXPECT_NEAR(cam.orthographicSize, 200, 0.5f);
    in.PointerUp(1, {640, 360});
    in.PointerUp(2, {640, 360});
    s.Frames(1);
    // Far more notches than are needed, so the size has to stop at the lower bound; holding S then
    // runs it up to the other end.
    for (int i = 0; i < 200; ++i) {
        in.Scroll(-1);
        s.Frames(1);
    }
    EXPECT_FLOAT_EQ(cam.orthographicSize, HandlerSandbox::kMinSize);
    in.Press(Key::S);
    s.GameSeconds(20);
    in.Release(Key::S);
    EXPECT_FLOAT_EQ(cam.orthographicSize, HandlerSandbox::kMaxSize);
}

TEST(SandboxEditor, TheHeadingButtonsTurnTheShipAndTheDialShowsItsHeading) {
    Sandbox s(InSandbox());
    Transform& own = s.mgr().sandShip->transform();
    s.HoldButton("HeadingRight", 0.1f);
    EXPECT_NEAR(own.eulerAngles().z, 359, 0.01f) << "one degree clockwise";
    s.HoldButton("HeadingLeft", 0.5f);  // one, then one a frame after the delay
    // The first step only brings 359 back to 0, so a heading above 5 proves that the repeat ran.
    // The range is wide because the number of repeats depends on the frames in the hold.
    EXPECT_GT(own.eulerAngles().z, 5);
    EXPECT_LT(own.eulerAngles().z, 40);
    // The turn buttons act on the chosen item, so the ship has to be clicked first; the heading
    // buttons above worked without that.
    s.mgr().sandShip->OnShipClick();
    s.Frames(2);
    s.HoldButton("TurnRight", 0.1f);  // the turn buttons turn it too, once chosen
    s.Frames(1);
    EXPECT_NEAR(s.mgr().shipButtonBase->transform().localEulerAngles().z, own.eulerAngles().z,
                0.01f);
    EXPECT_FALSE(s.mgr().isPressed);
}

TEST(SandboxEditor, TheBerthingSideIsStoredAndComesBackOnTheNextVisit) {
    Sandbox s(InSandbox());
    ASSERT_TRUE(s.Shown("SideStbd"));
    EXPECT_TRUE(s.Shown("StbdMark"));
    s.Tap("SideStbd");
    EXPECT_TRUE(GameManager::instance()->isSandPort);
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(s.store->GetInt(keys::kSandSide, -1), 1);
    EXPECT_TRUE(s.Shown("SidePort"));
    EXPECT_TRUE(s.Shown("PortMark"));
    EXPECT_FALSE(s.Shown("StbdMark"));
    // With the flag cleared in memory, only the stored value can bring it back when the scene
    // loads.
    GameManager::instance()->isSandPort = false;  // as a new run of the program starts
    s.world.LoadScene(content::kSandboxScene);
    s.Frames(2);
    EXPECT_TRUE(GameManager::instance()->isSandPort);
    EXPECT_TRUE(s.Shown("PortMark"));
}

TEST(SandboxEditor, AFingerPansTheChartAndDragsOutANewBlock) {
    Sandbox s(InSandbox());
    Input& in = *Input::Of(s.world);
    const Vec3 eye = s.camera().transform().position();
    // Both pixels are fixed before the press, because the camera moves while the finger drags.
    const Vec2 from = s.Window({300, 0}), to = s.Window({400, 0});
    in.PointerDown(1, from);
    s.Frames(1);
    for (int i = 1; i <= 10; ++i) {
        in.PointerMove(1, glm::mix(from, to, i / 10.f));
        s.Frames(1);
    }
    in.PointerUp(1, to);
    s.Frames(1);
    EXPECT_NEAR(s.camera().transform().position().x, eye.x - 100, 2);

    // Worked out after the pan, so that the pixel matches the camera's new place.
    const Vec2 add = s.WidgetWindow("Add"), out = s.Window({-400, 300});
    in.PointerDown(1, add);
    s.Frames(1);
    for (int i = 1; i <= 20; ++i) {
        in.PointerMove(1, glm::mix(add, out, i / 20.f));
        s.Frames(1);
    }
    in.PointerUp(1, out);
    s.Frames(2);
    ASSERT_EQ(s.mgr().blockHandlers.size(), 1u);
    EXPECT_NEAR(s.At(*s.mgr().blockHandlers[0]).x, -400, 0.01f);
    EXPECT_NEAR(s.At(*s.mgr().blockHandlers[0]).y, 300, 0.01f);
}

TEST(SandboxEditor, TheTargetTurnsInQuarterTurnsAndItsPictureKeepsItsWayUp) {
    Sandbox s(InSandbox());
    s.Tap("Options");
    s.Tap("TargetTurn");
    // One tap turns it by minus 90 degrees, read as 270; the picture is turned back by the same
    // amount and stays at 0.
    EXPECT_NEAR(s.mgr().targetAssy->transform().eulerAngles().z, 270, 0.01f);
    EXPECT_NEAR(s.mgr().spriteAssy->transform().eulerAngles().z, 0, 0.01f);
    s.Tap("File");
    EXPECT_FALSE(s.Shown("Options"));
    EXPECT_FALSE(s.Shown("TargetTurn"));
}

}  // namespace
}  // namespace dm::app
