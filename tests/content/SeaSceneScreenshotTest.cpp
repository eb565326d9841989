// The sea scene as a player first sees it, drawn through OpenGL in a window of SDL's
// offscreen driver and read back: a real picture, with the sky above the horizon the main
// camera looks at and the sea below it.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/Scenes.h"
#include "content/SeaScene.h"
#include "game/state/GameManager.h"
#include "platform/Advertising.h"
#include "render/Camera.h"
#include "store/SettingsStore.h"
#include "support/HeadlessWorld.h"
#include "support/OffscreenRenderer.h"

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

    SeaSceneOnScreen() {
        h.world.ProvideService<SettingsStore>(store.get());
        h.world.ProvideService<AdvertService>(&adverts);
        services = std::make_unique<content::WorldServices>(h.world);
    }
};

TEST(SeaSceneScreenshot, SkyAboveTheHorizonAndSeaBelowIt) {
    SeaSceneOnScreen s;
    if (!s.gl.window) GTEST_SKIP() << "no GL window here: " << s.gl.error;
    ASSERT_TRUE(s.gl.ready()) << s.gl.error;

    World& world = s.h.world;
    content::RegisterScenes(world);
    world.LoadSceneNow(content::kMenuScene);
    GameManager* gm = GameManager::instance();
    ASSERT_NE(gm, nullptr);
    gm->timeOfDay = 0.2f;  // mid-morning: a bright sky over a darker sea
    gm->shipInd = 0;
    world.LoadSceneNow(content::kSeaScene);
    s.h.Seconds(1);

    std::vector<std::uint8_t> px;
    int w = 0, hgt = 0;
    ASSERT_TRUE(s.gl.renderer->ReadLastFrame(px, w, hgt));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(hgt, kHeight);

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
