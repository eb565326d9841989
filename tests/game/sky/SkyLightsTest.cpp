// What follows the light: building windows, the star field and funnel smoke.

#include <gtest/gtest.h>

#include <string>

#include "SkyScene.h"
#include "core/Time.h"

namespace dm {
namespace {

using test::SkyScene;

// Compares each channel within 1e-5, since blended colours carry rounding. The label in at tells
// which row of a table failed.
void ExpectColor(const Color& got, const Color& want, const std::string& at) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << at;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << at;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << at;
    EXPECT_NEAR(got.a, want.a, 1e-5f) << at;
}

// The glow is 3 * (1 - sun) with the sun held to 0..1, so 0.25 gives 2.25, and -1 and 2 give the
// same as 0 and 1. Alpha stays 0. The scene's list of building materials also holds a null, which
// has to be passed over.
TEST(BuildingsLights, WindowsGlowWithTheDark) {
    struct Case {
        float sun, glow;
    };
    for (const Case& c :
         {Case{-1, 3}, Case{0, 3}, Case{0.25f, 2.25f}, Case{0.5f, 1.5f}, Case{1, 0}, Case{2, 0}}) {
        SkyScene s;
        DayCycleManager& day = s.Build();
        s.h.Frames(1);
        day.BuildingsLights(c.sun);
        const Color want{c.glow, c.glow, c.glow, 0};
        ExpectColor(s.building->GetColor("_EmissionColor"), want, std::to_string(c.sun));
        ExpectColor(s.skyscraper->GetColor("_EmissionColor"), want, std::to_string(c.sun));
    }
}

// Nothing calls BuildingsLights here: the windows must hear the dust event by themselves. A sun of
// 0.2 gives 3 * 0.8 = 2.4.
TEST(BuildingsLights, LitByTheOpeningDust) {
    SkyScene s;
    s.Build([](DayCycleManager& d) { d.sunCurve = Curve::Constant(0.2f); });
    s.StartCycle();
    ExpectColor(s.building->GetColor("_EmissionColor"), {2.4f, 2.4f, 2.4f, 0}, "dust");
}

TEST(StarsSwitch, StarsByNightUnderAClearSkyOnly) {
    for (int sky : {0, 1}) {
        SkyScene s(2, sky);
        DayCycleManager& day = s.Build();
        s.h.Frames(1);
        // Raised by hand, so the result depends on the listener alone and not on the sun or the
        // time of day.
        day.daySwitch.Raise(false);
        EXPECT_EQ(s.stars->gameObject().activeSelf(), sky == 0) << sky;
        day.daySwitch.Raise(true);
        EXPECT_FALSE(s.stars->gameObject().activeSelf()) << sky;
    }
}

// The ship's smoke colour is picked up one frame after the start, so the first frame still shows
// another value. A fade begun before that would work with the wrong day colour.
TEST(SmokeColorChange, DaySmokeIsTheShipsOwn) {
    SkyScene s;
    DayCycleManager& day = s.Build();
    s.h.Frames(1);
    EXPECT_NE(day.daySmokeColor, SkyScene::kShipSmoke);
    s.h.Frames(1);
    EXPECT_EQ(day.daySmokeColor, SkyScene::kShipSmoke);
}

TEST(SmokeColorChange, AtOnceInTheFirstSecondOfALevel) {
    for (bool toDay : {false, true}) {
        SkyScene s;
        DayCycleManager& day = s.Build();
        s.StartCycle();
        // Guards the premise: the immediate change applies only while less than a second has
        // passed since the level loaded.
        ASSERT_LT(Time::timeSinceLevelLoad(), 1);
        RoutineHandle fade = s.ship->StartRoutine(day.SmokeColorChange(toDay, s.ship->smoke));
        const Color end = toDay ? SkyScene::kShipSmoke : DayCycleManager::kNightSmokeColor;
        // Checked with no frame in between, because starting the routine already runs it up to its
        // first wait.
        for (ParticleSystem* p : s.smoke)
            EXPECT_EQ(p->startColor, end) << toDay;
        s.h.Seconds(1);
        EXPECT_FALSE(s.h.world.routines().IsRunning(fade)) << toDay;
        for (ParticleSystem* p : s.smoke)
            EXPECT_EQ(p->startColor, end) << toDay;
    }
}

TEST(SmokeColorChange, FadesOverFiftySecondsLater) {
    for (bool toDay : {false, true}) {
        SkyScene s;
        DayCycleManager& day = s.Build();
        // Two seconds take the scene past the immediate change, so the routine fades.
        s.h.Seconds(2);
        const Color night = DayCycleManager::kNightSmokeColor;
        const Color from = toDay ? night : SkyScene::kShipSmoke;
        const Color to = toDay ? SkyScene::kShipSmoke : night;
        RoutineHandle fade = s.ship->StartRoutine(day.SmokeColorChange(toDay, s.ship->smoke));
        int done = 0;
        // Seconds since the fade began. At 0 the start colour is already set, even for toDay,
        // where the smoke still had the ship's colour and has to jump to the night colour first.
        // At 25 each channel is half way.
        for (int k : {0, 1, 25, 49, 50}) {
            // Advances only by the difference from the last check, since k counts from the start
            // of the fade.
            s.h.Seconds(static_cast<float>(k - done));
            done = k;
            const float f = static_cast<float>(k) / 50;
            const Color want{from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f,
                             from.b + (to.b - from.b) * f, from.a + (to.a - from.a) * f};
            const std::string at = std::to_string(toDay) + " after " + std::to_string(k);
            for (ParticleSystem* p : s.smoke)
                ExpectColor(p->startColor, want, at);
            // Still running at 50 too: the last colour is followed by one more wait, and the
            // routine ends within the next second.
            EXPECT_TRUE(s.h.world.routines().IsRunning(fade)) << at;
        }
        for (ParticleSystem* p : s.smoke)
            EXPECT_EQ(p->startColor, to) << toDay;  // exactly
        s.h.Seconds(1);
        EXPECT_FALSE(s.h.world.routines().IsRunning(fade)) << toDay;
    }
}

TEST(SmokeColorChange, SkipsSmokeThatIsGone) {
    SkyScene s;
    DayCycleManager& day = s.Build();
    s.StartCycle();
    // The ship's list keeps its entry for the destroyed smoke, so the routine has to skip it and
    // still reach the second. The raw pointer s.smoke[0] dangles from here and must not be read.
    s.h.world.DestroyImmediate(s.smoke[0]->gameObject());
    s.ship->StartRoutine(day.SmokeColorChange(false, s.ship->smoke));
    EXPECT_EQ(s.smoke[1]->startColor, DayCycleManager::kNightSmokeColor);
}

}  // namespace
}  // namespace dm
