// Every ship template drawn for real (OpenGL in a window of SDL's offscreen driver) from the
// starboard bow quarter on a calm sea under a morning sun: the ship fills the middle of the
// picture and shows its topsides above the water. Set DM_MODEL_SHOTS to a folder to keep
// the pictures for a look.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "content/models/Scenery.h"
#include "content/ships/ShipCatalog.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/ship/ShipNew.h"
#include "math/Mesh.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/Primitives.h"
#include "render/RenderSettings.h"
#include "support/HeadlessWorld.h"
#include "support/OffscreenRenderer.h"

namespace dm {
namespace {

constexpr int kWidth = 480, kHeight = 270;

// Sets up the sky, sun, sea and main camera that both tests draw with. The world is declared
// before the renderer because the renderer is built on it, and `settings` is handed over by
// address, so it must live as long as frames are drawn.
struct Stage {
    test::HeadlessWorld h;
    RenderSettings settings;
    test::OffscreenRenderer gl{h.world, kWidth, kHeight};
    Camera* camera = nullptr;

    Stage() {
        World& w = h.world;
        settings.skybox = std::make_shared<Material>("Sky", "Skybox/Clear");
        settings.ambientLight = {0.45f, 0.48f, 0.55f, 1};
        GameObject& sun = w.CreateObject("Sun");
        sun.transform().SetEulerAngles({35, -60, 0});
        settings.sun = &sun.AddComponent<Light>();
        w.ProvideService<RenderSettings>(&settings);
        GameObject& cam = w.CreateObject("Main Camera");
        cam.tag = Camera::kMainCameraTag;
        camera = &cam.AddComponent<Camera>();
        camera->farClipPlane = 5000;
        auto water = std::make_shared<Material>("Sea", "Water");
        water->SetColor("_Color", Color{0.12f, 0.28f, 0.36f, 1});
        GameObject& sea = w.CreateObject("Sea");
        sea.AddComponent<MeshFilter>().mesh = primitives::Plane(3000, 8);
        sea.AddComponent<MeshRenderer>().SetSharedMaterial(water);
    }

    // The camera on the starboard bow quarter, looking at the ship's middle.
    void Frame(float length, float height, bool fromAft) {
        // The bow lies towards +z, so the aft view aims 0.42 of the length behind the middle. The
        // eye's distance grows with the ship, plus a fixed amount that keeps the camera off small
        // ones. For a length of 200 the bow view uses 200 * 0.62 + 10 = 134, which puts the eye
        // about 83 to the side, 40 up and 96 ahead of the target.
        const Vec3 target{0, height * 0.35f, fromAft ? -0.42f * length : 0.f};
        const Vec3 eye = fromAft ? target + Vec3{0.7f, 0.05f, -0.7f} * (length * 0.25f + 6)
                                 : target + Vec3{0.62f, 0.3f, 0.72f} * (length * 0.62f + 10);
        const Vec3 dir = glm::normalize(target - eye);
        // Yaw 0 looks along +z, and a positive pitch looks down, hence the minus sign. From the
        // bow quarter the direction does not depend on length: yaw is about -139 degrees and pitch
        // about 17.5.
        const float yaw = std::atan2(dir.x, dir.z) * kRad2Deg;
        const float pitch = -std::asin(dir.y) * kRad2Deg;
        camera->transform().SetPosition(eye);
        camera->transform().SetEulerAngles({pitch, yaw, 0});
    }
};

// Where a picture differs from the empty sea: the share of pixels and their middle.
struct Difference {
    double share = 0;
    Vec2 centre{0};  // 0..1 across and down
};
// Both pictures must be w by h with four bytes a pixel, as they are indexed without a size check.
// The fourth byte is not compared.
Difference Compare(const std::vector<std::uint8_t>& px, const std::vector<std::uint8_t>& empty,
                   int w, int h) {
    Difference d;
    double n = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            const int delta = std::abs(px[i] - empty[i]) + std::abs(px[i + 1] - empty[i + 1]) +
                              std::abs(px[i + 2] - empty[i + 2]);
            // The differences of the three channels are added up, so slight changes in shading do
            // not count: 15 + 15 + 9 = 39 is skipped, and 40 counts.
            if (delta < 40) continue;
            n += 1;
            d.centre += Vec2{(x + 0.5f) / w, (y + 0.5f) / h};
        }
    }
    d.share = n / (static_cast<double>(w) * h);
    // With no differing pixel the centre stays at 0, 0 instead of being divided by zero.
    if (n > 0) d.centre /= static_cast<float>(n);
    return d;
}

TEST(ShipModelScreenshot, EveryShipFillsTheMiddleOfThePicture) {
    Stage s;
    if (!s.gl.window) GTEST_SKIP() << "no GL window here: " << s.gl.error;
    ASSERT_TRUE(s.gl.ready()) << s.gl.error;
    const char* keep = std::getenv("DM_MODEL_SHOTS");
    const auto templates = content::ShipTemplates();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        SCOPED_TRACE(templates[i].name());
        // Templates and catalogue entries are paired by index, so both lists must keep the same
        // order.
        const content::ShipParticulars& particulars = content::ShipCatalog()[i];
        for (bool high : {false, true}) {
            GameObject& ship = templates[i].Build(s.h.world);
            // Only the look is wanted: the ship stays where it is put.
            ship.GetComponent<ShipNew>()->SetEnabled(false);
            // Exactly one of the two models is active in each pass, so each level of detail is
            // judged by itself.
            ship.transform().Find("Model")->gameObject().SetActive(!high);
            ship.transform().Find("ModelHigh")->gameObject().SetActive(high);
            // The same view without the ship, then with it.
            std::vector<std::uint8_t> empty, px;
            int w = 0, hgt = 0;
            ship.SetActive(false);
            // The beam is passed as the height, so a ship 30 wide is aimed at 10.5 above the
            // water. The camera is set once for both pictures, which leaves the ship as the
            // intended difference between them.
            s.Frame(particulars.length, particulars.beam, false);
            s.h.Frames(1);
            ASSERT_TRUE(s.gl.renderer->ReadLastFrame(empty, w, hgt));
            ship.SetActive(true);
            // ReadLastFrame() gives the last frame drawn, so a frame has to run after the ship is
            // switched on; otherwise the empty picture would be compared with itself.
            s.h.Frames(1);
            ASSERT_TRUE(s.gl.renderer->ReadLastFrame(px, w, hgt));
            const Difference d = Compare(px, empty, w, hgt);
            // Of the 480 * 270 = 129600 pixels, more than 5184 and fewer than 77760 must change.
            EXPECT_GT(d.share, 0.04) << "the ship is too small to see";
            EXPECT_LT(d.share, 0.6);
            // The middle of the changed pixels may lie anywhere from a quarter to three quarters
            // of the way across, and likewise down.
            EXPECT_NEAR(d.centre.x, 0.5f, 0.25f);
            EXPECT_NEAR(d.centre.y, 0.5f, 0.25f);
            if (keep) {
                std::string error;
                const std::string path = std::string(keep) + "/ship" + std::to_string(i) +
                                         (high ? "_high" : "_low") + ".png";
                EXPECT_TRUE(s.gl.renderer->SaveScreenshot(path, error)) << error;
            }
            if (keep && high) {
                // From the stern quarter, lifted clear of the water: the screws and rudders.
                ship.transform().SetPosition({0, particulars.draught * 1.1f, 0});
                // Neither the ship's height nor this camera is put back: the ship is destroyed at
                // the end of the pass, and the next pass frames its own view.
                s.Frame(particulars.length, particulars.beam, true);
                s.h.Frames(1);
                std::string error;
                const std::string path =
                    std::string(keep) + "/ship" + std::to_string(i) + "_stern.png";
                EXPECT_TRUE(s.gl.renderer->SaveScreenshot(path, error)) << error;
            }
            if (keep && !high) {
                // At night: lights on, the window glass given a lit material.
                ShipNew& sn = *ship.GetComponent<ShipNew>();
                sn.shipNight->SetActive(true);
                sn.shipIllum->SetActive(true);
                auto lit = std::make_shared<Material>("Lit", "Standard");
                lit->SetColor("_Color", Color{1, 0.85f, 0.5f, 1});
                lit->SetColor("_EmissionColor", Color{1, 0.85f, 0.5f, 1});
                sn.day_nightRenderer->materials = {lit};
                // The second window renderer is optional, unlike the first, which is used without
                // a check.
                if (sn.day_nightRenderer1) sn.day_nightRenderer1->materials = {lit};
                // The stage is shared by all the ships, so the ambient light is kept here and
                // restored below along with the sun. Otherwise the ships after this one would be
                // drawn in the dark. A failed save does not return early, so the restoring lines
                // are still reached.
                const Color ambient = s.settings.ambientLight;
                s.settings.ambientLight = {0.05f, 0.05f, 0.08f, 1};
                s.settings.sun->intensity = 0.05f;
                s.Frame(particulars.length, particulars.beam, false);
                s.h.Frames(1);
                std::string error;
                EXPECT_TRUE(s.gl.renderer->SaveScreenshot(
                    std::string(keep) + "/ship" + std::to_string(i) + "_night.png", error));
                s.settings.ambientLight = ambient;
                s.settings.sun->intensity = 1;
            }
            // The ship must be gone before the next pass draws its empty sea, or it would appear
            // in both pictures and spoil the comparison.
            s.h.world.DestroyImmediate(ship);
        }
    }
}

// Requires that the pieces build together and that a frame with them can be drawn and read back.
// How they look is left to the saved picture, as no pixels are compared.
TEST(ShipModelScreenshot, LevelPiecesShowOnTheSea) {
    Stage s;
    if (!s.gl.window) GTEST_SKIP() << "no GL window here: " << s.gl.error;
    ASSERT_TRUE(s.gl.ready()) << s.gl.error;
    const char* keep = std::getenv("DM_MODEL_SHOTS");
    World& w = s.h.world;
    GameObject& root = w.CreateObject("Pieces");
    // Each piece gets its own object under the common root, placed relative to it; the builder
    // then adds its parts to the object returned.
    const auto at = [&](const char* name, Vec3 p) -> GameObject& {
        GameObject& o = w.CreateObject(name, &root.transform());
        o.transform().localPosition = p;
        return o;
    };
    models::BuildTugModel(w, at("Tug", {0, 0, 0}), 30, models::Detail::High);
    models::BuildIcebergModel(w, at("Iceberg", {-40, 0, -10}), 30, 5);
    models::BuildMineModel(w, at("Mine", {12, 0, 12}), 0.8f);
    models::BuildBuoyModel(w, at("Red", {18, 0, 6}), models::MarkSide::Port);
    models::BuildBuoyModel(w, at("Green", {18, 0, -4}), models::MarkSide::Starboard);
    models::BuildBuildingModel(w, at("Shed", {-70, 0, -40}),
                               {models::BuildingKind::Warehouse, 30, 14, 9, 2});
    models::BuildBuildingModel(w, at("Office", {-40, 0, -80}),
                               {models::BuildingKind::Office, 16, 12, 20, 3});
    models::BuildBuildingModel(w, at("Light", {-10, 0, -60}),
                               {models::BuildingKind::Lighthouse, 5, 5, 18, 4});
    // These are not a ship's measurements but a way to place the camera: the distance is 60 * 0.62
    // + 10 = 47.2, so the eye stands near (29, 18, 34) and looks past the tug towards the
    // buildings at negative x and z.
    s.Frame(60, 10, false);
    s.h.Frames(1);
    std::vector<std::uint8_t> px;
    int width = 0, height = 0;
    ASSERT_TRUE(s.gl.renderer->ReadLastFrame(px, width, height));
    if (keep) {
        std::string error;
        EXPECT_TRUE(s.gl.renderer->SaveScreenshot(std::string(keep) + "/pieces.png", error))
            << error;
    }
}

}  // namespace
}  // namespace dm
