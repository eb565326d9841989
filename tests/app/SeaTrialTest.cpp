// Every ship of the templates, measured as a yard would on delivery, meets the usual
// manoeuvrability criteria for merchant ships, rides a half storm — and still handles like
// itself.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "SeaTrial.h"
#include "TrialManoeuvres.h"
#include "TrialSea.h"
#include "game/bridge/Rudder.h"
#include "game/ship/ShipNew.h"
#include "content/ships/ShipCatalog.h"

namespace dm::app {
namespace {

// Puts every ship in the catalogue through the trial manoeuvres and holds the figures to limits,
// then compares unlike ships, the trial sea's own wind and helm, the verdict logic and the printed
// table. The manoeuvre functions fill a TrialResult or ZigZagResult, and Passes and Misses judge a
// whole TrialResult. The overshoot-limit and miss cases feed in hand-made figures and sail no
// ship, so a failure there points at the judging and not at the handling. These constants are
// indices into ShipCatalog and must follow its order.
constexpr int kYacht = 3, kLaunch = 6, kLiner = 14, kCrudeCarrier = 15;

float LengthOf(int ship) { return content::ShipCatalog()[static_cast<std::size_t>(ship)].length; }

// The parameter is a catalogue index; the messages add the ship's name, since the test name
// carries only the number.
class EveryShip : public ::testing::TestWithParam<int> {};

TEST_P(EveryShip, MeetsTheManoeuvringCriteriaAtItsServiceSpeed) {
    const content::ShipParticulars& particulars = content::ShipCatalog()[static_cast<std::size_t>(GetParam())];
    const TrialResult r = RunSeaTrial(GetParam());
    // The distances below mean nothing for a manoeuvre that never finished, so the test ends here
    // instead of judging leftover values.
    ASSERT_TRUE(r.turned && r.stopped) << particulars.name;
    EXPECT_LE(r.advance, 4.5f) << particulars.name;
    EXPECT_LE(r.tactical, 5.f) << particulars.name;
    EXPECT_LE(r.stopping, 15.f) << particulars.name;
    // Ten percent either way: a ship listed at 20 knots may measure 18 to 22.
    EXPECT_NEAR(r.knots, particulars.knots, 0.1f * particulars.knots) << particulars.name;

    ASSERT_TRUE(r.initiallyTurned && r.zigZag10.done && r.zigZag20.done) << particulars.name;
    EXPECT_LE(r.initialTurning, kMaxInitialTurning) << particulars.name;
    // The limit depends on the ship: one that takes 20 s to run her length is allowed 15°, and her
    // second overshoot gets the fixed allowance on top of that.
    const float first10 = FirstOvershootLimit10(r.lengthOverSpeed);
    EXPECT_LE(r.zigZag10.firstOvershoot, first10) << particulars.name;
    EXPECT_LE(r.zigZag10.secondOvershoot, first10 + kSecondOvershootAllowance) << particulars.name;
    EXPECT_LE(r.zigZag20.firstOvershoot, kMaxFirstOvershoot20) << particulars.name;
    // She checks her swing: a ship that overshoots is one that answered.
    EXPECT_GT(r.zigZag10.firstOvershoot, 0) << particulars.name;
    EXPECT_FALSE(r.stormStopped.capsized) << particulars.name;
    EXPECT_FALSE(r.stormUnderway.capsized) << particulars.name;
    // Without this, a storm that never reached the ship would pass both capsizing checks.
    EXPECT_GT(r.stormStopped.largestRoll, 0) << particulars.name << ": the storm did not blow";
    // Ties the verdict to the separate checks above: if Passes used a stricter limit than they do,
    // it would show here with the column named.
    EXPECT_TRUE(r.Passes()) << particulars.name << " misses " << r.Misses();
}

// Range leaves out its end, so this runs 0 to size - 1, and a ship added to the catalogue is tried
// without an edit here.
INSTANTIATE_TEST_SUITE_P(Templates, EveryShip,
                         ::testing::Range(0, static_cast<int>(content::ShipCatalog().size())));

TEST(SeaTrialOrder, SmallShipsTurnTighterThanLiners) {
    TrialResult yacht, liner;
    TurningCircle(kYacht, LengthOf(kYacht), yacht);
    TurningCircle(kLiner, LengthOf(kLiner), liner);
    EXPECT_LT(yacht.tactical, liner.tactical);
}

TEST(SeaTrialOrder, TheLaunchIsQuickAndTheCrudeCarrierSlowToAnswerAndToCheck) {
    TrialResult launch, carrier;
    // One run gives two sets of figures: the overshoots and times are returned, while the initial
    // turning goes into the TrialResult passed by pointer.
    const ZigZagResult quick = ZigZag(kLaunch, 10, LengthOf(kLaunch), &launch);
    const ZigZagResult slow = ZigZag(kCrudeCarrier, 10, LengthOf(kCrudeCarrier), &carrier);
    EXPECT_LT(launch.initialTurning, carrier.initialTurning);
    // A tenfold gap, not just an order: a launch that takes 4 s needs a carrier that takes more
    // than 40 s.
    EXPECT_LT(quick.firstSeconds * 10, slow.firstSeconds);
    // Lively: the launch swings on past her check further than the carrier does.
    EXPECT_GT(quick.firstOvershoot, slow.firstOvershoot);
}

TEST(SeaTrialOrder, PodShipsAndTheHelmAgreeOnPort) {
    // Every zig-zag starts to port; one that turned the other way would never reach her check.
    for (int ship : {kYacht, 9, 10}) {
        const ZigZagResult zz = ZigZag(ship, 10, LengthOf(ship));
        EXPECT_TRUE(zz.done) << content::ShipCatalog()[static_cast<std::size_t>(ship)].name;
    }
}

TEST(SeaTrialOrder, AtFullStormTheSmallCraftMayGoButAHalfStormLeavesTheLaunchUp) {
    const StormRide half = RideTheStorm(kLaunch, true);
    EXPECT_FALSE(half.capsized);
    EXPECT_LT(half.largestRoll, 100);
}

TEST(TrialSea, TheStormsWindBlowsOnHerBeamAndTheHelmRestsWhereOrdered) {
    TrialSea sea(kYacht, kTrialStorm);
    sea.Step();
    sea.WindOnTheBeam();
    for (int i = 0; i < 50; ++i) sea.Step();
    // Beam wind pushes 2 units sideways (the gusts swing it a little), head wind 0.08.
    EXPECT_GT(std::abs(sea.ship().baseShipWindForce.x), 1.9f);
    // A head wind would fail both bounds: it gives hardly any sideways push, and its 0.08 along
    // the ship is over 0.03.
    EXPECT_LT(std::abs(sea.ship().baseShipWindForce.z), 0.03f);

    // (An order within a degree of amidships is amidships: a small helm is put on from there.)
    for (float helm : {10.f, -10.f, 3.f, 0.f, 1.5f, -20.f}) {
        // Orders follow one another without a reset, so each starts from where the last left the
        // rudder. The 0 before 1.5 matters, because it makes that small helm start from amidships.
        sea.Helm(helm);
        for (int i = 0; i < 100; ++i) sea.Step();
        const Rudder* wheel = Rudder::instance();
        ASSERT_NE(wheel, nullptr);
        EXPECT_NEAR(wheel->rudderAngle, helm, 0.15f) << "ordered " << helm;
    }
}

// Seconds to run one length, and the overshoot allowed in degrees. The limit is 10 up to 10 s, 20
// from 30 s, and 5 plus half the time between them: 20 s gives 15 and 29.9 s gives 19.95.
struct OvershootCase {
    float lengthOverSpeed, limit;
};
class FirstOvershoot : public ::testing::TestWithParam<OvershootCase> {};

TEST_P(FirstOvershoot, GrowsWithTheTimeToRunHerLength) {
    EXPECT_FLOAT_EQ(FirstOvershootLimit10(GetParam().lengthOverSpeed), GetParam().limit);
}

// The cases sit on both sides of each bend, at 9.99 and 10 and at 29.9 and 30, so a jump or a
// shifted bend is caught.
INSTANTIATE_TEST_SUITE_P(Limits, FirstOvershoot,
                         ::testing::Values(OvershootCase{1.8f, 10}, OvershootCase{9.99f, 10},
                                           OvershootCase{10, 10}, OvershootCase{20, 15},
                                           OvershootCase{29.9f, 19.95f}, OvershootCase{30, 20},
                                           OvershootCase{48, 20}));

// A ship that passes everything by a margin; each case spoils one figure.
TrialResult Passing() {
    TrialResult r;
    r.lengthOverSpeed = 20;  // first overshoot of the 10/10 limited to 15°
    r.advance = 3, r.tactical = 4, r.stopping = 10, r.turned = r.stopped = true;
    r.initialTurning = 2, r.initiallyTurned = true;
    // Filled by position, so moving a member of ZigZagResult would change what these numbers mean.
    r.zigZag10 = {5, 8, 60, true};
    r.zigZag20 = {8, 9, 60, true};
    r.stormStopped = {30, false};
    r.stormUnderway = {30, false};
    return r;
}

// The column is the exact text Misses returns, joined by commas when several criteria fail. The
// spoiler is a plain function pointer, so its lambda cannot capture.
struct MissCase {
    const char* column;
    void (*spoil)(TrialResult&);
};
class Miss : public ::testing::TestWithParam<MissCase> {};

TEST_P(Miss, IsNamedByItsColumnAndFailsTheShip) {
    TrialResult r = Passing();
    // Proves the starting figures pass, so the failure below comes from the spoilt figure alone.
    ASSERT_TRUE(r.Passes()) << r.Misses();
    GetParam().spoil(r);
    EXPECT_FALSE(r.Passes());
    EXPECT_EQ(r.Misses(), GetParam().column);
}

// Spoilt figures lie just past their limits, such as 4.6 against 4.5. A manoeuvre not completed
// shares the column of its figure, and an unfinished 10/10 zig-zag names both of its overshoots.
INSTANTIATE_TEST_SUITE_P(
    Criteria, Miss,
    ::testing::Values(MissCase{"advance", [](TrialResult& r) { r.advance = 4.6f; }},
                      MissCase{"tactical", [](TrialResult& r) { r.tactical = 5.1f; }},
                      MissCase{"stop", [](TrialResult& r) { r.stopping = 15.1f; }},
                      MissCase{"stop", [](TrialResult& r) { r.stopped = false; }},
                      MissCase{"init", [](TrialResult& r) { r.initialTurning = 2.6f; }},
                      MissCase{"init", [](TrialResult& r) { r.initiallyTurned = false; }},
                      MissCase{"10/10", [](TrialResult& r) { r.zigZag10.firstOvershoot = 15.5f; }},
                      MissCase{"10/10 2nd",
                               [](TrialResult& r) { r.zigZag10.secondOvershoot = 30.5f; }},
                      MissCase{"10/10,10/10 2nd", [](TrialResult& r) { r.zigZag10.done = false; }},
                      MissCase{"20/20", [](TrialResult& r) { r.zigZag20.firstOvershoot = 25.5f; }},
                      MissCase{"roll0", [](TrialResult& r) { r.stormStopped.capsized = true; }},
                      MissCase{"roll7", [](TrialResult& r) { r.stormUnderway.capsized = true; }}));

// The launch's row is compared as text, so a change in her handling that alters a printed figure
// also needs the README's table updated.
TEST(SeaTrialTable, RowsAndHeadingAreTheReadmesAndAPassExitsZero) {
    std::ostringstream out, err;
    EXPECT_EQ(RunSeaTrials(kLaunch, out, err), 0);
    std::istringstream printed(out.str());
    std::string heading, row;
    std::getline(printed, heading);
    std::getline(printed, row);

    std::ifstream readme(DM_SOURCE_DIR "/README.md");
    ASSERT_TRUE(readme) << "README.md not found";
    std::string line;
    bool headingFound = false, rowFound = false;
    while (std::getline(readme, line)) {
        // Whole lines must match, spacing included; the heading and the row may stand anywhere in
        // the README.
        headingFound |= line == heading;
        rowFound |= line == row;
    }
    EXPECT_TRUE(headingFound) << "the README's trial table lacks the heading\n" << heading;
    EXPECT_TRUE(rowFound) << "the README's trial table lacks the row\n" << row;
}

// A bad argument exits with 2, apart from the 0 of a pass. The message spells out the catalogue's
// size, so this text changes when a ship is added.
TEST(SeaTrialTable, AShipNotInTheCatalogueIsABadCommandLine) {
    std::ostringstream out, err;
    EXPECT_EQ(RunSeaTrials(99, out, err), 2);
    EXPECT_NE(err.str().find("--ship must be below 16"), std::string::npos);
}

}  // namespace
}  // namespace dm::app
