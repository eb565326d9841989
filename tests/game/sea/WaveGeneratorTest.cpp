// The wave generator in a scene: set-up by quality and storm, storm mapping, the per-frame
// animation and recentring, and the scene's toggle controls.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "SeaScene.h"
#include "core/Random.h"
#include "core/Time.h"
#include "math/Mesh.h"
#include "render/Camera.h"
#include "render/MeshFilter.h"

namespace dm {
namespace {

using test::SeaScene;

// Runs a WaveGenerator in a SeaScene, mostly by letting one frame start it, changing an input and
// then stepping again or calling a handler. Outside the menu, starting takes the storm from the
// game state, so a test that sets its own does so after that frame. WaveChange turns the storm
// into waveHeightStart. While the sea moves, each frame multiplies that by the wave factor to get
// waveHeight, which both stretches the plane and sinks the object; with movement off, the height
// is held at 0.1.
TEST(WaveSetUp, QualityAndStormDecideWhatMoves) {
    struct Case {
        int quality;
        float storm;
        bool waveCalc, farPlanes, waveCamera;
    };
    // The sea moves when quality is above 0 or the storm is above 0.1, and exactly 0.1 is still
    // calm. Far planes need quality 1 and the wave camera quality 2; a storm at quality 0 brings
    // back neither.
    const Case cases[] = {
        {0, 0, false, false, false},    {0, 0.1f, false, false, false},
        {0, 0.11f, true, false, false},  // a storm moves the sea even at low quality
        {1, 0, true, true, false},      {2, 0, true, true, true},
        {2, 0.8f, true, true, true},
    };
    for (const Case& c : cases) {
        SeaScene s(c.quality, c.storm);
        WaveGenerator& w = s.Build();
        s.h.Frames(1);
        const std::string at = std::to_string(c.quality) + " " + std::to_string(c.storm);
        EXPECT_EQ(w.stormForce, c.storm) << at;
        EXPECT_EQ(w.waveCalc, c.waveCalc) << at;
        EXPECT_EQ(s.far->activeSelf(), c.farPlanes) << at;
        EXPECT_EQ(s.waveCamera->activeSelf(), c.waveCamera) << at;
        EXPECT_EQ(w.waveMaterial, s.waveMaterial) << at;  // taken from the renderer
        EXPECT_EQ(s.calmMaterial->GetFloat("_Metallic"), 1) << at;
    }
}

TEST(WaveSetUp, WithoutMovementThePlaneStaysFlat) {
    SeaScene s(0, 0.05f);
    WaveGenerator& w = s.Build();
    s.h.Frames(1);
    const Vec4 offset = w.offset;
    const float size = w.wavePlaneSize;
    // Only x and z are followed: the ship's height of 3 must not lift the sea.
    s.ship->transform().localPosition = {500, 3, 40};
    s.h.Frames(30);
    EXPECT_EQ(w.waveHeight, 0.1f);
    EXPECT_EQ(s.plane->transform().localScale, Vec3(size, 0.1f, size));
    EXPECT_EQ(w.offset, offset);  // the waves do not drift
    // It still follows the ship, its base just under sea level.
    EXPECT_EQ(w.transform().position(), Vec3(500, -0.1f, 40));
}

TEST(WaveSetUp, StartsAtARandomOffsetInsideTheUnitSphere) {
    for (std::uint32_t seed : {1u, 2u, 3u, 99u}) {
        // The offset is drawn when the generator starts, so the seed has to be set before the
        // first frame.
        Random::InitState(seed);
        SeaScene s;
        // With no speed, the first frame adds no drift, which could otherwise carry the offset out
        // of the sphere before it is read.
        WaveGenerator& w = s.Build(false, [](WaveGenerator& g) { g.speed = Vec4(0); });
        s.h.Frames(1);
        EXPECT_LE(glm::length(Vec3(w.offset)), 1.f) << seed;
        EXPECT_EQ(w.offset.w, 0) << seed;
        EXPECT_NE(Vec3(w.offset), Vec3(0)) << seed;
    }
}

TEST(WaveSetUp, TheMenuSeaDressesItselfAndIgnoresThePlaySettings) {
    // The game state asks for low quality and a storm of 0.9, so far planes switched on and a
    // storm still at 0.5 show that neither was taken from it.
    SeaScene s(0, 0.9f);
    WaveGenerator& w = s.Build(true, [](WaveGenerator& g) { g.stormForce = 0.5f; });
    s.h.Frames(1);
    EXPECT_TRUE(s.far->activeSelf());
    EXPECT_EQ(s.waveMaterial->GetFloat("_Metallic"), 1);
    EXPECT_EQ(w.stormForce, 0.5f);  // the menu writes it itself
    EXPECT_FALSE(w.isWind);         // never the wind sound in the menu
    EXPECT_FALSE(s.wind->activeSelf());
    // The menu sea does not subscribe to the day switch.
    EXPECT_EQ(s.daySwitch.Count(), 0u);

    s.ship->transform().localPosition = {100, 0, 100};
    s.h.Frames(1);
    // The scene's wave factor is 1 here, so the 0.75 is the menu's own. The ship has moved, yet
    // the sea stays at the origin.
    EXPECT_FLOAT_EQ(w.waveHeight, 0.75f * w.waveHeightStart);
    EXPECT_EQ(w.transform().position(), Vec3(0, -w.waveHeight, 0));
}

TEST(StormMapping, StrengthSetsAmplitudeLookAndWind) {
    struct Case {
        float storm;
        float heightStart, shaderHeight;
        bool wind;
    };
    // The storm is clamped to 0..1 before it is mapped: the height is 0.1 + 49.9 × storm and the
    // shader height 0.5 + 0.5 × storm. The wind starts once the height passes 15, so 0.298 gives
    // 14.9702 and silence, while 0.2988 gives 15.01012 and wind.
    const Case cases[] = {
        {0, 0.1f, 0.5f, false},
        {1, 50, 1, true},
        {1.7f, 50, 1, true},
        {-0.4f, 0.1f, 0.5f, false},
        {0.5f, 25.05f, 0.75f, true},
        {0.29f, 14.571f, 0.645f, false},
        {0.298f, 14.9702f, 0.649f, false},    // just under 15
        {0.2988f, 15.01012f, 0.6494f, true},  // just over
    };
    for (const Case& c : cases) {
        SeaScene s;
        WaveGenerator& w = s.Build();
        s.h.Frames(1);
        w.stormForce = c.storm;
        w.WaveChange();
        EXPECT_NEAR(w.waveHeightStart, c.heightStart, 1e-4f) << c.storm;
        EXPECT_NEAR(s.waveMaterial->GetFloat("_Height"), c.shaderHeight, 1e-6f) << c.storm;
        EXPECT_EQ(s.waveMaterial->GetFloat("_DeltaColor"), c.storm) << c.storm;  // unclamped
        EXPECT_EQ(w.isWind, c.wind) << c.storm;
        EXPECT_EQ(s.wind->activeSelf(), c.wind) << c.storm;
    }
}

TEST(StormMapping, ANaNStormIsACalm) {
    SeaScene s;
    WaveGenerator& w = s.Build();
    s.h.Frames(1);
    // NaN fails every ordered comparison, so a plain clamp can let it through into the height and
    // from there into the plane's scale. It has to be mapped as a storm of 0.
    w.stormForce = std::numeric_limits<float>::quiet_NaN();
    w.WaveChange();
    EXPECT_EQ(w.waveHeightStart, 0.1f);
    EXPECT_FALSE(w.isWind);
}

TEST(StormMapping, TheSliderWritesTheGameStateToo) {
    SeaScene s;
    float slider = 0.7f;
    // The slider is captured by reference, so the later change to 0 is seen when StormSliderChange
    // next reads it.
    WaveGenerator& w =
        s.Build(false, [&](WaveGenerator& g) { g.stormSlider = [&] { return slider; }; });
    s.h.Frames(1);
    w.StormSliderChange();
    EXPECT_EQ(w.stormForce, 0.7f);
    // The game state has to be written too, since a play sea takes its storm from there when it
    // starts.
    EXPECT_EQ(s.gm->stormForce, 0.7f);
    EXPECT_FLOAT_EQ(w.waveHeightStart, 0.1f + 49.9f * 0.7f);
    EXPECT_TRUE(s.wind->activeSelf());
    slider = 0;
    w.StormSliderChange();
    EXPECT_FALSE(s.wind->activeSelf());
}

TEST(WaveAnimation, EachFrameDriftsScalesAndRecentresUnderTheShip) {
    SeaScene s(2, 0.4f);
    s.k_wave = 0.6f;
    WaveGenerator& w = s.Build(false, [](WaveGenerator& g) {
        g.speed = {0.5f, -0.25f, 1, 2};
        g.orifficeH = -0.3f;
    });
    s.h.Frames(1);
    // Each frame must work from this fixed height and not from the last waveHeight, or the factors
    // would pile up. A storm of 0.4 gives 20.06, so the three frames expect 12.036, 20.06 and
    // 8.024.
    const float heightStart = w.waveHeightStart;
    struct Frame {
        float dt;
        Vec3 ship;
        float k_wave;
    };
    const Frame frames[] = {
        {1.f / 60, {10, 5, 20}, 0.6f},
        {1.f / 30, {-400, 0, 9000}, 1},
        {0.05f, {-400, 0, 9000}, 0.4f},
    };
    for (const Frame& f : frames) {
        const Vec4 before = w.offset;
        s.ship->transform().localPosition = f.ship;
        s.k_wave = f.k_wave;
        s.h.world.Step(f.dt);
        // Drift is compared with the clock's own delta and not with f.dt, so the check still holds
        // if the clock alters the step it is given.
        const float dt = Time::deltaTime();
        EXPECT_EQ(w.waveHeight, heightStart * f.k_wave);
        EXPECT_EQ(s.plane->transform().localScale,
                  Vec3(w.wavePlaneSize, heightStart * f.k_wave, w.wavePlaneSize));
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(w.offset[i], before[i] + w.speed[i] * dt);
        EXPECT_EQ(s.waveMaterial->GetVector("WaveOffset"), w.offset);
        // A height query adds two texture readings of 0 to 1 each, so it can reach twice
        // waveHeight. Sinking the base by one waveHeight centres that span on sea level.
        EXPECT_EQ(w.transform().position(), Vec3(f.ship.x, -w.waveHeight, f.ship.z));
        // The far planes keep their own fixed height and do not sink with the waves.
        EXPECT_EQ(s.far->transform().position(), Vec3(f.ship.x, -0.3f, f.ship.z));
    }
}

TEST(WaveAnimation, APausedGameHoldsTheWaves) {
    SeaScene s(2, 0.4f);
    WaveGenerator& w = s.Build();
    s.h.Frames(1);
    const Vec4 offset = w.offset;
    Time::SetTimeScale(0);
    s.h.Frames(20);
    // The time scale is static state. Left at 0, it would stop the clock for tests that run later
    // in the same process.
    Time::SetTimeScale(1);
    EXPECT_EQ(w.offset, offset);
}

TEST(WaveAnimation, SurfaceTexturesStayPutInTheWorld) {
    SeaScene s;
    WaveGenerator& w = s.Build(false, [](WaveGenerator& g) {
        // The first two values drift the main texture and the last two the bump map; all four
        // differ, so a mix-up would show.
        g.waveSpeed = {0.01f, -0.02f, 0.03f, 0.04f};
    });
    for (Vec3 ship : {Vec3(0), Vec3(1500, 0, -300), Vec3(-20000, 0, 77000)}) {
        s.ship->transform().localPosition = ship;
        s.h.Frames(1);
        // The plane's u runs along -x and v along -z: the texture coordinate shown at a
        // fixed world point moves only with the drift, however far the plane has travelled.
        const float t = Time::time();
        const Vec3 p = w.transform().position();
        const Vec2 main = s.waveMaterial->GetTextureOffset("_MainTex");
        const Vec2 bump = s.waveMaterial->GetTextureOffset("_BumpMap");
        const Vec2 world{250, -80};
        // For p.x to cancel out, the offset has to be 0.01 × t - p.x × k_speed1. What is left is
        // the drift less world.x × k_speed1, the value expected below.
        const float shownMainU = -(world.x - p.x) * w.k_speed1 + main.x;
        const float shownMainV = -(world.y - p.z) * w.k_speed1 + main.y;
        const float shownBumpU = -(world.x - p.x) * w.k_speed2 + bump.x;
        const float shownBumpV = -(world.y - p.z) * w.k_speed2 + bump.y;
        EXPECT_NEAR(shownMainU, 0.01f * t - world.x * w.k_speed1, 1e-3f);
        EXPECT_NEAR(shownMainV, -0.02f * t - world.y * w.k_speed1, 1e-3f);
        EXPECT_NEAR(shownBumpU, 0.03f * t - world.x * w.k_speed2, 1e-3f);
        EXPECT_NEAR(shownBumpV, 0.04f * t - world.y * w.k_speed2, 1e-3f);
    }
}

TEST(WaveControls, WaveCalcToggleFlattensAndRestores) {
    SeaScene s(2, 0.6f);
    WaveGenerator& w = s.Build();
    s.h.Frames(2);
    ASSERT_TRUE(w.waveCalc);
    // The storm of 0.6 gives a height of about 30, which proves there are waves to flatten before
    // the toggle is tried.
    ASSERT_GT(w.waveHeight, 20);

    w.WaveCalcChange();
    s.h.Frames(5);
    EXPECT_FALSE(w.waveCalc);
    EXPECT_FALSE(s.waveCamera->activeSelf());
    EXPECT_EQ(s.plane->transform().localScale.y, 0.1f);
    // What the ships float on is the flat plane that is drawn.
    EXPECT_EQ(w.waveHeight, 0.1f);
    // The base lies at -0.1 and two readings of at most 1 add no more than 0.2, so the surface
    // cannot rise above 0.1.
    EXPECT_LE(w.transform().position().y + w.WaveHeight({3, 0, 4}), 0.1f);

    w.WaveCalcChange();
    s.h.Frames(1);
    EXPECT_TRUE(w.waveCalc);
    EXPECT_TRUE(s.waveCamera->activeSelf());
    // Flattening must leave waveHeightStart alone, as that is what the restored waves are scaled
    // from.
    EXPECT_FLOAT_EQ(w.waveHeight, w.waveHeightStart);
}

TEST(WaveControls, MeshChangeCyclesThroughTheFourPlanes) {
    SeaScene s;
    WaveGenerator& w = s.Build(false, [](WaveGenerator& g) {
        for (auto& m : g.planeMeshes)
            m = std::make_shared<Mesh>();
    });
    MeshFilter& filter = w.gameObject().AddComponent<MeshFilter>();
    s.h.Frames(1);
    for (int expected : {1, 2, 3, 0, 1}) {
        w.MeshChange();
        EXPECT_EQ(w.meshInd, expected);
        EXPECT_EQ(filter.mesh, w.planeMeshes[expected]);
    }
    // The next index is -5, whose C++ remainder by 4 is -1. Without 4 added to make it 3, the
    // array would be read out of bounds.
    w.meshInd = -6;  // an editor value out of range still lands on a mesh
    w.MeshChange();
    EXPECT_EQ(w.meshInd, 3);
}

TEST(WaveControls, CamClipPlaneDoublesUntilTooFarThenStartsNear) {
    struct Case {
        float before, after;
    };
    // The doubled distance may reach 8500 but not pass it: 4250 gives exactly 8500 and is kept,
    // while 4251 would give 8502 and goes back to 250.
    for (Case c :
         {Case{5000, 250}, Case{4000, 8000}, Case{4250, 8500}, Case{4251, 250}, Case{250, 500}}) {
        SeaScene s;
        WaveGenerator& w = s.Build();
        GameObject& cam = s.h.world.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        Camera& main = cam.AddComponent<Camera>();
        main.farClipPlane = c.before;
        // The second camera starts at the same distance without the tag, so changing every camera,
        // or the wrong one, would show.
        Camera& other = s.h.world.CreateObject("Other").AddComponent<Camera>();
        other.farClipPlane = c.before;
        w.CamClipPlane();
        EXPECT_EQ(main.farClipPlane, c.after) << c.before;
        EXPECT_EQ(other.farClipPlane, c.before) << c.before;  // only the main camera
    }
}

TEST(WaveControls, NightSwitchDimsBothWaterMaterials) {
    SeaScene s;
    WaveGenerator& w = s.Build();
    s.h.Frames(1);
    ASSERT_EQ(s.daySwitch.Count(), 1u);
    // Day sets 1 and night 0 on both materials. Going back to day in between shows that the
    // handler follows the value it is sent and does not just flip.
    for (bool isDay : {false, true, false}) {
        s.daySwitch.Raise(isDay);
        EXPECT_EQ(s.waveMaterial->GetFloat("_Metallic"), isDay ? 1 : 0);
        EXPECT_EQ(s.calmMaterial->GetFloat("_Metallic"), isDay ? 1 : 0);
    }
    // The switch belongs to the scene and outlives the generator, which therefore has to
    // unsubscribe as it is destroyed, or the next Raise would call into a dead object.
    s.h.world.DestroyImmediate(w.gameObject());
    s.daySwitch.Raise(true);  // a sea that is gone is not called
    EXPECT_EQ(s.daySwitch.Count(), 0u);
}

TEST(WaveGeneratorLookup, IsReachedAsTheSceneSingleInstance) {
    SeaScene s;
    WaveGenerator& w = s.Build();
    // No frame has run yet, so the instance has to be registered by the time Build returns and not
    // on the first frame.
    EXPECT_EQ(WaveGenerator::instance(), &w);
}

}  // namespace
}  // namespace dm
