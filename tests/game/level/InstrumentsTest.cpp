/*
 * Drives the director's bridge instruments by hand and checks what they show and sound: readouts,
 * map symbols and zoom, thrusters, search lights and horn. InstrumentScene supplies a bare ship
 * body, the three readouts and helpers that make widgets and sounds; each test then wires the
 * further parts it needs. As a rule a frame runs after the wiring, before the instruments are
 * worked. Readouts and map symbols are checked after more frames, while zoom, slider and light
 * changes must show as soon as the call returns. The time scale is shared by all scenes and is put
 * back when a scene ends.
 */
#include <array>
#include <string>
#include <vector>

#include "LevelScene.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/Time.h"
#include "game/level/Indicator.h"
#include "game/state/DaySwitchSource.h"
#include "render/Camera.h"
#include "render/ParticleSystem.h"
#include "ui/Image.h"
#include "ui/Rect.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace dm::test {
namespace {

constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
// A std::string and not a plain literal, so that it can be joined with + to the character pointers
// in the case tables.
const std::string kDeg = "\xC2\xB0";

// The director with its instruments' widgets and sounds, and the player's ship as a bare
// body, placed and spun by the tests.
struct InstrumentScene : LevelScene {
    Rigidbody* body = nullptr;
    ui::Text *speed = nullptr, *turn = nullptr, *heading = nullptr;

    InstrumentScene() {
        World::CreationBatch batch(h.world);
        body = &MakeShipBody({0, 0, 0});
        disp->shipBaseRigid = body;
        speed = &Label("Speed");
        turn = &Label("TurnRate");
        heading = &Label("Heading");
        disp->tugSpeed = speed;
        disp->degSec = turn;
        disp->tugAngle = heading;
    }
    // The time scale is static and outlives the world, so a horn case run at double speed would
    // otherwise speed up the tests after it.
    ~InstrumentScene() { Time::SetTimeScale(1); }

    ui::Rect& Widget(const char* name) { return ui::CreateWidget(h.world, name); }
    ui::Text& Label(const char* name) { return Widget(name).gameObject().AddComponent<ui::Text>(); }
    AudioSource& Sound(const char* name) {
        AudioSource& s = h.world.CreateObject(name).AddComponent<AudioSource>();
        // A silent clip gives the source something to play, so isPlaying can be checked without a
        // sound file.
        s.clip = AudioClip::Silent(name, 5);
        return s;
    }
    // The ship turned `yaw` degrees, sailing `forward` m/s along its bow, turning `omega`
    // rad/s about the vertical.
    void Sail(float yaw, float forward, float omega) {
        // The rotation has to come first, because the next line takes the velocity along the bow
        // as it points at that moment.
        body->SetRotation(math::FromEuler(0, yaw, 0));
        body->SetVelocity(body->transform().forward() * forward);
        body->SetAngularVelocity({0, omega, 0});
    }
};

struct ReadoutCase {
    const char* name;
    float yaw, forward, omega;
    const char* speed;
    Color speedColor;
    const char* turn;  // degrees a minute
    Color turnColor;
    const char* heading;
};

class Readouts : public ::testing::TestWithParam<ReadoutCase> {};

TEST_P(Readouts, ShowSpeedTurnRateAndHeading) {
    const ReadoutCase& c = GetParam();
    InstrumentScene s;
    // One frame passes before the ship is set moving, so the readings come from a director that is
    // already running.
    s.h.Frames(1);
    s.Sail(c.yaw, c.forward, c.omega);
    s.h.Frames(3);
    EXPECT_NEAR(s.disp->v, c.forward, 1e-3f);
    EXPECT_EQ(s.speed->text, c.speed);
    EXPECT_EQ(s.speed->color, c.speedColor);
    EXPECT_EQ(s.turn->text, c.turn + kDeg + "/m");
    EXPECT_EQ(s.turn->color, c.turnColor);
    EXPECT_EQ(s.heading->text, c.heading + kDeg);
}

// 0.01 rad/s is 34.4 degrees a minute.
INSTANTIATE_TEST_SUITE_P(
    Cases, Readouts,
    ::testing::Values(
        ReadoutCase{"AsternHeadingNorth", 0, -1.26f, 0, "-2.5kt", kRed, "0", kRed, "0"},
        ReadoutCase{"CreepingAheadHeadingEast", 90, 0.024f, 0, "0kt", kGreen, "0", kRed, "90"},
        ReadoutCase{"PortTurnHeadingWest", 270, 3, -0.01f, "6kt", kGreen, "34", kRed, "270"},
        ReadoutCase{"StarboardTurnHeadingSouth", 180, 5.1f, 0.01f, "10.2kt", kGreen, "34", kGreen,
                    "180"}),
    [](const auto& info) { return std::string(info.param.name); });

// At zoom 1 the map shows 0.128 units a metre, so a goal 200 m to starboard and 300 m ahead lies
// 25.6 right of and 38.4 above the ship's mark. A goal off the map is drawn back along its line to
// the ship: at 3000 m right and 300 m ahead, the 128 units to the edge allow 128 / 3000 a metre,
// and the 300 m become 12.8, giving (256, 87.8). A tug's mark is not drawn back and may leave the
// map.
TEST(MapSymbols, PinTheGoalToTheEdgeTowardItAndTugsNot) {
    InstrumentScene s;
    Indicator& ind = s.h.world.CreateObject("Indicator").AddComponent<Indicator>();
    // Switched off, the Indicator serves only as the holder of the target, and its missing ship,
    // labels and arrow do not matter.
    ind.SetEnabled(false);
    GameObject& goal = s.h.world.CreateObject("Goal");
    ind.target = &goal.transform();
    s.disp->indicator = &ind;
    ui::Rect& goalMark = s.Widget("GoalMark");
    ui::Rect& tugMark = s.Widget("TugMark");
    s.disp->targetMapImage = &goalMark;
    s.disp->tugMapBlue = &tugMark;
    GameObject& tug = s.h.world.CreateObject("Tug");
    s.disp->tugBlue = &tug;
    // Heading east from (1000, 0, 500): starboard is south (-z).
    s.body->SetPosition({1000, 0, 500});
    s.body->SetRotation(math::FromEuler(0, 90, 0));
    s.h.Frames(1);
    // The expected positions hold for this scale only, so the test stops here if the level starts
    // at another zoom.
    ASSERT_FLOAT_EQ(s.disp->kMap, 1);

    struct Case {
        float right, ahead;  // metres from the ship
        Vec2 goal;           // on the 256-unit map, the ship at (128, 75)
    };
    for (const Case& c : {Case{3000, 300, {256, 87.8f}}, Case{-3000, 300, {0, 87.8f}},
                          Case{100, 5000, {131.62f, 256}}, Case{-100, -3000, {125.5f, 0}},
                          Case{200, 300, {153.6f, 113.4f}}}) {
        // With the bow to the east, metres ahead add to x and metres to starboard subtract from z.
        const Vec3 at = Vec3{1000, 0, 500} + Vec3{c.ahead, 0, -c.right};
        goal.transform().SetPosition(at);
        tug.transform().SetPosition(at);
        s.h.Frames(1);
        EXPECT_NEAR(goalMark.anchoredPosition.x, c.goal.x, 0.01f) << c.right << "," << c.ahead;
        EXPECT_NEAR(goalMark.anchoredPosition.y, c.goal.y, 0.01f) << c.right << "," << c.ahead;
    }
    goal.transform().SetPosition({1300, 0, -2500});  // 3000 m to starboard, 300 m ahead
    tug.transform().SetPosition({1300, 0, -2500});
    s.h.Frames(1);
    // 3000 m at 0.128 units a metre is 384, and 128 + 384 = 512, twice the width of the map.
    EXPECT_NEAR(tugMark.anchoredPosition.x, 512, 0.01f);
    EXPECT_NEAR(tugMark.anchoredPosition.y, 113.4f, 0.01f);
    // The offset is kept in metres in the ship's own frame, x to starboard and z ahead, whatever
    // the map does with it.
    EXPECT_NEAR(s.disp->targetTugPos.x, 3000, 0.05f);
    EXPECT_NEAR(s.disp->targetTugPos.z, 300, 0.05f);
}

// The presses run on from one another, so the order of the steps matters. From the middle index 1,
// "-" leads to 2 and a second press stays there; three presses of "+" lead to 1, to 0, and then
// stay at 0. Each end is pressed twice to show that the index stops instead of leaving the array
// of zoom values.
TEST(MapZoom, StopsAtBothEndsAndHidesTheButtonThatWouldLeaveTheRange) {
    InstrumentScene s;
    GameObject& minus = s.h.world.CreateObject("MapMinus");
    GameObject& plus = s.h.world.CreateObject("MapPlus");
    Camera& eye = s.h.world.CreateObject("MapCamera").AddComponent<Camera>();
    s.disp->mapMinus = &minus;
    s.disp->mapPlus = &plus;
    s.disp->mapCamera = &eye;
    s.h.Frames(1);
    EXPECT_TRUE(minus.activeSelf() && plus.activeSelf()) << "the level starts mid-range";

    struct Step {
        int press;  // +1 from "-", -1 from "+"
        int index;
        bool minusShown, plusShown;
    };
    for (const Step& st :
         {Step{1, 2, false, true}, Step{1, 2, false, true}, Step{-1, 1, true, true},
          Step{-1, 0, true, false}, Step{-1, 0, true, false}}) {
        s.disp->MapZoom(st.press);
        EXPECT_EQ(s.disp->mapZoomInd, st.index);
        EXPECT_EQ(s.disp->kMap, s.disp->mapZoomValue[static_cast<std::size_t>(st.index)]);
        EXPECT_EQ(minus.activeSelf(), st.minusShown) << st.index;
        EXPECT_EQ(plus.activeSelf(), st.plusShown) << st.index;
        // The camera's half height grows as the scale shrinks: scale 1 gives 2000.
        EXPECT_FLOAT_EQ(eye.orthographicSize, 2000 / s.disp->kMap);
    }
    EXPECT_GT(s.disp->mapZoomValue[0], s.disp->mapZoomValue[2]) << "\"-\" sees farther";
}

struct ThrusterScene : InstrumentScene {
    std::array<ui::Slider*, 2> slider{};
    std::array<ui::Rect*, 2> red{}, green{};
    AudioSource* sound = nullptr;
    ParticleSystem* foam = nullptr;

    ThrusterScene() {
        for (int i = 0; i < 2; ++i) {
            const auto k = static_cast<std::size_t>(i);
            ui::Slider& sl = Widget("Thruster").gameObject().AddComponent<ui::Slider>();
            sl.SetRange(-1, 1);
            // The index is captured by value because the loop variable is gone by the time a
            // slider moves. The scene is captured by pointer, so it must stay where it was built.
            sl.onValueChanged.Subscribe([this, i](float) { disp->ThrusterSliderChange(i); });
            slider[k] = &sl;
            red[k] = &Widget("Red");
            green[k] = &Widget("Green");
            disp->thrusterSlider[k] = &sl;
            disp->sliderRed[k] = red[k];
            disp->sliderGreen[k] = green[k];
        }
        sound = &Sound("Thruster");
        disp->thrusterSound = sound;
        foam = &h.world.CreateObject("BowFoam").AddComponent<ParticleSystem>();
        // The foam starts at +2 across the hull, so a move to the other side shows as a change of
        // sign.
        foam->transform().localPosition = {2, -3, 40};
        disp->thrusterFoam[0] = foam;
        h.Frames(1);
    }
};

TEST(Thrusters, BarsAndPitchFollowTheSlidersAndSmallSettingsSnapToZero) {
    ThrusterScene s;
    struct Move {
        int slider;
        float to;
        float settles;  // the slider's value after the change
        float pitch;
    };
    for (const Move& m : {Move{0, 0.6f, 0.6f, 0.9f}, Move{1, -0.8f, -0.8f, 1.2f},
                          Move{1, 0.03f, 0, 0.9f}, Move{0, 0.03f, 0, 0}}) {
        const auto k = static_cast<std::size_t>(m.slider);
        s.slider[k]->SetValue(m.to);
        EXPECT_FLOAT_EQ(s.slider[k]->value(), m.settles) << m.to;
        EXPECT_FLOAT_EQ(s.green[k]->sizeDelta.y, m.settles * 240) << m.to;
        EXPECT_FLOAT_EQ(s.red[k]->sizeDelta.y, m.settles * -240) << m.to;
        EXPECT_FLOAT_EQ(s.sound->pitch, m.pitch) << m.to;
    }
}

// A positive setting puts the foam at -2 and a negative one at +2, with 200 particles a second at
// full deflection, so 0.3 gives 60. On the desktop the foam is left as it was, and each change
// raises thrusterFoamPC with the slider's index instead.
TEST(Thrusters, FoamComesOutOnTheSideThePushLeavesFromUnlessOnTheDesktop) {
    for (bool desktop : {false, true}) {
        ThrusterScene s;
        s.gm->isPC = desktop;
        std::vector<int> raised;
        s.disp->thrusterFoamPC.Subscribe([&raised](std::int32_t id) { raised.push_back(id); });
        struct Move {
            float to;
            float foamX;  // metres, local to the hull
            float rate;   // particles a second
        };
        for (const Move& m : {Move{0.6f, -2, 120}, Move{0.3f, -2, 60}, Move{-0.8f, 2, 160}}) {
            const float rateBefore = s.foam->emissionRate;
            s.slider[0]->SetValue(m.to);
            if (desktop) {
                EXPECT_FLOAT_EQ(s.foam->transform().localPosition.x, 2);
                EXPECT_FLOAT_EQ(s.foam->emissionRate, rateBefore);
            } else {
                EXPECT_FLOAT_EQ(s.foam->transform().localPosition.x, m.foamX) << m.to;
                EXPECT_FLOAT_EQ(s.foam->emissionRate, m.rate) << m.to;
            }
        }
        // The outer parentheses are needed: the preprocessor would take the commas inside the
        // braces as separators between macro arguments.
        EXPECT_EQ(raised, (desktop ? std::vector<int>{0, 0, 0} : std::vector<int>{}));
    }
}

// Day and night as a day cycle would announce them.
struct FixedDay : DaySwitchSource {
    Notification<bool> daySwitch;
    Notification<bool>& DaySwitch() override { return daySwitch; }
    bool IsDay() const override { return true; }
    Routine SmokeColorChange(bool, std::vector<Ref<ParticleSystem>>) override { co_return; }
};

// The event carries true for day and false for night. Nightfall offers the button, and daybreak
// both hides it and puts out lights that were left on. That goes through searchLightsToggle again,
// so the count must reach 2: a missing second call would leave the lights burning while spotOn
// says they are off.
TEST(SearchLights, SwitchAtNightAndGoOutAtDaybreak) {
    InstrumentScene s;
    FixedDay day;
    // Provided before the first frame, so the director finds the day source when it starts.
    s.h.world.ProvideService<DaySwitchSource>(&day);
    ui::Rect& buttonRect = s.Widget("SpotButton");
    ui::Image& face = buttonRect.gameObject().AddComponent<ui::Image>();
    GameObject& button = buttonRect.gameObject();
    // Hidden from the start, so that finding it active after nightfall proves that the event
    // showed it.
    button.SetActive(false);
    int toggles = 0;
    s.disp->spotButton = &button;
    s.disp->spotSwitch = &s.Sound("Switch");
    s.disp->searchLightsToggle = [&toggles] { ++toggles; };
    s.gm->isNight = false;
    s.h.Frames(1);

    day.daySwitch.Raise(false);
    EXPECT_TRUE(button.activeSelf());
    s.disp->SpotSwitch();
    EXPECT_TRUE(s.disp->spotOn);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(face.color, (Color{0, 0, 1, 1}));
    EXPECT_TRUE(s.disp->spotSwitch->isPlaying());

    day.daySwitch.Raise(true);
    EXPECT_FALSE(button.activeSelf());
    EXPECT_FALSE(s.disp->spotOn);
    EXPECT_EQ(toggles, 2);
    EXPECT_EQ(face.color, (Color{0.5f, 0.5f, 0.5f, 1}));

    s.disp->isEnd = true;  // a ship going down offers no lights
    day.daySwitch.Raise(false);
    EXPECT_FALSE(button.activeSelf());
    // The day source is declared after the scene and so is destroyed before it. Taking it back
    // here keeps the world from holding a pointer to a dead object.
    s.h.world.ProvideService<DaySwitchSource>(nullptr);
}

class Horn : public ::testing::TestWithParam<float> {};

// The waits are in unscaled time, so dividing by the multiplier gives the same game time at both
// speeds: 0.25 s of fade takes 0.125 s at double speed. Halfway through the volume is near 0.5,
// with a wide tolerance because the check falls on whole frames.
TEST_P(Horn, FadesOutOverHalfASecondOfGameTime) {
    const float multiplier = GetParam();
    InstrumentScene s;
    AudioSource& horn = s.Sound("Horn");
    s.disp->shipHorn = &horn;
    s.h.Frames(1);
    Time::SetTimeScale(multiplier);
    s.disp->HornPlay();
    s.Seconds(1);
    EXPECT_TRUE(horn.isPlaying());
    EXPECT_FLOAT_EQ(horn.volume, 1);

    // Read at the frames nearest to 0.25, 0.45 and 0.55 s of game time after the release.
    s.disp->HornStop();
    s.Seconds(0.25f / multiplier);
    EXPECT_TRUE(horn.isPlaying());
    EXPECT_NEAR(horn.volume, 0.5f, 0.15f);
    s.Seconds(0.2f / multiplier);
    EXPECT_TRUE(horn.isPlaying());
    s.Seconds(0.1f / multiplier);
    EXPECT_FALSE(horn.isPlaying());

    s.disp->HornPlay();  // blown again: full volume, and no fade left over
    // A second is longer than the whole fade, so a fade still running from the earlier release
    // would have silenced the horn by now.
    s.Seconds(1);
    EXPECT_TRUE(horn.isPlaying());
    EXPECT_FLOAT_EQ(horn.volume, 1);
}

INSTANTIATE_TEST_SUITE_P(TimeMultipliers, Horn, ::testing::Values(1.f, 2.f));

}  // namespace
}  // namespace dm::test
