// The day cycle's set-up and its steps: step size, wrapping, day/night crossings, dust,
// ambient and reflection light, and a scene that lacks parts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkyScene.h"
#include "game/sea/WaveGenerator.h"
#include "math/Angles.h"

namespace dm {
namespace {

using test::SkyScene;

// Each row is read after a single frame, which runs the start but no cycle step, so timeOfDay must
// still be exactly the 0.3 handed in. Quality 2, 1 and 0 give steps of 0.5, 1 and 2 seconds. The
// lower minIntensity of 0.1 goes with windForce 0 and 0.2 with the windy rows, while the overcast
// sky alone brings the light down to 0.6.
TEST(DayCycleStart, TakesQualitySkyAndWindFromTheGameState) {
    struct Case {
        int quality, skyInd, windForce;
        float refreshTime;
        int sunDisk;  // -1: left alone
        bool overcast;
        float light, minIntensity;
    };
    const Case cases[] = {
        {2, 0, 1, 0.5f, 2, false, 1, 0.2f},
        {1, 0, 1, 1, 1, false, 1, 0.2f},
        {0, 0, 0, 2, 0, false, 1, 0.1f},
        {2, 1, 0, 0.5f, -1, true, 0.6f, 0.1f},
        {0, 1, 3, 2, -1, true, 0.6f, 0.2f},
        {5, 7, 1, 2, 5, false, 1, 0.2f},  // out of range: slowest steps, clear sky
    };
    for (const Case& c : cases) {
        SkyScene s(c.quality, c.skyInd, 0.3f);
        // Set before Build, because the cycle takes the wind from the game state when it starts.
        s.gm->windForce = c.windForce;
        DayCycleManager& day = s.Build();
        s.h.Frames(1);
        const std::string at = std::to_string(c.quality) + " sky " + std::to_string(c.skyInd);
        EXPECT_EQ(day.refreshTime, c.refreshTime) << at;
        EXPECT_EQ(day.timeOfDay, 0.3f) << at;
        EXPECT_EQ(s.rs.skybox, c.overcast ? s.overcastSky : s.clearSky) << at;
        // GetInt falls back to -1 when the property was never written, so the overcast rows prove
        // that the clear sky's material is not touched.
        EXPECT_EQ(s.clearSky->GetInt("_SunDisk", -1), c.sunDisk) << at;
        EXPECT_EQ(s.sun->color, c.overcast ? Color(0.5f, 0.5f, 0.5f, 1) : Color{}) << at;
        EXPECT_EQ(s.stars->gameObject().activeSelf(), !c.overcast) << at;
        EXPECT_EQ(day.ambientK, c.light) << at;
        EXPECT_EQ(day.sunIntensity, c.light) << at;
        EXPECT_EQ(day.minIntensity, c.minIntensity) << at;
        EXPECT_EQ(day.daySwitch.Count(), 3u) << at;  // the stars, the search lights, this test
        EXPECT_EQ(day.dust.Count(), 2u) << at;       // the windows and this test
    }
}

TEST(DayCycleStart, DesktopStormTurnsOnTheWind) {
    struct Case {
        bool isPC;
        float storm;
        bool wind;
    };
    for (const Case& c :
         {Case{true, 0.6f, true}, Case{true, 0.5f, false}, Case{false, 0.9f, false}}) {
        SkyScene s;
        s.gm->isPC = c.isPC;
        s.gm->stormForce = c.storm;
        s.Build();
        s.h.Frames(1);
        EXPECT_EQ(s.wind->activeSelf(), c.wind) << c.isPC << " " << c.storm;
    }
}

TEST(DayCycleStart, ConnectsTheSeaToTheDaySwitch) {
    SkyScene s;
    WaveGenerator* sea = nullptr;
    // The sea is made inside the tune callback so that it belongs to the same creation batch as
    // the cycle. Both then exist before either wakes, and the start can connect them.
    s.Build([&](DayCycleManager&) {
        GameObject& o = s.h.world.CreateObject("WaveGenerator");
        sea = &o.AddComponent<WaveGenerator>();
        sea->detailLevel = 0;
    });
    s.h.Frames(1);
    EXPECT_EQ(sea->daySwitch, &s.day->daySwitch);
    EXPECT_EQ(sea->windSound.get(), s.wind);
    EXPECT_EQ(s.day->daySwitch.Count(), 4u);  // the stars, NightSet, the search lights, this test

    // Components below the sky hear it through the world.
    DaySwitchSource* source = s.h.world.Service<DaySwitchSource>();
    ASSERT_EQ(source, s.day);
    EXPECT_EQ(&source->DaySwitch(), &s.day->daySwitch);
    EXPECT_EQ(source->IsDay(), s.day->isDay);
    // Destroying the object must also withdraw the service, or components would keep a pointer to
    // a dead cycle. Both source and s.day dangle from here on, so only the lookup is checked.
    s.h.world.DestroyImmediate(s.day->gameObject());
    EXPECT_EQ(s.h.world.Service<DaySwitchSource>(), nullptr);
}

// With a straight sun curve the sun value reads back the time of day before wrapping.
TEST(DayCycleSteps, StepSizeFollowsQualityWhateverTheDayLength) {
    struct Case {
        int quality;
        float dayDuration;
    };
    // Quality alone picks the seconds between steps, and the day length only scales how far each
    // one moves. Quality 2 moves 0.5 / 30 = 0.0167 of a day per step, but 0.5 / 600 = 0.00083 in a
    // 600 s day. The largest move, 2 / 30 at quality 0, ends at 0.2 + 4 * 0.0667 = 0.467, so no
    // row wraps.
    for (const Case& c : {Case{2, 30}, Case{1, 30}, Case{0, 30}, Case{2, 600}}) {
        SkyScene s(c.quality, 0, 0.2f);
        DayCycleManager& day = s.Build([&](DayCycleManager& d) {
            d.dayDuration = c.dayDuration;
            d.sunCurve = Curve::Linear(0, 0, 2, 2);
        });
        s.StartCycle();
        const float step = day.refreshTime / c.dayDuration;
        // Counting begins at 1 because StartCycle has already taken the first step.
        for (int i = 1; i <= 4; ++i) {
            const std::string at = std::to_string(c.quality) + " step " + std::to_string(i);
            EXPECT_NEAR(day.timeOfDay, 0.2f + static_cast<float>(i) * step, 1e-6f) << at;
            EXPECT_NEAR(day.sunCurveValue, day.timeOfDay, 1e-6f) << at;
            s.h.Frames(1);  // nothing moves between steps
            EXPECT_NEAR(day.timeOfDay, 0.2f + static_cast<float>(i) * step, 1e-6f) << at;
            // The frame spent on the check above is taken off the wait, so that each round lasts
            // exactly one refreshTime and the checks stay in line with the steps.
            s.h.Seconds(day.refreshTime - test::HeadlessWorld::kFrame);
        }
    }
    SkyScene s(2);
    s.Build();
    s.StartCycle();
    const float before = s.day->timeOfDay;
    s.Step();
    EXPECT_NEAR(s.day->timeOfDay - before, 1.f / 60, 1e-6f);  // 0.5 s of a 30 s day
}

// One step from 0.99 gives t = 1.00667. The sun curve is read at that value, so the sun's
// intensity is 1.00667 too. Then the time wraps to 0.00667, and both the sun's angle (0.00667 *
// 360 = 2.4 degrees) and the atmosphere use the wrapped time. Swapping the order would make the
// curve read 0.00667 instead.
TEST(DayCycleSteps, CurveIsReadBeforeWrappingAndTheSunAfter) {
    SkyScene s(2, 0, 0.99f);
    const Curve atmosphere = Curve::Linear(0, 0, 1, 1);
    DayCycleManager& day = s.Build([&](DayCycleManager& d) {
        // The line runs on to 2, so a time past 1 gives its own value back. A curve ending at 1
        // would hold its end and hide whether the wrap came first.
        d.sunCurve = Curve::Linear(0, 0, 2, 2);
        d.atmosphereThick = atmosphere;
    });
    s.StartCycle();
    const float t = 0.99f + 1.f / 60;
    EXPECT_NEAR(day.sunCurveValue, t, 1e-6f);
    EXPECT_NEAR(day.timeOfDay, t - 1, 1e-6f);
    const Vec3 e = s.sun->transform().localEulerAngles();
    EXPECT_NEAR(e.x, (t - 1) * 360, 1e-3f);
    EXPECT_NEAR(e.y, 270, 1e-3f);  // −90 read back in 0..360
    EXPECT_NEAR(s.clearSky->GetFloat("_AtmosphereThickness"), t - 1, 1e-5f);
    EXPECT_NEAR(s.sun->intensity, t, 1e-6f);
}

// The overcast sky gets the sun value as its exposure and the clear sky gets the atmosphere curve.
// The HasFloat checks make sure that the sky not in use is never written. The sun's intensity is
// the curve value times the sky's light, so 0.6 * 0.7 = 0.42 under the overcast sky and 0.7 under
// the clear one.
TEST(DayCycleSteps, SkyMaterialOfTheChosenSky) {
    for (int sky : {0, 1}) {
        SkyScene s(2, sky, 0.2f);
        s.Build([](DayCycleManager& d) {
            d.sunCurve = Curve::Constant(0.7f);
            d.atmosphereThick = Curve::Constant(1.3f);
        });
        s.StartCycle();
        EXPECT_EQ(s.overcastSky->HasFloat("_Exposure"), sky == 1);
        EXPECT_EQ(s.clearSky->HasFloat("_AtmosphereThickness"), sky == 0);
        const float shown = sky == 1 ? s.overcastSky->GetFloat("_Exposure")
                                     : s.clearSky->GetFloat("_AtmosphereThickness");
        EXPECT_FLOAT_EQ(shown, sky == 1 ? 0.7f : 1.3f);
        EXPECT_FLOAT_EQ(s.sun->intensity, (sky == 1 ? 0.6f : 1.f) * 0.7f);
    }
}

// Each case feeds the cycle one sun value per step.
TEST(DayCycleSteps, DayAndNightSwitchOncePerCrossing) {
    // Night begins strictly below 0.1 and day strictly above it, while 0.1 itself keeps the
    // current state. In "through 0.1" the value 0.0999 raises false, the following 0.1 raises
    // nothing, and 0.1001 raises true. Without that dead point a sun resting on the threshold
    // could switch back and forth.
    struct Case {
        const char* name;
        bool startDay;
        std::vector<float> values;
        std::vector<bool> heard;
        bool endDay;
    };
    const Case cases[] = {
        {"dusk and dawn", true, {0.3f, 0.09f, 0.05f, 0, 0.2f, 0.5f}, {false, true}, true},
        {"exactly 0.1 from day", true, {0.1f, 0.1f}, {}, true},
        {"exactly 0.1 from night", false, {0.1f, 0.1f}, {}, false},
        {"through 0.1", true, {0.1f, 0.0999f, 0.1f, 0.1001f}, {false, true}, true},
        {"night stays night", false, {0, 0.05f, 0.02f}, {}, false},
        {"opens at night", true, {0.01f}, {false}, false},
    };
    for (const Case& c : cases) {
        SkyScene s;
        DayCycleManager& day = s.Build([&](DayCycleManager& d) {
            d.isDay = c.startDay;
            // The first value has to be in place before the build, since StartCycle already takes
            // a step with it. The loop below therefore starts at the second value.
            d.sunCurve = Curve::Constant(c.values.front());
        });
        s.StartCycle();
        for (std::size_t i = 1; i < c.values.size(); ++i) {
            day.sunCurve = Curve::Constant(c.values[i]);
            s.Step();
        }
        EXPECT_EQ(s.switches, c.heard) << c.name;
        EXPECT_EQ(day.isDay, c.endDay) << c.name;
        // The stars only react to a raised switch. With nothing heard they stay active as the
        // start left them, even when isDay is true.
        EXPECT_EQ(s.stars->gameObject().activeSelf(), c.heard.empty() || !c.heard.back()) << c.name;
    }
}

// A step raises dust only for values strictly between 0.05 and 0.95, so both limits are silent
// while 0.051 and 0.949 are heard. The start raises it once whatever the value, so that listeners
// have a first reading.
TEST(DayCycleSteps, DustOnlyBetweenDarkAndFullButOnceAtStart) {
    const std::vector<float> values{0.05f, 0.051f, 0.5f, 0.95f, 0.949f, 0, 1, -0.2f};
    for (float opening : {0.f, 1.f, 0.5f}) {
        SkyScene s;
        DayCycleManager& day =
            s.Build([&](DayCycleManager& d) { d.sunCurve = Curve::Constant(opening); });
        s.h.Frames(2);  // the opening dust, then the first step at the opening value
        for (float v : values) {
            day.sunCurve = Curve::Constant(v);
            s.Step();
        }
        std::vector<float> expected{opening};
        // An opening of 0.5 is heard twice, once from the start and once from the first step.
        // Openings of 0 and 1 lie outside the range and are heard from the start alone.
        if (opening == 0.5f) expected.push_back(opening);
        for (float v : {0.051f, 0.5f, 0.949f})
            expected.push_back(v);
        EXPECT_EQ(s.dusts, expected) << opening;
    }
}

TEST(DayCycleLight, RenderSetByEngineRoomAndClamps) {
    struct Case {
        bool engineRoom;
        float sunValue, minIntensity, ambientK, underWaterK;
        float ambient, reflection;
    };
    // Outside the engine room the ambient is (sunValue + minIntensity) * ambientK * underWaterK,
    // so the second row gives 0.6 * 0.6 * 0.5 = 0.18. The reflection is 0.75 * sunValue +
    // minIntensity, there 0.375 + 0.1 = 0.475, and ignores both factors. Inside the engine room
    // the sun drops out: the ambient is ambientK * underWaterK and the reflection stays at 0.8.
    const Case cases[] = {
        {false, 0.5f, 0.2f, 1, 1, 0.7f, 0.575f}, {false, 0.5f, 0.1f, 0.6f, 0.5f, 0.18f, 0.475f},
        {false, 1, 0.2f, 1, 1, 1, 0.95f},  // the sum clamps, the reflection does not need to
        {false, 1.4f, 0.2f, 1, 1, 1, 1},         {false, -0.5f, 0.1f, 1, 1, 0, 0},
        {false, 0, 0.1f, 0.6f, 0, 0, 0.1f},  // sunk: no ambient, reflection as ever
        {true, 0, 0.1f, 0.6f, 1, 0.6f, 0.8f},    {true, 1, 0.2f, 1, 0.25f, 0.25f, 0.8f},
    };
    for (const Case& c : cases) {
        SkyScene s;
        DayCycleManager& day = s.Build();
        // Only the start frame runs, so no cycle step can overwrite the values set by hand below.
        s.h.Frames(1);
        day.isEngineRoom = c.engineRoom;
        day.sunCurveValue = c.sunValue;
        day.minIntensity = c.minIntensity;
        day.ambientK = c.ambientK;
        day.underWaterK = c.underWaterK;
        day.RenderSet();
        EXPECT_FLOAT_EQ(s.rs.ambientIntensity, c.ambient) << c.engineRoom << " " << c.sunValue;
        EXPECT_FLOAT_EQ(s.rs.reflectionIntensity, c.reflection)
            << c.engineRoom << " " << c.sunValue;
    }
}

TEST(DayCycleLight, AmbientTurnsToMoonlightAsTheSunGoes) {
    SkyScene s;
    DayCycleManager& day = s.Build();
    s.h.Frames(1);
    day.dayAmbientLight = {0.5f, 0.5f, 0.5f, 1};
    day.nightAmbientLight = {0.2f, 0.3f, 0.6f, 1};
    struct Case {
        float sunValue;
        Color expected;
    };
    // The blend from night to day runs over sun values 0 to 0.3 and holds at both ends. At 0.15 it
    // is half way, so red is (0.2 + 0.5) / 2 = 0.35.
    for (const Case& c : {Case{0, {0.2f, 0.3f, 0.6f, 1}}, Case{-0.2f, {0.2f, 0.3f, 0.6f, 1}},
                          Case{0.15f, {0.35f, 0.4f, 0.55f, 1}}, Case{0.3f, {0.5f, 0.5f, 0.5f, 1}},
                          Case{1, {0.5f, 0.5f, 0.5f, 1}}}) {
        day.sunCurveValue = c.sunValue;
        day.RenderSet();
        EXPECT_NEAR(s.rs.ambientLight.r, c.expected.r, 1e-5f) << c.sunValue;
        EXPECT_NEAR(s.rs.ambientLight.g, c.expected.g, 1e-5f) << c.sunValue;
        EXPECT_NEAR(s.rs.ambientLight.b, c.expected.b, 1e-5f) << c.sunValue;
    }
}

TEST(DayCycleScene, FollowsThePlayerShipAtSeaLevel) {
    SkyScene s;
    DayCycleManager& day = s.Build();
    // The height of 7 must not carry over: the cycle takes x and z from the ship and keeps y at 0.
    s.ship->transform().localPosition = {120, 7, -40};
    s.h.Frames(1);
    EXPECT_EQ(day.transform().position(), Vec3(120, 0, -40));
}

TEST(DayCycleScene, RunsWithoutItsParts) {
    // No game state, lighting, sun, camera, skies or display: the lowest settings, no crash.
    test::HeadlessWorld h;
    auto& day = h.world.CreateObject("DayCycle").AddComponent<DayCycleManager>();
    day.timeOfDay = 0.4f;
    h.Frames(2);
    EXPECT_EQ(day.refreshTime, 2);
    EXPECT_NEAR(day.timeOfDay, 0.4f + 2.f / 30, 1e-6f);
    // Each of these calls works on a part that this world lacks, so each has to cope with a null
    // on its own.
    day.RenderSet();
    day.BuildingsLights(0.5f);
    day.StarsSwitch(false);
    day.StartRoutine(day.UnderWater());
    // Steps fall 2 and 4 seconds after the first, and the next would come at 6. Three steps in all
    // move the time by 3 * 2 / 30 = 0.2, to 0.6.
    h.Seconds(5);  // two more steps of 2 s
    EXPECT_NEAR(day.timeOfDay, 0.4f + 3 * 2.f / 30, 1e-5f);
}

}  // namespace
}  // namespace dm
