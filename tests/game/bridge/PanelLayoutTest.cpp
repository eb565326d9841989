/*
 * Checks where the bridge panels stand on the screen and which of them start out visible. The
 * kConsoles table pairs each console with the helm position used beside it; BuildConsole turns a
 * row into a panel, and the tests activate it, move the helm and compare screen bounds. One test
 * repeats this for the tug controls on several screen sizes. Panels have to be activated and moved
 * before they are measured, since most are built hidden and the helm starts at its home position.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/bridge/BridgeScene.h"
#include "content/TugHud.h"
#include "content/panels/BridgePanels.h"
#include "game/level/GameDisp.h"
#include "ui/Canvas.h"
#include "game/bridge/Azipod.h"
#include "game/bridge/DoubleTelegr.h"
#include "game/bridge/Rudder.h"
#include "game/bridge/TitanicTelegraph.h"
#include "ui/Rect.h"

namespace dm {
namespace {

using content::LeverPan;

// The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at x =
// 100 is clear of one starting at 100.
bool Overlap(const ui::Box& a, const ui::Box& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// Tests against a 1280 by 720 screen. A test that changes the screen size needs its own bounds
// check.
bool OnScreen(const ui::Box& b) {
    return b.min.x >= 0 && b.min.y >= 0 && b.max().x <= 1280 && b.max().y <= 720;
}

// Every console the ship's set-up may show, with where it puts the helm beside it.
enum class Console { Lever, Liner, Pods };
// helmAt is an anchored position, an offset from the bottom centre of the screen. The pan field is
// read for Lever rows alone; the Liner and Pods rows fill it with Single, which has no effect on
// them.
struct ConsoleCase {
    const char* name;
    Console kind;
    LeverPan pan;
    Vec2 helmAt;
};
const ConsoleCase kConsoles[] = {
    {"single", Console::Lever, LeverPan::Single, content::kRudderPanHome},
    {"double", Console::Lever, LeverPan::Double, content::kRudderPanHome},
    {"three", Console::Lever, LeverPan::Three, {140, 20}},
    {"four", Console::Lever, LeverPan::Four, {-280, 20}},
    {"historic", Console::Lever, LeverPan::Old, {140, 20}},
    {"liner", Console::Liner, LeverPan::Single, {175, 20}},
    {"pods", Console::Pods, LeverPan::Single, content::kRudderPanHome},
};

// Pods leaves the switch and is built by the final return, so every path out of the function
// yields a panel. The panel comes back as its builder left it, and callers activate it themselves.
GameObject& BuildConsole(test::BridgeScene& s, const ConsoleCase& c) {
    switch (c.kind) {
        case Console::Lever: return content::BuildTelegraphPan(s.world, s.screen(), c.pan);
        case Console::Liner: return content::BuildTitanicTelegraphPan(s.world, s.screen());
        case Console::Pods: break;
    }
    return content::BuildAzipodPan(s.world, s.screen(), false);
}

// Every console sits on the bottom edge, pivot and anchors at the bottom centre, so the
// positions the ship's set-up gives are offsets from the middle of the screen's lower edge.
void ExpectConsole(const ui::Rect& root) {
    EXPECT_EQ(root.anchorMin, Vec2(0.5f, 0));
    EXPECT_EQ(root.anchorMax, Vec2(0.5f, 0));
    EXPECT_EQ(root.pivot, Vec2(0.5f, 0));
    EXPECT_TRUE(OnScreen(root.ScreenBounds()));
    // The top edge has to stay below 720 / 3 = 240, the lower third of the screen.
    EXPECT_LT(root.ScreenBounds().max().y, 720 / 3.f);  // a console, not a window
}

TEST(BridgePanels, TheHelmStandsReadyAndTheOtherConsolesWaitForTheShip) {
    test::BridgeScene s;
    GameObject& helm = content::BuildRudderPanel(s.world, s.screen());
    EXPECT_TRUE(helm.activeSelf());
    EXPECT_NE(helm.GetComponent<Rudder>(), nullptr);
    EXPECT_EQ(helm.GetComponent<ui::Rect>()->anchoredPosition, content::kRudderPanHome);

    const auto pans = content::BuildTelegraphPans(s.world, s.screen());
    ASSERT_EQ(pans.size(), static_cast<std::size_t>(content::kLeverPanCount));
    // Indexed by LeverPan value, like the list of pans. The last two both have four shafts, so
    // isOld is what tells the historic pan from the ordinary four-lever one.
    const int shafts[] = {1, 2, 3, 4, 4};
    for (int i = 0; i < content::kLeverPanCount; ++i) {
        // Stops the test on an empty entry, which the next lines would otherwise dereference.
        ASSERT_TRUE(pans[i]);
        EXPECT_FALSE(pans[i]->activeSelf()) << i;
        const DoubleTelegr* t = pans[i]->GetComponent<DoubleTelegr>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->propNum, shafts[i]);
        EXPECT_EQ(t->isOld, i == static_cast<int>(LeverPan::Old));
    }
    EXPECT_FALSE(content::BuildTitanicTelegraphPan(s.world, s.screen()).activeSelf());
    for (bool push : {true, false}) {
        GameObject& pods = content::BuildAzipodPan(s.world, s.screen(), push);
        EXPECT_FALSE(pods.activeSelf());
        EXPECT_EQ(pods.GetComponent<Azipod>()->pushAzipod, push);
    }
}

TEST(BridgePanels, EachPanClearsTheHelmWhereTheShipPutsIt) {
    for (const ConsoleCase& c : kConsoles) {
        if (c.kind == Console::Pods) continue;  // the pods steer without the helm
        SCOPED_TRACE(c.name);
        test::BridgeScene s;
        auto& helm = *content::BuildRudderPanel(s.world, s.screen()).GetComponent<ui::Rect>();
        GameObject& pan = BuildConsole(s, c);
        pan.SetActive(true);
        // The helm is moved from its home to the place listed for this console before anything is
        // measured. Both panels are then held to the same console rules, so a listed position that
        // pushed the helm off the screen or too high would fail here as well.
        helm.anchoredPosition = c.helmAt;
        const auto& root = *pan.GetComponent<ui::Rect>();
        ExpectConsole(root);
        ExpectConsole(helm);
        EXPECT_FALSE(Overlap(root.ScreenBounds(), helm.ScreenBounds()));
    }
}

TEST(BridgePanels, HistoricPanLeavesRoomForTheTugSlidersAboveIt) {
    test::BridgeScene s;
    GameDisp& display = s.world.CreateObject("GameDisp").AddComponent<GameDisp>();
    GameObject& pan = content::BuildTelegraphPan(s.world, s.screen(), LeverPan::Old);
    pan.SetActive(true);
    const ui::Box box = pan.GetComponent<ui::Rect>()->ScreenBounds();
    const content::TugHud hud = content::BuildTugHud(s.world, display, s.screen());
    const ui::Box sliders = hud.assy->ScreenBounds();
    // The two boxes share a stretch of the screen's width, as the next check confirms, so the
    // vertical gap is what keeps them apart.
    EXPECT_LT(box.max().y, sliders.min.y);
    EXPECT_LT(box.min.x, sliders.max().x);  // the pan reaches in under them
}

TEST(BridgePanels, PodPanelsSpanTheBottomBetweenTheMovedThrusterSliders) {
    for (bool push : {true, false}) {
        test::BridgeScene s;
        GameObject& pan = content::BuildAzipodPan(s.world, s.screen(), push);
        pan.SetActive(true);
        const auto& root = *pan.GetComponent<ui::Rect>();
        ExpectConsole(root);
        // The ship moves the thruster sliders to x = -490 from the centre for pod ships.
        EXPECT_GT(root.ScreenBounds().min.x, 640 - 490 + 60);
    }
}

// Every tug control shown at once, as a moored departure has them, beside each console the
// ship's set-up may show, on a desktop's screen, on wide phones' and on a 4:3 tablet's.
TEST(BridgePanels, TugControlsStayOnScreenClearOfEveryConsole) {
    const Vec2 screens[] = {{1280, 720}, {2340, 1080}, {2400, 1080}, {1024, 768}};
    for (const Vec2 screen : screens) {
        for (const ConsoleCase& c : kConsoles) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(screen.x)));
            test::BridgeScene s;
            // The size is set before any panel is built, so all of them are laid out and measured
            // on the same screen.
            ui::Canvas::SetScreenSize(s.world, screen);
            GameDisp& display = s.world.CreateObject("GameDisp").AddComponent<GameDisp>();
            auto& helm = *content::BuildRudderPanel(s.world, s.screen()).GetComponent<ui::Rect>();
            GameObject& pan = BuildConsole(s, c);
            pan.SetActive(true);
            helm.anchoredPosition = c.helmAt;
            // Pod ships steer without the helm, so it is hidden for them and the overlap check
            // further down skips it.
            helm.gameObject().SetActive(c.kind != Console::Pods);
            const content::TugHud hud = content::BuildTugHud(s.world, display, s.screen());
            std::vector<ui::Rect*> pieces;
            // Everything below the assembly is switched on, including parts that start hidden, but
            // only its direct children are measured. Parts nested inside one of those are shown
            // without being checked separately.
            for (ui::Rect* r : hud.assy->gameObject().GetComponentsInChildren<ui::Rect>(true)) {
                r->gameObject().SetActive(true);
                if (r->transform().parent() == &hud.assy->transform()) pieces.push_back(r);
            }
            // Also keeps the test from passing emptily: with no pieces collected, the loop below
            // would check nothing.
            ASSERT_GE(pieces.size(), 9u);  // two sliders and labels, lock and its bar, side and lamps, release
            // Compares with the screen size of this round, where OnScreen is fixed at 1280 by 720.
            const auto onScreen = [&](const ui::Box& b) {
                return b.min.x >= 0 && b.min.y >= 0 && b.max().x <= screen.x && b.max().y <= screen.y;
            };
            const ui::Rect& root = *pan.GetComponent<ui::Rect>();
            for (const ui::Rect* piece : pieces) {
                SCOPED_TRACE(piece->gameObject().name);
                const ui::Box b = piece->ScreenBounds();
                EXPECT_TRUE(onScreen(b));
                EXPECT_FALSE(Overlap(b, root.ScreenBounds()));
                if (helm.gameObject().activeSelf()) {
                    EXPECT_FALSE(Overlap(b, helm.ScreenBounds()));
                }
            }
        }
    }
}

}  // namespace
}  // namespace dm
