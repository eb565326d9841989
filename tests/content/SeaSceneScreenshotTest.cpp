// The sea scene as a player first sees it, drawn through OpenGL in a window of SDL's
// offscreen driver and read back: a real picture, with the sky above the horizon the main
// camera looks at and the sea below it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <set>

#include "content/Scenes.h"
#include "content/SeaScene.h"
#include "core/GameObject.h"
#include "game/camera/CamMgr.h"
#include "game/state/GameManager.h"
#include "platform/Advertising.h"
#include "input/Input.h"
#include "render/Camera.h"
#include "render/RenderSettings.h"
#include "render/Renderer.h"
#include "store/SettingsStore.h"
#include "support/HeadlessWorld.h"
#include "support/OffscreenRenderer.h"
#include "ui/Rect.h"
#include "ui/WindowSpace.h"

namespace dm {
namespace {

constexpr int kWidth = 320, kHeight = 180;

struct RowColour {
    double r = 0, g = 0, b = 0;
    double DistanceTo(const RowColour& o) const {
        return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b);
    }
};

RowColour Row(const std::vector<std::uint8_t>& px, int w, int y) {
    RowColour c;
    for (int x = 0; x < w; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
        c.r += px[i] / 255.0;
        c.g += px[i + 1] / 255.0;
        c.b += px[i + 2] / 255.0;
    }
    c.r /= w;
    c.g /= w;
    c.b /= w;
    return c;
}

RowColour Mean(const std::vector<std::uint8_t>& px, int w, int y0, int y1) {
    RowColour m;
    for (int y = y0; y < y1; ++y) {
        const RowColour c = Row(px, w, y);
        m.r += c.r;
        m.g += c.g;
        m.b += c.b;
    }
    const double n = y1 - y0;
    return {m.r / n, m.g / n, m.b / n};
}

struct SeaSceneOnScreen {
    std::unique_ptr<SettingsStore> store = SettingsStore::OpenInMemory();
    SilentAdvertService adverts;
    test::HeadlessWorld h;
    std::unique_ptr<content::WorldServices> services;
    test::OffscreenRenderer gl{h.world, kWidth, kHeight};

    Input input{h.world};

    SeaSceneOnScreen() {
        h.world.ProvideService<SettingsStore>(store.get());
        h.world.ProvideService<AdvertService>(&adverts);
        services = std::make_unique<content::WorldServices>(h.world);
        input.SetWindowSize(kWidth, kHeight);
    }

    // The sea scene on `ship` at the hour `timeOfDay`, a second after it opened.
    void Open(int ship, float timeOfDay) {
        World& world = h.world;
        content::RegisterScenes(world);
        world.LoadSceneNow(content::kMenuScene);
        GameManager* gm = GameManager::instance();
        ASSERT_NE(gm, nullptr);
        gm->timeOfDay = timeOfDay;
        gm->shipInd = ship;
        world.LoadSceneNow(content::kSeaScene);
        Frames(60);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            h.Frames(1);
            input.EndFrame();
        }
    }

    // A click on a widget where the player sees it.
    void Click(const char* name) {
        input.SetWindowSize(kWidth, kHeight);  // the scene's canvases learn the window's size
        GameObject* widget = h.world.Find(name);
        ASSERT_NE(widget, nullptr) << name;
        const ui::Rect& r = *widget->GetComponent<ui::Rect>();
        const Vec2 at = ui::ScreenToWindow(r.LocalToScreenPoint(r.localRect().center()),
                                           Vec2(kWidth, kHeight));
        input.PointerDown(Input::kMousePointer, at);
        Frames(1);
        input.PointerUp(Input::kMousePointer, at);
        Frames(1);
    }

    std::vector<std::uint8_t> Picture(const std::string& shotName) {
        std::vector<std::uint8_t> px;
        int w = 0, hgt = 0;
        EXPECT_TRUE(gl.renderer->ReadLastFrame(px, w, hgt));
        // DM_SHOTS=<folder> keeps the pictures for a person to look at.
        if (const char* dir = std::getenv("DM_SHOTS")) {
            std::string error;
            gl.renderer->SaveScreenshot(std::string(dir) + "/" + shotName + ".png", error);
        }
        return px;
    }
};

// The share of pixels that differ clearly between two pictures of the same size.
double ChangedShare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
        if (d > 30) ++changed;
    }
    return static_cast<double>(changed) / static_cast<double>(a.size() / 4);
}

TEST(SeaSceneScreenshot, SkyAboveTheHorizonAndSeaBelowIt) {
    SeaSceneOnScreen s;
    if (!s.gl.window) GTEST_SKIP() << "no GL window here: " << s.gl.error;
    ASSERT_TRUE(s.gl.ready()) << s.gl.error;

    s.Open(0, 0.2f);  // mid-morning: a bright sky over a darker sea
    const std::vector<std::uint8_t> px = s.Picture("day");
    const int w = kWidth, hgt = kHeight;
    ASSERT_EQ(px.size(), std::size_t{kWidth} * kHeight * 4);

    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < px.size(); i += 4) {
        colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
    }
    EXPECT_GT(colours.size(), 50u) << "a blank picture";

    // Where the camera says the horizon is: a point on the sea far ahead of it.
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Vec3 ahead = cam->transform().rotation() * Vec3(0, 0, 1);
    ahead.y = 0;
    const Vec3 far = cam->transform().position() + glm::normalize(ahead) * 4000.f;
    const Vec3 onScreen = cam->WorldToViewportPoint({far.x, 0, far.z}, float(kWidth) / kHeight);
    const int horizonRow = static_cast<int>(std::lround((1 - onScreen.y) * hgt));  // top first
    ASSERT_GT(horizonRow, 10);
    ASSERT_LT(horizonRow, hgt / 2);  // the console covers the bottom of the picture

    // The sharpest change of colour from one row to the next is at that row.
    int edge = 1;
    double sharpest = 0;
    for (int y = 1; y < hgt / 2; ++y) {
        const double d = Row(px, w, y).DistanceTo(Row(px, w, y - 1));
        if (d > sharpest) {
            sharpest = d;
            edge = y;
        }
    }
    EXPECT_NEAR(edge, horizonRow, 4) << "horizon expected at row " << horizonRow;

    // A sky that is lighter and bluer than the water under it.
    const RowColour sky = Mean(px, w, 0, horizonRow - 3);
    const RowColour sea = Mean(px, w, horizonRow + 3, horizonRow + 30);
    EXPECT_GT(sky.DistanceTo(sea), 0.15);
    EXPECT_GT(sky.r + sky.g + sky.b, sea.r + sea.g + sea.b);
    EXPECT_GT(sky.b, sky.r);
}

}  // namespace
}  // namespace dm

namespace dm {
namespace {

TEST(SeaSceneScreenshot, EveryViewAndTheSeaFromBelowShowTheirOwnPicture) {
    SeaSceneOnScreen s;
    if (!s.gl.window) GTEST_SKIP() << "no GL window here: " << s.gl.error;
    ASSERT_TRUE(s.gl.ready()) << s.gl.error;
    s.Open(2, 0.2f);  // the three-shaft liner: orbit, bridge, both wings and the engine room
    CamMgr* rig = s.h.world.FindObjectOfType<CamMgr>();
    ASSERT_NE(rig, nullptr);
    ASSERT_EQ(rig->camNum, 5);

    std::vector<std::uint8_t> last = s.Picture("view0");
    for (int view = 1; view < rig->camNum; ++view) {
        s.Click("CamButton");
        s.Frames(10);
        EXPECT_EQ(rig->camID, view);
        const std::vector<std::uint8_t> now = s.Picture("view" + std::to_string(view));
        EXPECT_GT(ChangedShare(last, now), 0.1) << "view " << view << " looks like the one before";
        last = now;
    }
    s.Click("CamButton");
    EXPECT_EQ(rig->camID, CamMgr::kOrbitView);

    // Lowering the orbit camera to the waterline takes it under: fog closes in.
    s.input.Press(Key::Down);
    s.Frames(120);
    s.input.Release(Key::Down);
    s.Frames(10);
    const RenderSettings* rs = s.h.world.Service<RenderSettings>();
    ASSERT_NE(rs, nullptr);
    EXPECT_TRUE(rs->fog) << "the camera did not go under";
    const std::vector<std::uint8_t> below = s.Picture("under_water");
    s.Click("CamButton");  // leaving the orbit brings the camera up again
    s.Frames(10);
    EXPECT_FALSE(rs->fog);
    EXPECT_GT(ChangedShare(below, s.Picture("after_under_water")), 0.3);
}

}  // namespace
}  // namespace dm
