/*
 * Drives the level director through FlowScene: a test sets up the level, calls an action such as
 * Complete, ShipCollision or GamePause or moves the target, lets time pass, and reads captions,
 * panels, clock, volume or loaded scenes. Order matters, because what the director takes up at its
 * start must be in place before the first frames run. Checks on timed steps sit just before and
 * just after the moment of change, and random delays are bracketed by their shortest and longest
 * sums. Seconds keeps advancing while the game clock is stopped, which is how the paused cases can
 * be timed.
 */
#include <string>
#include <vector>

#include "FlowScene.h"
#include "game/state/DaySwitchSource.h"

namespace dm::test {
namespace {

struct TitleCase {
    const char* name;
    // Counted from zero, while the caption counts from one: level 33 reads "LEVEL 34".
    int level;
    bool departure;
    bool thruster;
    const char* title;
    float shownFor;  // seconds of game time
    // Whether the gate object is still active half a second into the level.
    bool gateKept;
};

class LevelTitle : public ::testing::TestWithParam<TitleCase> {};

// The checks fall at 0.5 s, 0.2 s before the title's end and 0.2 s after it. For a 5 s title that
// is 0.5, 4.8 and 5.2 s, so a title that runs noticeably short or long fails.
TEST_P(LevelTitle, ShowsForItsTimeThenClears) {
    const TitleCase& c = GetParam();
    FlowScene s(c.level, c.departure);
    // The mooring title is worded by this flag, so it has to be set before any frame runs.
    s.shipNew->thruster = c.thruster;
    s.Seconds(0.5f);
    EXPECT_EQ(s.title->text, c.title);
    EXPECT_EQ(s.gateBase->activeSelf(), c.gateKept);
    // Only levels above 1 are held to a hidden target; for levels 0 and 1 the condition is false
    // whatever the marker does.
    EXPECT_FALSE(s.target->gameObject().activeSelf() && c.level > 1);
    s.Seconds(c.shownFor - 0.7f);
    EXPECT_EQ(s.title->text, c.title);
    s.Seconds(0.4f);
    EXPECT_EQ(s.title->text, "");
}

// The rows cover both sides of each switch: arrivals 0 and 1 keep the title for 5 s and the others
// for 3 s, and the gate goes in levels 0 and 1 of both kinds. Level 2 words its title by the
// thruster flag, while level 33 has the flag set and still shows the plain number.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelTitle,
    ::testing::Values(
        TitleCase{"FirstArrival", 0, false, false, "ARRIVE INTO\nTARGET CIRCLE", 5, false},
        TitleCase{"SecondArrival", 1, false, false, "LEVEL 2", 5, false},
        TitleCase{"MooringWithTugs", 2, false, false, "LEVEL 3\nMOORED WITH TUGS", 3, true},
        TitleCase{"MooringWithThrusters", 2, false, true, "LEVEL 3\nNO TUGS\nMOORED WITH THRUSTERS",
                  3, true},
        TitleCase{"LaterArrival", 33, false, true, "LEVEL 34", 3, true},
        TitleCase{"FirstDeparture", 0, true, false, "CROSS LINE", 3, false},
        TitleCase{"SecondDeparture", 1, true, false, "LEVEL 2", 3, false},
        TitleCase{"LaterDeparture", 9, true, false, "LEVEL 10", 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelTitle, SandboxHasNoneAndHidesTheTarget) {
    // Level 0 as an arrival would show "ARRIVE INTO TARGET CIRCLE" and drop the gate; the sandbox
    // flag alone turns both off.
    FlowScene s(0, false, true);
    s.Seconds(0.5f);
    EXPECT_EQ(s.title->text, "");
    EXPECT_FALSE(s.target->gameObject().activeSelf());
    EXPECT_TRUE(s.gateBase->activeSelf());
}

TEST(LevelTitle, BareConsoleShowsNoneAndWatchesNothing) {
    FlowScene s(0);
    // Cleared before the first frame, so the director starts without any level to run.
    s.disp->isLevel = false;
    // Right on the ship, the placement that completes a level in StillOnTheMark below, and the 6 s
    // wait outlasts the longest title. Only the missing level can keep offGame false.
    s.target->transform().SetPosition({0, 0, 0});
    s.Seconds(6);
    EXPECT_EQ(s.title->text, "");
    EXPECT_TRUE(s.gateBase->activeSelf());
    EXPECT_FALSE(s.disp->offGame);
}

struct ArrivalCase {
    const char* name;
    Vec3 target;  // the ship lies at the origin heading +z
    float v;
    bool completes;
    bool warns;
};

class FirstLevelsArrival : public ::testing::TestWithParam<ArrivalCase> {};

// The arrival check starts once the 5 s title is gone, so the first look comes at 4.9 s and the
// second at 5.2 s. The second must come soon, because vCheck drops again a little over a second
// after a warning.
TEST_P(FirstLevelsArrival, StillInTheCircleCompletesTooFastWarns) {
    const ArrivalCase& c = GetParam();
    FlowScene s(1);
    s.target->transform().SetPosition(c.target);
    s.disp->v = c.v;
    s.Seconds(4.9f);
    EXPECT_FALSE(s.disp->offGame) << "not while the title shows";
    s.Seconds(0.3f);
    EXPECT_EQ(s.disp->offGame, c.completes);
    EXPECT_EQ(s.disp->vCheck, c.warns);
}

// Distance from the ship's origin does not decide alone: a target 100 m abeam completes, while one
// only 50 m ahead leaves the stern outside the circle. A value of 0.5 in size still completes and
// 0.6 warns, so the limit lies between them. Outside the circle there is neither completion nor
// warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstLevelsArrival,
    ::testing::Values(ArrivalCase{"StillOnTheMark", {0, 0, 0}, 0, true, false},
                      ArrivalCase{"JustSlowEnough", {0, 0, 0}, -0.5f, true, false},
                      ArrivalCase{"WithinReachAbeam", {100, 0, 0}, 0.2f, true, false},
                      ArrivalCase{"TooFast", {0, 0, 0}, 0.6f, false, true},
                      ArrivalCase{"SternOutOfTheCircle", {0, 0, 50}, 0, false, false},
                      ArrivalCase{"FarAway", {0, 0, 400}, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ----- completion and failure

TEST(Decision, CompletionFirstShutsOutTheFailure) {
    // The collision comes in the same frame as the completion, so nothing but the order of the two
    // calls decides. The long wait gives a wrongly started failure time to blink, raise its fault
    // and move the camera.
    FlowScene s(12);
    s.Sailed(0.5f, 900);
    s.disp->Complete();
    s.disp->ShipCollision();
    s.Seconds(12);
    EXPECT_FALSE(s.disp->isEnd);
    EXPECT_EQ(s.faults, 0);
    EXPECT_EQ(s.cameraSteps, 0);
    EXPECT_FALSE(s.endPan->activeSelf());
    EXPECT_TRUE(s.completePan->activeSelf());
}

TEST(Decision, FailureFirstShutsOutTheCompletion) {
    FlowScene s(12);
    s.Sailed(0.5f, 900);
    s.disp->ShipCollision();
    s.disp->Complete();
    s.disp->ShipCollision();  // a second fatal contact does not start it again
    // Longer than the slowest failure, 3.4 s of blinking and 11 s of waiting, so the end panel has
    // to be up.
    s.Seconds(17);
    EXPECT_TRUE(s.disp->isEnd);
    EXPECT_EQ(s.faults, 1);
    EXPECT_EQ(s.cameraSteps, 1);
    EXPECT_TRUE(s.endPan->activeSelf());
    EXPECT_FALSE(s.completePan->activeSelf());
    EXPECT_FALSE(s.store->HasKey(keys::kSave));
    EXPECT_EQ(s.disp->eff, 0);
}

TEST(Failure, RunsItsSequence) {
    FlowScene s(12);
    // Given a value other than zero so that the reset at the end of the blink can be seen.
    ui::Slider& bow = s.Widget("Bow").gameObject().AddComponent<ui::Slider>();
    bow.SetRange(-1, 1);
    bow.SetValue(0.6f);
    s.disp->thrusterSlider[0] = &bow;
    s.h.Frames(2);
    s.disp->TimeScale();  // running at the second multiplier
    ASSERT_EQ(Time::timeScale(), 2);
    s.disp->ShipCollision();
    EXPECT_EQ(s.title->text, "FAULT!");
    EXPECT_TRUE(s.disp->isEnd);
    // The damage gauge jumps to full at the moment of failure, before any time passes.
    EXPECT_FLOAT_EQ(s.gauge->value(), 1);
    // The failure also drops the multiplier to its first step, so index, clock and caption must
    // agree on 1X.
    EXPECT_EQ(s.disp->timeInd, 0);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(s.timeCaption->text, "1X");
    EXPECT_EQ(s.cameraSteps, 1);
    EXPECT_EQ(s.faults, 0) << "the controls fall silent after the blink";

    // Nine blink steps: the panel hidden for 0.1 to 0.6 s, shown for 0.1 s, by turns.
    s.Seconds(1.9f);  // past the third step at the latest
    EXPECT_EQ(s.title->text, "");
    // Five hidden steps of at most 0.6 s and four shown ones of 0.1 s make 3.4 s; the clock is now
    // at 3.5 s.
    s.Seconds(1.6f);  // past the ninth
    EXPECT_EQ(s.faults, 1);
    EXPECT_FALSE(s.gauge->gameObject().activeSelf());
    EXPECT_EQ(bow.value(), 0) << "the thrusters stop with the controls";
    // The shortest blink is nine times 0.1 s, so the panel cannot come before 0.9 + 7 = 7.9 s.
    // This step stops at 7.8 s.
    s.Seconds(4.3f);  // the panel waits 7 to 11 s after the blink, which took 0.9 s or more
    EXPECT_FALSE(s.endPan->activeSelf());
    // The latest moment is 3.4 + 11 = 14.4 s, and this reaches 14.8 s.
    s.Seconds(7);
    EXPECT_TRUE(s.endPan->activeSelf());
}

// The day cycle as the failure sequence asks it: day or night, nothing more.
struct FixedDay : DaySwitchSource {
    // Handed out for subscribers but not raised by these tests, so day and night stay as set.
    Notification<bool> daySwitch;
    bool isDay = true;
    Notification<bool>& DaySwitch() override { return daySwitch; }
    bool IsDay() const override { return isDay; }
    Routine SmokeColorChange(bool, std::vector<Ref<ParticleSystem>>) override { co_return; }
};

struct NightCase {
    const char* name;
    bool isDay;
    bool spotOn;
    // Calls of searchLightsToggle, which only flips the lights; nine calls therefore leave lights
    // that were on switched off.
    int lightToggles;
    // The on and off values passed to shipIllumination, in order.
    std::vector<bool> illumination;
};

class FailureAtNight : public ::testing::TestWithParam<NightCase> {};

TEST_P(FailureAtNight, BlinksTheLightsWithThePanel) {
    const NightCase& c = GetParam();
    FlowScene s(12);
    FixedDay day;
    day.isDay = c.isDay;
    s.h.world.ProvideService<DaySwitchSource>(&day);
    int toggles = 0;
    std::vector<bool> illumination;
    // The callbacks and the lights' state go in before the collision, since the blink starts from
    // there.
    s.disp->spotOn = c.spotOn;
    s.disp->searchLightsToggle = [&] { ++toggles; };
    s.disp->shipIllumination = [&](bool on) { illumination.push_back(on); };
    s.h.Frames(2);
    s.disp->ShipCollision();
    // Past the longest blink of 3.4 s, so all nine steps are counted.
    s.Seconds(4);
    EXPECT_EQ(toggles, c.lightToggles);
    EXPECT_EQ(illumination, c.illumination);
    EXPECT_FALSE(s.screwPan->activeSelf()) << "nine toggles leave the panel hidden";
    // day is declared after the scene and so destroyed before it; the world must let go of the
    // pointer first.
    s.h.world.ProvideService<DaySwitchSource>(nullptr);
}

// One entry for each blink step, dark on the odd steps with the panel, so it begins and ends with
// false.
const std::vector<bool> kOddOn{false, true, false, true, false, true, false, true, false};

// By day neither callback runs, even with the search lights on. At night the ship's lights follow
// the panel in both rows, but the search lights are toggled only if they were on.
INSTANTIATE_TEST_SUITE_P(Cases, FailureAtNight,
                         ::testing::Values(NightCase{"ByDay", true, true, 0, {}},
                                           NightCase{"NightLightsOn", false, true, 9, kOddOn},
                                           NightCase{"NightLightsOff", false, false, 0, kOddOn}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PathLength, CountsTheShipsPathFromTheSecondFrame) {
    FlowScene s(12);
    Transform& hull = s.shipNew->transform();
    hull.SetPosition({500, 0, 0});  // placed by the level builder: no sailing
    s.h.Frames(2);
    EXPECT_FLOAT_EQ(s.disp->distSum, 0);
    // The moves are 3 by 4 across the water (5 m), 6 m along z and 2 m straight up, so height
    // counts as path too. Each gets its own frame, because two moves within one frame would be
    // measured as a single straight line.
    for (const Vec3& to : {Vec3{503, 0, 4}, Vec3{503, 0, 10}, Vec3{503, 2, 10}}) {
        hull.SetPosition(to);
        s.h.Frames(1);
    }
    EXPECT_FLOAT_EQ(s.disp->distSum, 5 + 6 + 2);
}

// ----- pause and the time multiplier

TEST(Pause, StopsTheClockAndSilencesUntilResumed) {
    FlowScene s(12);
    s.store->SetFloat(keys::kVolume, 0.6f);
    s.h.Frames(2);
    // Two presses take the clock from 1 through 2 to 4, so the resume below has to restore the
    // chosen multiplier and not plain 1.
    s.disp->TimeScale();
    s.disp->TimeScale();
    ASSERT_EQ(Time::timeScale(), 4);
    s.disp->GamePause();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(AudioListener::MasterVolume(), 0);
    EXPECT_TRUE(s.pausePan->activeSelf());
    EXPECT_FALSE(s.exitButton->activeSelf());
    s.disp->NoPause();
    EXPECT_EQ(Time::timeScale(), 4);
    EXPECT_FLOAT_EQ(AudioListener::MasterVolume(), 0.6f);
    EXPECT_FALSE(s.pausePan->activeSelf());
    EXPECT_TRUE(s.exitButton->activeSelf());
}

// While the failure runs, a pause must not stop the clock: the blink and the wait for the end
// panel depend on it.
TEST(Pause, DuringTheFailureOnlyHidesTheExitButton) {
    FlowScene s(12);
    s.h.Frames(2);
    s.disp->ShipCollision();
    s.Seconds(1);
    s.disp->GamePause();
    EXPECT_FALSE(s.exitButton->activeSelf());
    EXPECT_FALSE(s.pausePan->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(AudioListener::MasterVolume(), 1);
    s.Seconds(17);
    EXPECT_TRUE(s.endPan->activeSelf()) << "the sequence played on";
}

TEST(TimeMultiplier, StepsThroughTheOfferedValuesAndWraps) {
    FlowScene s(12);
    s.h.Frames(2);
    // Starting from 1X, the fourth press proves that the steps go round again after the wrap.
    for (const char* caption : {"2X", "4X", "1X", "2X"}) {
        s.disp->TimeScale();
        EXPECT_EQ(s.timeCaption->text, caption);
        EXPECT_EQ(std::to_string(static_cast<int>(Time::timeScale())) + "X", caption);
    }
}

// ----- the slow-down warning keeps real time

struct WarningCase {
    const char* name;
    int multiplierSteps;  // presses of the time button before the warning
    bool paused;
};

class SlowDownWarning : public ::testing::TestWithParam<WarningCase> {};

// From the call, the beep ends between 0.45 and 0.55 s, the caption between 0.55 and 1.05 s, and
// vCheck between 1.05 and 1.25 s. On game time the 4X row would be through far too early and the
// paused rows would not end at all.
TEST_P(SlowDownWarning, KeepsItsRealTimeRhythm) {
    const WarningCase& c = GetParam();
    FlowScene s(12);
    s.Seconds(3.1f);  // past the level title
    for (int i = 0; i < c.multiplierSteps; ++i)
        s.disp->TimeScale();
    if (c.paused) s.disp->GamePause();
    s.disp->SlowDown();
    EXPECT_TRUE(s.disp->vCheck);
    EXPECT_EQ(s.title->text, "SLOW DOWN <1 KT!");
    EXPECT_TRUE(s.beep->isPlaying());
    s.Seconds(0.45f);
    // The scene's clip lasts 5 s, so the silence checked next comes from the director stopping it,
    // not from the clip running out.
    EXPECT_TRUE(s.beep->isPlaying());
    s.Seconds(0.1f);
    EXPECT_FALSE(s.beep->isPlaying());
    EXPECT_EQ(s.title->text, "SLOW DOWN <1 KT!");
    s.Seconds(0.5f);
    EXPECT_EQ(s.title->text, "");
    EXPECT_TRUE(s.disp->vCheck);
    s.Seconds(0.2f);
    EXPECT_FALSE(s.disp->vCheck);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlowDownWarning,
                         ::testing::Values(WarningCase{"Normal", 0, false},
                                           WarningCase{"FourTimes", 2, false},
                                           WarningCase{"Paused", 0, true},
                                           WarningCase{"PausedAtTwice", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SlowDownWarning, LeavesTheCompletionTitle) {
    FlowScene s(12);
    s.Sailed(0.5f, 900);
    s.disp->SlowDown();
    s.disp->Complete();
    // By now the warning has reached the point where it would clear its caption, and the results
    // have replaced the completion title. The 900 m are less than the 0.5 mile start distance, so
    // the run counts as 0.5 over 0.5.
    s.Seconds(1.3f);
    EXPECT_FALSE(s.disp->vCheck);
    EXPECT_NE(s.title->text.find("EFFICIENCY: 0.5/0.5 = 100%"), std::string::npos);
}

// ----- leaving the level

struct LeaveCase {
    const char* name;
    // The button's handler as a member pointer, so one test body serves both ways out.
    void (GameDisp::*press)();
    int level;
    bool sandbox;
    int scene;
    int levelAfter;
};

class LeaveLevel : public ::testing::TestWithParam<LeaveCase> {};

// Every scene the game loads from here on only notes its number in `loaded`.
void RecordSceneLoads(FlowScene& s, std::vector<int>& loaded) {
    // The loaders keep a reference to the caller's list, which must outlive every load the world
    // may still make.
    for (int i = 0; i < 5; ++i) {
        s.h.world.RegisterScene(i, "Scene" + std::to_string(i),
                                [&loaded, i](World&) { loaded.push_back(i); });
    }
}

TEST_P(LeaveLevel, LoadsTheRightScene) {
    const LeaveCase& c = GetParam();
    FlowScene s(c.level, false, c.sandbox);
    std::vector<int> loaded;
    RecordSceneLoads(s, loaded);
    s.h.Frames(2);
    (s.disp->*c.press)();
    // A director without a loading panel passes as well.
    EXPECT_TRUE(s.disp->loadPan == nullptr || s.disp->loadPan->activeSelf());
    s.h.Frames(1);
    // Comparing the whole list also catches a scene that is loaded twice.
    EXPECT_EQ(loaded, std::vector<int>{c.scene});
    EXPECT_EQ(s.gm->levelDiff, c.levelAfter);
}

TEST(RobotMode, ChainsTheNextLevelInsteadOfThePanel) {
    FlowScene s(9);
    s.gm->isRobot = true;
    std::vector<int> loaded;
    RecordSceneLoads(s, loaded);
    s.Sailed(0.5f, 900);
    s.disp->Complete();
    // The robot hands on between 2.4 and 2.6 s, before the completion panel would appear at about
    // 3 s and stop the clock.
    s.Seconds(2.4f);
    EXPECT_TRUE(loaded.empty());
    EXPECT_FALSE(s.completePan->activeSelf());
    s.Seconds(0.2f);
    EXPECT_EQ(s.gm->robotNum, 1);
    EXPECT_EQ(s.gm->levelDiff, 10);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], s.gm->SceneForLevel(10));
}

TEST(RobotMode, ALostLevelHandsOnToTheNextAfterTheFailurePanel) {
    FlowScene s(9);
    s.gm->isRobot = true;
    std::vector<int> loaded;
    RecordSceneLoads(s, loaded);
    s.h.Frames(2);
    s.disp->ShipCollision();
    s.Seconds(8);  // the blink and the wait before the panel: no sooner than this
    EXPECT_TRUE(loaded.empty());
    // At 15 s even the latest panel, at 14.4 s, has been up long enough for the next level to
    // load.
    s.Seconds(7);  // the panel is up by now: the blink takes under 3.5 s, the wait 11 at most
    EXPECT_EQ(s.gm->robotNum, 1);
    EXPECT_EQ(s.gm->levelDiff, 10);
    EXPECT_EQ(loaded, std::vector<int>{s.gm->SceneForLevel(10)});
}

// Next raises the level first and picks the scene from the new number: 6 becomes 7 and loads scene
// 4, 7 becomes 8 and loads scene 3. Exit leaves the level alone and goes to scene 0, or to scene 2
// from the sandbox.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaveLevel,
    ::testing::Values(LeaveCase{"NextOpenSea", &GameDisp::NextLevel, 4, false, 1, 5},
                      LeaveCase{"NextIntoTerrainA", &GameDisp::NextLevel, 7, false, 3, 8},
                      LeaveCase{"NextIntoTerrainB", &GameDisp::NextLevel, 6, false, 4, 7},
                      LeaveCase{"ExitToTheMenu", &GameDisp::ExitGame, 4, false, 0, 4},
                      LeaveCase{"ExitToTheSandbox", &GameDisp::ExitGame, 0, true, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dm::test
