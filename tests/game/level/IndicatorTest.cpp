/*
 * Runs an Indicator in a headless world and compares its fields, its two texts and its arrow with
 * tables of expected values. An IndicatorScene wires a ship at the origin to three goals at
 * different distances, and Settle then lets the first reading pass before anything is compared.
 * Goals are moved and the ship is turned before Settle; only the sea state test moves the ship
 * after it. Each case builds a fresh scene, so no state passes from one to the next.
 */
#include <cmath>
#include <string>

#include "LevelScene.h"
#include "game/level/Indicator.h"
#include "game/state/ObjContainer.h"
#include "render/Camera.h"
#include "ui/Canvas.h"
#include "ui/Rect.h"
#include "ui/Text.h"

namespace dm::test {
namespace {

constexpr Color kGreen{0.1f, 0.8f, 0.3f, 1};
constexpr Color kRed{1, 0, 0, 1};

// The ship at the origin heading +z; the three possible goals placed apart so that the
// chosen one shows in the distances: the target marker, the gate and the departure exit.
struct IndicatorScene : LevelScene {
    Indicator* ind = nullptr;
    GameObject* ship = nullptr;
    Transform* marker = nullptr;
    Transform* gate = nullptr;
    Transform* exit = nullptr;
    GameObject* arrow = nullptr;
    ui::Text* distanceLabel = nullptr;
    ui::Text* angleText = nullptr;

    IndicatorScene(int level, bool departure, float presetStartDistance = 0) {
        // The batch lives until the constructor returns, so every reference assigned below is in
        // place before it closes.
        World::CreationBatch batch(h.world);
        gm->levelDiff = level;
        gm->departure = departure;
        ship = &h.world.CreateObject("Ship");
        marker = &Place("TargetMarker", {0, 0, 925});  // 0.5 NM
        gate = &Place("Gate", {0, 0, 1850});           // 1 NM
        exit = &Place("DepartureExit", {0, 0, 3700});  // 2 NM
        arrow = &h.world.CreateObject("Arrow");
        // Both labels hang under the arrow, and the arrow is the object whose active flag the
        // tests read to tell shown from hidden.
        distanceLabel =
            &h.world.CreateObject("Distance", &arrow->transform()).AddComponent<ui::Text>();
        angleText = &h.world.CreateObject("Bearing", &arrow->transform()).AddComponent<ui::Text>();
        ind = &h.world.CreateObject("Indicator").AddComponent<Indicator>();
        ind->ship = ship;
        ind->target = marker;
        ind->targetGate = gate;
        ind->departureExit = exit;
        ind->indicatorImage = arrow;
        ind->distanceLabel = distanceLabel;
        ind->angleText = angleText;
        // Only the green is handed over. The red that the port cases expect is the component's
        // own.
        ind->indGreen = kGreen;
        ind->startDistance = presetStartDistance;  // as level generation would leave it
    }

    Transform& Place(const char* name, const Vec3& at) {
        Transform& t = h.world.CreateObject(name).transform();
        t.localPosition = at;
        return t;
    }

    // Past the start and the first reading, which comes within a second.
    void Settle() { Seconds(1.2f); }
};

struct StartCase {
    const char* name;
    int level;
    bool departure;
    // Nonzero only in the cases where the level must leave the given distance alone.
    float preset;
    // In nautical miles of 1850 m.
    float startDistance;
};

// The fixture is empty because the scene needs constructor arguments from the case, so the test
// body builds it.
class StartDistance : public ::testing::TestWithParam<StartCase> {};

// The goals lie at 0.5, 1 and 2 miles, so the result tells which one was measured: arriving on
// level 3 gives 1, the gate, while departing on level 2 gives 2, the exit. Arriving on level 2
// expects 0.05, which is none of the three distances. The kept values 0.7 and 0.9 match no goal
// either, so a measurement that overwrote them would fail the case.
TEST_P(StartDistance, MeasuresTheRightGoalOrKeepsTheGivenOne) {
    const StartCase& c = GetParam();
    IndicatorScene s(c.level, c.departure, c.preset);
    s.Settle();
    EXPECT_NEAR(s.ind->startDistance, c.startDistance, 1e-5f);
}

// The lambda at the end turns each row's name into the test's name, so names must be unique within
// a table and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartDistance,
    ::testing::Values(StartCase{"ArrivalFirstLevelToMarker", 0, false, 0, 0.5f},
                      StartCase{"ArrivalSecondLevelToMarker", 1, false, 0, 0.5f},
                      StartCase{"ArrivalLevelTwoIsShort", 2, false, 0, 0.05f},
                      StartCase{"ArrivalLevelThreeToGate", 3, false, 0, 1},
                      StartCase{"ArrivalIslandsToGate", 22, false, 0, 1},
                      StartCase{"ArrivalHarbourKeepsGiven", 30, false, 0.7f, 0.7f},
                      StartCase{"ArrivalPieceKeepsGiven", 10, false, 0.7f, 0.7f},
                      StartCase{"DepartureLevelTwoToExit", 2, true, 0, 2},
                      StartCase{"DepartureHarbourKeepsGiven", 40, true, 0.9f, 0.9f}),
    [](const auto& info) { return std::string(info.param.name); });

struct LabelCase {
    const char* name;
    // A cable is a tenth of the mile shown, so 1.6 cables read 0.16.
    float cables;
    const char* label;
    bool shown;
};

class DistanceLabel : public ::testing::TestWithParam<LabelCase> {};

// Under a mile the label keeps two decimals and beyond it one: 23.4 cables are 2.34 miles and read
// "2.3". Trailing zeros are dropped, so 20 cables read "2". Under one cable the arrow is hidden
// but the text is still written, which is why the 0.9 case expects "0.09" as well.
TEST_P(DistanceLabel, ReadsNauticalMilesAndHidesClose) {
    const LabelCase& c = GetParam();
    IndicatorScene s(0, false);
    s.marker->localPosition = {0, 0, c.cables * Indicator::kCable};
    s.Settle();
    EXPECT_EQ(s.distanceLabel->text, c.label);
    EXPECT_EQ(s.arrow->activeSelf(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, DistanceLabel,
                         ::testing::Values(LabelCase{"WithinAMile", 1.6f, "0.16", true},
                                           LabelCase{"BeyondAMile", 23.4f, "2.3", true},
                                           LabelCase{"WholeMiles", 20, "2", true},
                                           LabelCase{"JustWithinTenCables", 10, "1", true},
                                           LabelCase{"UnderACable", 0.9f, "0.09", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each wait is slightly over a second, long enough for another reading to take up the changed
// flag. Coming back matters as much as hiding: the arrow must not stay off once the engine room is
// left.
TEST(DistanceLabel, HiddenInTheEngineRoomAndBackAfter) {
    IndicatorScene s(0, false);
    s.Settle();
    ASSERT_TRUE(s.arrow->activeSelf());
    s.ind->isEngineRoom = true;
    s.Seconds(1.05f);
    EXPECT_FALSE(s.arrow->activeSelf());
    s.ind->isEngineRoom = false;
    s.Seconds(1.05f);
    EXPECT_TRUE(s.arrow->activeSelf());
}

struct BearingCase {
    const char* name;
    float goalBearing;  // degrees from the bow, + to starboard
    float shipYaw;
    const char* text;
    bool green;
};

class Bearing : public ::testing::TestWithParam<BearingCase> {};

TEST_P(Bearing, ShowsTheAngleGreenToStarboard) {
    const BearingCase& c = GetParam();
    IndicatorScene s(0, false);
    s.ship->transform().SetEulerAngles({0, c.shipYaw, 0});
    // The bearing from the bow plus the ship's yaw gives the direction in the world, with sine for
    // x and cosine for z because yaw 0 looks along +z. Heading 270 with the goal 10 to starboard
    // gives 280 degrees, which puts the marker near (-985, 300, 174).
    const float rad = (c.shipYaw + c.goalBearing) * 3.14159265f / 180;
    // Raised above the ship: only the horizontal direction counts.
    s.marker->localPosition = Vec3{std::sin(rad), 0, std::cos(rad)} * 1000.f + Vec3{0, 300, 0};
    s.Settle();
    // The two bytes are the degree sign in UTF-8. The text has no minus sign: -10 reads "10", and
    // the colour alone tells port from starboard.
    EXPECT_EQ(s.angleText->text, std::string(c.text) + "\xC2\xB0");
    const Color expected = c.green ? kGreen : kRed;
    EXPECT_EQ(s.angleText->color, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Bearing,
    ::testing::Values(BearingCase{"TenToPort", -10, 0, "10", false},
                      BearingCase{"TenToStarboard", 10, 0, "10", true},
                      BearingCase{"TenToStarboardHeadingWest", 10, 270, "10", true},
                      BearingCase{"AlmostAsternToPort", -170, 40, "170", false},
                      BearingCase{"Abeam", 90, 0, "90", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct WaveCase {
    const char* name;
    bool departure;
    float shipZ;  // metres from the start, toward the goals
    float k_wave;
};

class SeaState : public ::testing::TestWithParam<WaveCase> {};

// The expected values fit twice a distance in miles, held between 0.4 and 1. Departing, the
// distance is counted from the start: 555 m is 0.3 miles and gives 0.6. Arriving, it is what
// remains to the gate: at 1295 m there are 555 m left, again 0.6, and at 1600 m the 250 m left
// would give 0.27, so the lower limit of 0.4 holds.
TEST_P(SeaState, CalmNearTheStartDepartingNearTheGoalArriving) {
    const WaveCase& c = GetParam();
    IndicatorScene s(5, c.departure);
    s.Settle();
    // The ship moves only now, so the start distance was taken with it at the origin. Moving it
    // before Settle would change what the departing cases measure from.
    s.ship->transform().localPosition = {0, 0, c.shipZ};
    s.h.Frames(2);
    EXPECT_NEAR(s.ind->k_wave, c.k_wave, 1e-4f);
}

// Arriving on level 5 the goal is the gate, 1850 m out; departing it is the exit at 3700 m.
INSTANTIATE_TEST_SUITE_P(Cases, SeaState,
                         ::testing::Values(WaveCase{"DepartingAtTheStart", true, 0, 0.4f},
                                           WaveCase{"DepartingStill370m", true, 370, 0.4f},
                                           WaveCase{"DepartingHalfway", true, 555, 0.6f},
                                           WaveCase{"DepartingOut", true, 925, 1},
                                           WaveCase{"DepartingNearTheExit", true, 3600, 1},
                                           WaveCase{"ArrivingFarOut", false, 0, 1},
                                           WaveCase{"ArrivingNearTheGate", false, 1600, 0.4f},
                                           WaveCase{"ArrivingCloser", false, 1295, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ArrowCase {
    const char* name;
    Vec3 goal;  // the camera sits at the origin looking along +z
    Vec2 screen;
};

class Arrow : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(Arrow, PointsAtTheGoalInsideTheMargins) {
    const ArrowCase& c = GetParam();
    IndicatorScene s(0, false);
    ui::Rect* arrowRect = nullptr;
    {
        // The inner block closes this batch before Settle runs the first frame. The rectangle's
        // pointer is declared outside because the checks below still need it.
        World::CreationBatch batch(s.h.world);
        ui::Canvas& hud = ui::CreateCanvas(s.h.world, "Hud");  // 1280 x 720: margins of 50
        s.h.world.CreateObject("ObjContainer").AddComponent<ObjContainer>().canvas = hud.rect();
        arrowRect = &ui::CreateWidget(s.h.world, "ArrowRect", hud.rect());
        s.ind->indicatorRect = arrowRect;
        GameObject& cam = s.h.world.CreateObject("MainCamera");
        // The test hands the Indicator no camera; the tag marks this one as the main camera.
        cam.tag = Camera::kMainCameraTag;
        cam.AddComponent<Camera>();
        s.marker->localPosition = c.goal;
    }
    s.Settle();
    EXPECT_FLOAT_EQ(s.ind->margin, 50);
    EXPECT_NEAR(s.ind->screenPoint.x, c.screen.x, 0.01f);
    EXPECT_NEAR(s.ind->screenPoint.y, c.screen.y, 0.01f);
    EXPECT_NEAR(arrowRect->screenPosition().x, c.screen.x, 0.01f);
    EXPECT_NEAR(arrowRect->screenPosition().y, c.screen.y, 0.01f);
}

// With margins of 50 the arrow stays within 50 to 1230 across and 50 to 670 up. A goal straight
// ahead lands on the centre, (640, 360), and one far to starboard stops at 1280 - 50 = 1230. Goals
// behind the camera still get a side edge: the one dead astern goes to the left at mid height
// although it is 300 m up, and the one far to the right keeps the right edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, Arrow,
    ::testing::Values(ArrowCase{"DeadAhead", {0, 0, 1000}, {640, 360}},
                      ArrowCase{"FarToStarboard", {10000, 0, 100}, {1230, 360}},
                      ArrowCase{"HighUp", {0, 10000, 100}, {640, 670}},
                      ArrowCase{"DeadAsternOnTheLeft", {0, 300, -1000}, {50, 360}},
                      ArrowCase{"BehindBeyondTheRightEdge", {10000, 0, -100}, {1230, 360}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dm::test
