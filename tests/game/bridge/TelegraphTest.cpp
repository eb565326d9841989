/*
 * Drives the one-lever telegraph through its public calls and reads back the order, the
 * revolutions and the sound. A press steps the order at once and keeps stepping while held, and
 * Off() ends the hold. The order picks an entry from rpmSet, which the revolutions approach frame
 * by frame with the engine's pitch following. Time passes only through Frames(), so a check with
 * no frame before it proves that the call itself did the work.
 */
#include <gtest/gtest.h>

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "game/bridge/BridgeScene.h"
#include "game/bridge/Telegraph.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace dm {
namespace {

using test::FramesIn;

// The one-lever widget, set up by hand: a readout with its frame, a bell and an engine.
struct OneLever : test::BridgeScene {
    Telegraph& t = world.CreateObject("Telegraph").AddComponent<Telegraph>();
    ui::Text& text = ui::CreateWidget(world, "Order", &screen()).gameObject().AddComponent<ui::Text>();
    ui::Image& frame =
        ui::CreateWidget(world, "Border", &screen()).gameObject().AddComponent<ui::Image>();
    AudioSource& bell = t.gameObject().AddComponent<AudioSource>();
    AudioSource& engine = t.gameObject().AddComponent<AudioSource>();

    OneLever() {
        t.telegraphText = {"FA", "HA", "SA", "DSA", "STOP", "DSF", "SF", "HF", "FF"};
        t.rpmSet = {-80, -60, -40, -20, 0, 20, 40, 60, 80};
        t.tlgText = text;
        t.border = frame;
        bell.clip = AudioClip::Silent("bell", 1);
        t.ring = bell;
        t.dieselEngine = engine;
        Frames(1);
    }
    void Ramp() {
        // The frame cap turns a ramp that never ends into a failed check instead of a hang. The
        // ASSERT leaves only this helper, so the calling test still runs on.
        for (int i = 0; i < 20000 && t.isRpmChanging; ++i) Frames(1);
        ASSERT_FALSE(t.isRpmChanging);
    }
};

TEST(OneLeverTelegraph, HoldingStepsRingsAtOnceAndStaysOnTheScale) {
    OneLever b;
    b.t.Pressed(-1);
    EXPECT_TRUE(b.bell.isPlaying());
    EXPECT_EQ(b.t.modeID, 3);
    EXPECT_EQ(b.text.text, "DSA");
    EXPECT_EQ(b.text.fontSize, bridge::kOrderFontSmall);
    EXPECT_EQ(b.frame.color, bridge::kAsternRed);
    // The press itself moved the order from 4 to 3; holding brings 2 by 0.25 s and 1 by 0.35 s,
    // then it stays at the end of the scale.
    b.Frames(FramesIn(0.25f));
    EXPECT_EQ(b.t.modeID, 2);
    b.Frames(FramesIn(0.1f));
    EXPECT_EQ(b.t.modeID, 1);
    b.Frames(FramesIn(2));
    EXPECT_EQ(b.t.modeID, bridge::kFullAstern);
    b.t.Off();
    b.Frames(FramesIn(0.2f));
    EXPECT_FALSE(b.t.isChanging);
}

TEST(OneLeverTelegraph, RampsAtTenPerSecondAndStopsOnZero) {
    OneLever b;
    // A stop entry other than zero shows that the revolutions settle on exactly 0, not on the
    // table's value.
    b.t.rpmSet[bridge::kStop] = -0.7f;
    b.t.Pressed(+1);
    b.t.Off();
    b.Frames(FramesIn(1));
    EXPECT_NEAR(b.t.rpm, 10, 0.2f);
    EXPECT_NEAR(b.engine.pitch, Telegraph::kEnginePitchPerRpm * b.t.rpm, 1e-4f);
    b.Ramp();
    EXPECT_NEAR(b.t.rpm, 20, Telegraph::kRpmTolerance);

    b.t.Pressed(-1);
    b.t.Off();
    b.Ramp();
    EXPECT_EQ(b.t.rpm, 0);
}

TEST(OneLeverTelegraph, FaultStopsItAtOnce) {
    OneLever b;
    b.t.Pressed(+1);
    b.Frames(FramesIn(2));
    b.t.Off();
    // No frame runs after this, so the order, revolutions and pitch must all drop inside the call.
    b.t.Fault();
    EXPECT_EQ(b.t.modeID, bridge::kStop);
    EXPECT_EQ(b.t.rpm, 0);
    EXPECT_EQ(b.engine.pitch, 0);
}

}  // namespace
}  // namespace dm
