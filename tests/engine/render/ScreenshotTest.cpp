// The GL backend for real, in a window of SDL's offscreen video driver (OpenGL through EGL,
// no display needed): a sky, a sea plane and a box, read back and looked at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/GameObject.h"
#include "math/Mesh.h"
#include "platform/Window.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"
#include "render/Primitives.h"
#include "render/RenderSettings.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "support/HeadlessWorld.h"
#include "support/OffscreenRenderer.h"

namespace dm {
namespace {

// Small enough to read back and scan pixel by pixel. The tests compare the size of the returned
// picture with these two numbers.
constexpr int kWidth = 320, kHeight = 180;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Averages the red, green and blue of rows y0 up to but not including y1, scaled from 0..255 to
// 0..1. The pixels are four bytes wide and alpha is skipped. y1 must be greater than y0, or the
// divisor is zero and the result is no number.
Rgb Mean(const std::vector<std::uint8_t>& px, int w, int y0, int y1) {
    Rgb m;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < w; ++x) {
            // Widened to size_t before multiplying. With w = 320, pixel (5, 2) starts at byte (2 *
            // 320 + 5) * 4 = 2580.
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            m.r += px[i];
            m.g += px[i + 1];
            m.b += px[i + 2];
        }
    }
    const double n = static_cast<double>(w) * (y1 - y0) * 255;
    return {m.r / n, m.g / n, m.b / n};
}

// Member order matters: gl is constructed from h.world, so h must be declared before it. The world
// is handed a raw pointer to settings, so the whole scene has to stay in place while frames run.
struct GlScene {
    test::HeadlessWorld h;
    test::OffscreenRenderer gl;
    RenderSettings settings;
    Camera* camera = nullptr;
    GameObject* box = nullptr;

    // Without a usable context the world stays empty and camera and box stay null, so a test must
    // pass NEED_GL before it touches them.
    explicit GlScene(bool es = false) : gl(h.world, kWidth, kHeight, es) {
        if (gl.ready()) Build();
    }

    void Build() {
        World& w = h.world;
        settings.skybox = std::make_shared<Material>("Sky", "Skybox/Clear");
        settings.skybox->SetInt("_SunDisk", 1);
        settings.ambientLight = {0.4f, 0.45f, 0.5f, 1};
        GameObject& sun = w.CreateObject("Sun");
        sun.transform().SetEulerAngles({40, 30, 0});
        settings.sun = &sun.AddComponent<Light>();
        w.ProvideService<RenderSettings>(&settings);

        GameObject& cam = w.CreateObject("Main Camera");
        cam.tag = Camera::kMainCameraTag;
        // From height 6 and 25 units back, a pitch of 8 degrees drops the centre ray by about 25 *
        // 0.14 = 3.5, so it passes x = z = 0 at about y = 2.5. That is on the box centred at 1.5,
        // and the tests that look at the middle pixel depend on it.
        cam.transform().SetPosition({0, 6, -25});
        cam.transform().SetEulerAngles({8, 0, 0});
        camera = &cam.AddComponent<Camera>();

        // A sea of random swell on a wave texture, as the wave generator makes one.
        auto waves = std::make_shared<Texture>(64, 64);
        // A fixed seed gives the same sea on each run. The top eight bits of the generator are
        // used because the low bits of such a sequence repeat after short periods.
        std::uint32_t s = 12345;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                s = s * 1664525u + 1013904223u;
                waves->SetPixel(x, y, Color{static_cast<float>(s >> 24) / 255.f, 0, 0, 1});
            }
        }
        waves->Apply();
        auto water = std::make_shared<Material>("Sea", "Water");
        water->SetColor("_Color", Color{0.1f, 0.3f, 0.4f, 1});
        water->SetTexture("_MainTex1", waves);
        water->SetFloat("_WaveHeight", 0.3f);
        water->SetFloat("_TexPlane", 0.5f);
        water->SetFloat("_Metallic", 1);
        water->SetFloat("_Glossiness", 0.9f);
        GameObject& sea = w.CreateObject("Sea");
        // 600 units across in 120 steps gives cells of 5 units, fine enough for the surface to be
        // displaced by the waves.
        sea.AddComponent<MeshFilter>().mesh = primitives::Plane(600, 120);
        sea.AddComponent<MeshRenderer>().SetSharedMaterial(water);

        box = &w.CreateObject("Box");
        box->transform().SetPosition({0, 1.5f, 0});
        box->transform().localScale = Vec3(4);
        box->AddComponent<MeshFilter>().mesh = primitives::Box();
        auto red = std::make_shared<Material>("Red", "Standard");
        red->SetColor(Color{0.8f, 0.1f, 0.1f, 1});
        box->AddComponent<MeshRenderer>().SetSharedMaterial(red);
    }

    // Steps the world one frame, swaps the window and then reads that frame back. The picture and
    // its size come back through the arguments; false means that nothing could be read.
    bool Frame(std::vector<std::uint8_t>& px, int& w, int& hgt) {
        h.Frames(1);
        gl.window->Swap();
        return gl.renderer->ReadLastFrame(px, w, hgt);
    }

};

// A macro and not a function, because GTEST_SKIP and ASSERT_TRUE return from the function they
// stand in, which must be the test itself. No window skips the test, while a window without a
// renderer fails it.
#define NEED_GL(scene)                                                                    \
    if (!(scene).gl.window) GTEST_SKIP() << "no GL window here: " << (scene).gl.error;           \
    ASSERT_TRUE((scene).gl.renderer) << (scene).gl.error

TEST(Screenshot, SkyAboveSeaBelowAndTheBoxBetween) {
    GlScene scene;
    NEED_GL(scene);
    std::vector<std::uint8_t> px;
    int w = 0, hgt = 0;
    ASSERT_TRUE(scene.Frame(px, w, hgt));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(hgt, kHeight);

    // Not blank: the picture has many colours.
    std::set<std::uint32_t> colours;
    // Packs each pixel into one number, 0xRRGGBB, so the set counts distinct colours without
    // regard to alpha.
    for (std::size_t i = 0; i < px.size(); i += 4) {
        colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
    }
    EXPECT_GT(colours.size(), 50u);

    // The sky (top rows) and the sea (bottom rows) are not the same colour.
    const Rgb sky = Mean(px, w, 0, hgt / 4);
    const Rgb sea = Mean(px, w, hgt * 3 / 4, hgt);
    const double diff = std::abs(sky.r - sea.r) + std::abs(sky.g - sea.g) + std::abs(sky.b - sea.b);
    EXPECT_GT(diff, 0.1) << "sky " << sky.r << ',' << sky.g << ',' << sky.b << "  sea " << sea.r << ','
                         << sea.g << ',' << sea.b;
    EXPECT_GT(sky.b, sky.r);  // a blue day sky

    // The red box is in the middle of the picture.
    const std::size_t centre = (static_cast<std::size_t>(hgt / 2) * w + w / 2) * 4;
    // Red must beat blue by more than 60 of 255, which neither the blue sky nor the sea colour
    // would give. The casts to int make the bytes print as numbers and not as characters.
    EXPECT_GT(px[centre], px[centre + 2] + 60) << int(px[centre]) << ' ' << int(px[centre + 2]);

    // The sea and the box; the sky is not counted as a mesh.
    EXPECT_EQ(scene.gl.renderer->stats().meshes, 2);
    const std::string file = ::testing::TempDir() + "/dockmaster-render-test.png";
    std::string error;
    ASSERT_TRUE(scene.gl.renderer->SaveScreenshot(file, error)) << error;
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

TEST(Screenshot, SolidColourCameraAndTargetTexture) {
    GlScene scene;
    NEED_GL(scene);
    scene.camera->clearFlags = CameraClearFlags::SolidColor;
    scene.camera->backgroundColor = {0, 1, 0, 1};
    scene.camera->transform().SetEulerAngles({-60, 0, 0});  // up at the empty sky
    // A map camera drawing into its own texture first.
    Camera& map = scene.h.world.CreateObject("Map").AddComponent<Camera>();
    // The lower depth puts this camera before the main one.
    map.depth = -1;
    map.orthographic = true;
    map.orthographicSize = 20;
    map.targetTexture = std::make_shared<RenderTexture>(128, 128);
    map.transform().SetPosition({0, 100, 0});
    map.transform().SetEulerAngles({90, 0, 0});
    std::vector<std::uint8_t> px;
    int w = 0, hgt = 0;
    ASSERT_TRUE(scene.Frame(px, w, hgt));
    // The background is pure green, so the top ten rows must average 1 in green and 0 in red. A
    // map picture spilling from its texture into the window would spoil that.
    const Rgb top = Mean(px, w, 0, 10);
    EXPECT_NEAR(top.g, 1, 0.01);
    EXPECT_NEAR(top.r, 0, 0.01);
    // OpenGL uses 0 for no texture, so any other name shows that the target was really created.
    EXPECT_NE(scene.gl.renderer->NativeTexture(*map.targetTexture), 0u);
    EXPECT_EQ(scene.gl.renderer->stats().cameras, 2);
}

TEST(Screenshot, ParticlesDrawOverTheScene) {
    GlScene scene;
    NEED_GL(scene);
    GameObject& puff = scene.h.world.CreateObject("Smoke");
    // Ten units in front of the camera and well before the box, so the smoke has to be blended
    // over it.
    puff.transform().SetPosition({0, 6, -15});
    ParticleSystem& smoke = puff.AddComponent<ParticleSystem>();
    smoke.emissionRate = 200;
    smoke.startSpeed = 0.5f;
    smoke.startSize = 3;
    smoke.startColor = {1, 1, 1, 1};
    std::vector<std::uint8_t> px;
    int w = 0, hgt = 0;
    // Particles build up over time: at 200 a second, more than 50 of them need over a quarter of a
    // second. px ends up holding the last frame.
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(scene.Frame(px, w, hgt));
    EXPECT_GT(scene.gl.renderer->stats().particles, 50);
    // Soft white smoke in front of the box whitens the middle of the picture.
    const std::size_t centre = (static_cast<std::size_t>(hgt / 2) * w + w / 2) * 4;
    // Green is the channel to watch, as the red box has hardly any of its own.
    EXPECT_GT(px[centre + 1], 120);
}

TEST(Screenshot, OpenGlEsContextDrawsTheSameScene) {
    GlScene scene(true);
    NEED_GL(scene);
    EXPECT_EQ(scene.gl.renderer->backendName(), "OpenGL ES 3.0");
    std::vector<std::uint8_t> px;
    int w = 0, hgt = 0;
    ASSERT_TRUE(scene.Frame(px, w, hgt));
    const Rgb sky = Mean(px, w, 0, hgt / 4);
    const Rgb sea = Mean(px, w, hgt * 3 / 4, hgt);
    EXPECT_GT(std::abs(sky.b - sea.b) + std::abs(sky.g - sea.g) + std::abs(sky.r - sea.r), 0.1);
}

TEST(Screenshot, AnOrthographicCameraSeesAFlatGlossyFloorEvenlyLit) {
    GlScene scene;
    NEED_GL(scene);
    World& w = scene.h.world;
    // With the sea and the box off, the floor is the only mesh in view.
    w.Find("Sea")->SetActive(false);
    scene.box->SetActive(false);
    scene.settings.sun->transform().SetEulerAngles({70, 0, 0});  // high: its mirror is in view
    GameObject& floor = w.CreateObject("Floor");
    floor.AddComponent<MeshFilter>().mesh = primitives::Plane(400, 4);
    auto glossy = std::make_shared<Material>("Glossy", "Standard");
    glossy->SetColor(Color{0.2f, 0.3f, 0.4f, 1});
    glossy->SetFloat("_Glossiness", 0.9f);
    floor.AddComponent<MeshRenderer>().SetSharedMaterial(glossy);
    // Straight down from high above, as a chart looks.
    scene.camera->orthographic = true;
    // Even if 60 is half the height, the view covers 120 by about 213 units. That lies well inside
    // the 400-unit floor, so no sky pixel can widen the measured spread.
    scene.camera->orthographicSize = 60;
    scene.camera->transform().SetPosition({0, 100, 0});
    scene.camera->transform().SetEulerAngles({90, 0, 0});

    std::vector<std::uint8_t> px;
    int width = 0, hgt = 0;
    ASSERT_TRUE(scene.Frame(px, width, hgt));
    // The limits start reversed, so the first pixel sets both. Under parallel view rays and a
    // directional sun a flat floor reflects at the same angle everywhere. A view direction taken
    // from the camera's position to each pixel would instead leave a bright spot.
    int lo = 255 * 3, hi = 0;
    for (std::size_t i = 0; i < px.size(); i += 4) {
        const int sum = px[i] + px[i + 1] + px[i + 2];
        lo = std::min(lo, sum);
        hi = std::max(hi, sum);
    }
    // Six over the sum of three channels allows about two steps of rounding in each.
    EXPECT_LE(hi - lo, 6) << "a highlight wanders over the floor";
}

}  // namespace
}  // namespace dm
