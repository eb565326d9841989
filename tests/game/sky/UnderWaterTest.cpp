// The camera under the surface after a lost level: fog, colours, light and sound by depth,
// and everything given back above water.

#include <gtest/gtest.h>

#include <string>

#include "SkyScene.h"
#include "game/sea/WaveGenerator.h"

namespace dm {
namespace {

using test::SkyScene;

constexpr Color kFog{0.2f, 0.4f, 0.6f, 1};
// Held constant so that the sun factor in the expected colours is the same at every step. It is
// also well above 0.1, so no night switch interferes.
constexpr float kSun = 0.5f;

void Tune(DayCycleManager& d) {
    d.fogColor = kFog;
    d.sunCurve = Curve::Constant(kSun);
}

// A scene already in its cycle, with the camera 20 m up and the under-water routine not yet
// started. By default it is calm and the level is lost. The wind sound is switched on by hand so
// that a test can see it being silenced.
struct Sunk {
    SkyScene s;
    RoutineHandle routine;

    explicit Sunk(int windForce = 0, bool isEnd = true) {
        s.gm->windForce = windForce;
        s.Build(Tune);
        s.disp->isEnd = isEnd;
        s.wind->SetActive(true);
        s.StartCycle();
    }
    // The routine runs to its first wait at once, so a camera placed beforehand shows its look
    // without a frame passing.
    void Start() { routine = s.day->StartRoutine(s.day->UnderWater()); }
    // The one frame lets the running routine look at the new height.
    void CameraAt(float y) {
        s.cam->transform().localPosition.y = y;
        s.h.Frames(1);
    }
};

// The depth is -height / 300 held to 0..1. At -75 it is 0.25: the fog ends at 350 * 0.75 = 262.5,
// underWaterK is 0.75, and the red of the fog is 0.2 * 0.75 * 0.5 = 0.075. A height of 1.9 is
// still under in calm water, with depth 0. The sound starts at the shallow heights but not when
// the camera first appears at -150 or deeper.
TEST(UnderWater, LookByDepth) {
    struct Case {
        float height, depth;  // depth: 0 at the surface, 1 at 300 m below
        bool sound;
    };
    const Case cases[] = {{1.9f, 0, true},     {0, 0, true},     {-75, 0.25f, true},
                          {-150, 0.5f, false}, {-300, 1, false}, {-450, 1, false}};
    for (const Case& c : cases) {
        Sunk u;
        u.s.cam->transform().localPosition.y = c.height;
        u.Start();
        const std::string at = std::to_string(c.height);
        const SkyScene& s = u.s;
        const float d = c.depth;
        const Color want{kFog.r * (1 - d) * kSun, kFog.g * (1 - d) * kSun, kFog.b * (1 - d) * kSun,
                         1};
        EXPECT_NEAR(s.day->underWaterColor.r, want.r, 1e-6f) << at;
        EXPECT_NEAR(s.day->underWaterColor.g, want.g, 1e-6f) << at;
        EXPECT_NEAR(s.day->underWaterColor.b, want.b, 1e-6f) << at;
        EXPECT_NEAR(s.day->underWaterColor.a, want.a, 1e-6f) << at;
        EXPECT_TRUE(s.rs.fog) << at;
        EXPECT_NEAR(s.rs.fogEndDistance, 350 * (1 - d), 1e-3f) << at;
        EXPECT_EQ(s.rs.fogColor, s.day->underWaterColor) << at;
        EXPECT_EQ(s.cam->backgroundColor, s.day->underWaterColor) << at;
        EXPECT_EQ(s.cam->clearFlags, CameraClearFlags::SolidColor) << at;
        EXPECT_NEAR(s.day->underWaterK, 1 - d, 1e-6f) << at;
        EXPECT_FALSE(s.sun->gameObject().activeSelf()) << at;
        EXPECT_FALSE(s.wind->activeSelf()) << at;
        EXPECT_EQ(s.underWater->isPlaying(), c.sound) << at;

        // The next cycle step takes the depth into the ambient light.
        u.s.Step();
        // Calm wind gives a minIntensity of 0.1, so at -75 this is 0.75 * 0.6 = 0.45.
        EXPECT_NEAR(s.rs.ambientIntensity, (1 - d) * (0.1f + kSun), 1e-6f) << at;
    }
}

TEST(UnderWater, DownAndBackUp) {
    Sunk u;
    u.Start();
    EXPECT_FALSE(u.s.rs.fog);  // the camera starts above the water
    for (float y : {0.f, -150.f, -300.f})
        u.CameraAt(y);
    EXPECT_EQ(u.s.rs.fogEndDistance, 0);
    EXPECT_TRUE(u.s.underWater->isPlaying());  // started near the surface, still heard
    u.s.Step();
    EXPECT_EQ(u.s.rs.ambientIntensity, 0);

    // Coming up has to undo each change, including the sun object and the camera's clear flags,
    // because nothing else in the scene restores them here.
    u.CameraAt(12);
    EXPECT_FALSE(u.s.rs.fog);
    EXPECT_FALSE(u.s.underWater->isPlaying());
    EXPECT_TRUE(u.s.sun->gameObject().activeSelf());
    EXPECT_EQ(u.s.day->underWaterK, 1);
    EXPECT_EQ(u.s.cam->clearFlags, CameraClearFlags::Skybox);
    u.s.Step();
    EXPECT_FLOAT_EQ(u.s.rs.ambientIntensity, 0.1f + kSun);

    u.s.day->StopRoutine(u.routine);
    u.CameraAt(-100);
    EXPECT_FALSE(u.s.rs.fog);  // stopped: the look is left alone
}

// Fog depends on the camera's height alone, but the sound also waits for isEnd. The routine looks
// again each frame, so a level lost while already under water still starts it.
TEST(UnderWater, SoundOnlyOnceTheLevelIsLost) {
    Sunk u(0, false);
    u.Start();
    u.CameraAt(-10);
    EXPECT_TRUE(u.s.rs.fog);
    EXPECT_FALSE(u.s.underWater->isPlaying());
    u.s.disp->isEnd = true;
    u.CameraAt(-20);
    EXPECT_TRUE(u.s.underWater->isPlaying());
}

TEST(UnderWater, SurfaceByWind) {
    struct Case {
        int windForce;
        bool withSea;
        float aboveSurface;
        bool under;
    };
    const Case cases[] = {
        {0, false, 1.5f, true},                            // calm: anything below 2 m is under
        {0, true, 2.5f, false},  {1, false, 1.5f, false},  // wind: the surface itself
        {1, false, -0.1f, true}, {1, true, 0.3f, false},  {1, true, -0.3f, true},
        {4, true, -0.3f, true},  {-1, false, -50, false},  // no such variant: never under
    };
    for (const Case& c : cases) {
        SkyScene s;
        s.gm->windForce = c.windForce;
        s.gm->quality = 0;
        WaveGenerator* sea = nullptr;
        s.Build([&](DayCycleManager& d) {
            Tune(d);
            if (!c.withSea) return;
            sea = &s.h.world.CreateObject("WaveGenerator").AddComponent<WaveGenerator>();
            sea->detailLevel = 0;
        });
        s.StartCycle();
        Vec3 p = s.cam->transform().position();
        float surface = 0;
        // The wave height is taken at the camera's place, and no frame runs between this and the
        // start of the routine, so the routine meets the same surface. That is what lets offsets
        // as small as 0.3 decide the result.
        if (sea) surface = sea->transform().position().y + sea->WaveHeight(p);
        if (c.withSea && c.windForce == 0) surface = 0;  // a calm scene ignores the waves
        s.cam->transform().localPosition.y = surface + c.aboveSurface;
        s.day->StartRoutine(s.day->UnderWater());
        const std::string at = std::to_string(c.windForce) + " " + std::to_string(c.withSea) + " " +
                               std::to_string(c.aboveSurface);
        EXPECT_EQ(s.rs.fog, c.under) << at;
        EXPECT_EQ(s.sun->gameObject().activeSelf(), !c.under) << at;
    }
}

// On the desktop the routine stays alive but changes nothing, even 100 m down.
TEST(UnderWater, DesktopOnlyWaits) {
    SkyScene s;
    s.gm->isPC = true;
    s.Build(Tune);
    s.StartCycle();
    s.cam->transform().localPosition.y = -100;
    RoutineHandle r = s.day->StartRoutine(s.day->UnderWater());
    s.h.Frames(3);
    EXPECT_TRUE(s.h.world.routines().IsRunning(r));
    EXPECT_FALSE(s.rs.fog);
    EXPECT_TRUE(s.sun->gameObject().activeSelf());
    EXPECT_EQ(s.day->underWaterK, 1);
}

TEST(UnderWater, FogLeftAloneWhileDisabled) {
    Sunk u;
    u.Start();
    u.s.day->SetEnabled(false);
    // While the component is disabled the routine still runs and sets the camera's clear flags,
    // but the scene's fog is left out. It comes back on the first frame after enabling.
    u.CameraAt(-30);
    EXPECT_FALSE(u.s.rs.fog);
    EXPECT_EQ(u.s.cam->clearFlags, CameraClearFlags::SolidColor);
    u.s.day->SetEnabled(true);
    u.CameraAt(-31);
    EXPECT_TRUE(u.s.rs.fog);
}

TEST(UnderWater, NoCameraNoLook) {
    Sunk u;
    // The scene's cam pointer dangles after this, so the test only runs frames and must not call
    // CameraAt, which would write through it.
    u.s.h.world.DestroyImmediate(u.s.cam->gameObject());
    u.Start();
    u.s.h.Frames(3);
    EXPECT_FALSE(u.s.rs.fog);
    EXPECT_EQ(u.s.day->underWaterK, 1);
}

}  // namespace
}  // namespace dm
