/*
 * Checks how a finished level is scored, shown and stored. The first table tests the arithmetic by
 * itself; the later ones run a whole completion, with FlowScene::Sailed setting the start distance
 * in miles and the path in metres before Complete is called. From there the title turns into the
 * result text, a better percentage goes into the arrival or departure record and its store key,
 * and the panel comes up with the clock stopped. Results lie in one flat list, 60 levels to a
 * ship, so the slot is ship * 60 + level.
 */
#include <string>

#include "FlowScene.h"
#include "game/state/Save.h"
#include "store/Json.h"

namespace dm::test {
namespace {

struct ArithmeticCase {
    const char* name;
    float startMiles, passedMiles;
    int eff;
    const char* text;
};

class ResultArithmetic : public ::testing::TestWithParam<ArithmeticCase> {};

// Both distances are rounded to two decimals before the division, so the percentage agrees with
// the figures on screen. For 0.374 and 0.516 that gives 0.37 / 0.52 = 71%, where the raw values
// would give 72%.
TEST_P(ResultArithmetic, TwoDecimalsAndAWholePercent) {
    const ArithmeticCase& c = GetParam();
    const GameDisp::Result r = GameDisp::Efficiency(c.startMiles, c.passedMiles);
    EXPECT_EQ(r.eff, c.eff);
    EXPECT_EQ(GameDisp::ResultText(r), c.text);
}

// Trailing zeros are dropped, as in 1.5NM and 2NM. Zero over zero must come out as 100 rather than
// divide by zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultArithmetic,
    ::testing::Values(
        ArithmeticCase{"ThirtySevenOverFiftyTwo", 0.37f, 0.52f, 71,
                       "START DISTANCE = 0.37NM\nDISTANCE PASSED = 0.52NM\n"
                       "EFFICIENCY: 0.37/0.52 = 71%"},
        ArithmeticCase{"WholeAndHalf", 1.5f, 2, 75,
                       "START DISTANCE = 1.5NM\nDISTANCE PASSED = 2NM\nEFFICIENCY: 1.5/2 = 75%"},
        ArithmeticCase{"RoundedBeforeTheRatio", 0.374f, 0.516f, 71,
                       "START DISTANCE = 0.37NM\nDISTANCE PASSED = 0.52NM\n"
                       "EFFICIENCY: 0.37/0.52 = 71%"},
        ArithmeticCase{"Straight", 0.5f, 0.5f, 100,
                       "START DISTANCE = 0.5NM\nDISTANCE PASSED = 0.5NM\n"
                       "EFFICIENCY: 0.5/0.5 = 100%"},
        ArithmeticCase{"NothingToSail", 0, 0, 100,
                       "START DISTANCE = 0NM\nDISTANCE PASSED = 0NM\nEFFICIENCY: 0/0 = 100%"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RunCase {
    const char* name;
    bool departure;
    float shipLength;
    float startMiles;
    // Path length as the instruments count it; 1850 m make a mile here.
    float metres;
    int eff;
};

class CompletedRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(CompletedRun, ScoresTheDistanceSailedAndShowsIt) {
    const RunCase& c = GetParam();
    FlowScene s(12, c.departure);
    // Complete reads the length for a departure, so it has to be set first.
    s.shipNew->targetLenght = c.shipLength;
    s.Sailed(c.startMiles, c.metres);
    s.disp->Complete();
    EXPECT_TRUE(s.disp->offGame);
    EXPECT_EQ(s.disp->eff, c.eff);
    EXPECT_EQ(s.title->text, GameDisp::kCompleteTitle);
    s.Seconds(1.05f);
    // Complete has already turned distSum from metres into the miles that were scored, so it goes
    // in as it is.
    const GameDisp::Result r = GameDisp::Efficiency(c.startMiles, s.disp->distSum);
    EXPECT_EQ(r.eff, c.eff);
    EXPECT_EQ(s.title->text, GameDisp::ResultText(r));
    EXPECT_EQ(s.title->fontSize, GameDisp::kResultFontSize);
}

// A departure has half the ship's length taken off: 1012 m less 50 m is 962 m, or 0.52 miles,
// which scores 71 like the arrival. A path shorter than the start distance scores 100 and no more:
// in the last row 300 m less 100 m is about 0.11 miles against 0.4.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompletedRun,
    ::testing::Values(RunCase{"ShortRunScoresFull", false, 100, 0.5f, 100, 100},
                      RunCase{"Arrival", false, 100, 0.37f, 0.52f * 1850, 71},
                      RunCase{"DepartureLessHalfTheHull", true, 100, 0.37f, 0.52f * 1850 + 50, 71},
                      RunCase{"DepartureShortRun", true, 200, 0.4f, 300, 100}),
    [](const auto& info) { return std::string(info.param.name); });

struct SaveCase {
    const char* name;
    bool departure;
    int stored;  // already at this ship and level, in the record of the level's kind
    float startMiles, metres;
    int kept;
    bool written;
};

class SavedResult : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SavedResult, OnlyABetterResultIsWrittenUnderItsKindsKey) {
    const SaveCase& c = GetParam();
    constexpr int kLevel = 20, kShip = 1;
    FlowScene s(kLevel, c.departure);
    s.gm->shipInd = kShip;
    // 1 * 60 + 20 = 80, within the 180 slots that three ships need.
    const std::size_t index = kShip * 60 + kLevel;
    Save& record = c.departure ? s.gm->svDep : s.gm->sv;
    Save& other = c.departure ? s.gm->sv : s.gm->svDep;
    record.effSave.assign(180, 0);
    other.effSave.assign(180, 0);
    record.effSave[index] = c.stored;
    record.effSave[3] = 44;  // another level's result travels with the record
    const std::string_view key = c.departure ? keys::kSaveDep : keys::kSave;
    const std::string_view otherKey = c.departure ? keys::kSave : keys::kSaveDep;

    s.Sailed(c.startMiles, c.metres);
    s.disp->Complete();
    // Waits until the completion panel is due, so that the whole sequence has run before the
    // records are compared.
    s.Seconds(3.1f);
    EXPECT_EQ(record.effSave[index], c.kept);
    EXPECT_EQ(record.effSave[3], 44);
    // Arrivals and departures keep separate results, so neither the other record nor its key may
    // change.
    EXPECT_EQ(other.effSave[index], 0);
    EXPECT_FALSE(s.store->HasKey(otherKey));
    if (c.written) {
        Save read;
        ASSERT_TRUE(FromJson(s.Stored(key), read).complete());
        // Compares the whole record, so the 44 in slot 3 must have been stored along with the new
        // result.
        EXPECT_EQ(read, record);
    } else {
        EXPECT_FALSE(s.store->HasKey(key));
    }
}

// A path of 962 m is 0.52 miles and scores 71. In the row that is worse, 1850 m is one mile, and
// 0.8 / 1 gives 80 against the stored 85. An equal score is not written either, so the key stays
// absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedResult,
    ::testing::Values(SaveCase{"FirstPassArrival", false, 0, 0.37f, 962, 71, true},
                      SaveCase{"FirstPassDeparture", true, 0, 0.37f, 962 + 50, 71, true},
                      SaveCase{"BetterArrival", false, 60, 0.5f, 100, 100, true},
                      SaveCase{"WorseLeavesItAlone", false, 85, 0.8f, 1850, 85, false},
                      SaveCase{"EqualLeavesItAlone", true, 71, 0.37f, 962 + 50, 71, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SavedResult, ShortRecordGrowsAndKeepsWhatItHeld) {
    FlowScene s(5);
    s.gm->shipInd = 2;
    s.gm->sv.effSave = {9, 8, 7};
    // SaveResults is called directly, with the score set by hand, so no run has to be completed.
    s.disp->eff = 64;
    s.h.Frames(1);
    EXPECT_TRUE(s.disp->SaveResults(keys::kSave, s.gm->sv));
    // Ship 2, level 5 is slot 2 * 60 + 5 = 125, so the list must grow from 3 entries to 126.
    ASSERT_EQ(s.gm->sv.effSave.size(), 126u);
    EXPECT_EQ(s.gm->sv.effSave[0], 9);
    EXPECT_EQ(s.gm->sv.effSave[2], 7);
    EXPECT_EQ(s.gm->sv.effSave[125], 64);
    EXPECT_EQ(s.Stored(keys::kSave), ToJson(s.gm->sv));
}

TEST(SavedResult, LevelPastTheLastTouchesNoOtherShip) {
    // Levels run from 0 to 59. For ship 0, level 60 would land in slot 60, which is level 0 of
    // ship 1, so the save has to be refused although the list is long enough.
    FlowScene s(60);
    s.gm->sv.effSave.assign(180, 0);
    s.disp->eff = 90;
    s.h.Frames(1);
    EXPECT_FALSE(s.disp->SaveResults(keys::kSave, s.gm->sv));
    EXPECT_EQ(s.gm->sv.effSave[60], 0);
    EXPECT_FALSE(s.store->HasKey(keys::kSave));
}

TEST(SavedResult, SandboxShowsOnlyCompleteAndStoresNothing) {
    FlowScene s(3, false, true);
    // The same run scores 71 in a level; here the title must stay as it was even after the time
    // when the results would replace it.
    s.Sailed(0.37f, 962);
    s.disp->Complete();
    s.Seconds(3.1f);
    EXPECT_EQ(s.title->text, GameDisp::kCompleteTitle);
    EXPECT_FALSE(s.store->HasKey(keys::kSave));
    EXPECT_FALSE(s.store->HasKey(keys::kSaveDep));
}

struct PanelCase {
    const char* name;
    int level;
    bool sandbox;
    bool next;
};

class CompletionPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(CompletionPanel, ShownAfterThreeSecondsWithNextUnlessLastOrSandbox) {
    const PanelCase& c = GetParam();
    FlowScene s(c.level, false, c.sandbox);
    // Stored before Sailed runs the first frames, in which the director takes the volume over.
    s.store->SetFloat(keys::kVolume, 0.7f);
    s.Sailed(0.5f, 900);
    EXPECT_FLOAT_EQ(AudioListener::MasterVolume(), 0.7f);
    s.disp->Complete();
    // The two waits put the panel between 2.9 and 3.1 s after completion.
    s.Seconds(2.9f);
    EXPECT_FALSE(s.completePan->activeSelf());
    s.Seconds(0.2f);
    EXPECT_TRUE(s.completePan->activeSelf());
    EXPECT_EQ(s.nextButton->activeSelf(), c.next);
    // The panel leaves the clock at zero, and the time scale is global; FlowScene's destructor
    // sets it back to 1 for the next test.
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(AudioListener::MasterVolume(), 0);
}

// Level 59 is the last of the 60, so it offers no next level, while 58 still does. Level 4 would
// have one too, but for the sandbox.
INSTANTIATE_TEST_SUITE_P(Cases, CompletionPanel,
                         ::testing::Values(PanelCase{"FirstLevel", 0, false, true},
                                           PanelCase{"OneBeforeTheLast", 58, false, true},
                                           PanelCase{"LastLevel", 59, false, false},
                                           PanelCase{"Sandbox", 4, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dm::test
