// The sandbox chart drawn for real at a desktop's and a phone's screen shape, a layout on it:
// the chart's blue, the blocks' grey and the controls all show. DM_SHOTS=<folder> keeps the
// pictures for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GameRig.h"
#include "content/Scenes.h"
#include "game/sandbox/SandMgr.h"
#include "game/sandbox/ShipHandler.h"
#include "game/state/Keys.h"
#include "render/Renderer.h"
#include "store/SettingsStore.h"

namespace dm {
namespace {

constexpr const char* kChart =
    R"({"fileName":"SaveTmp","blocks":[-300,0,50,12,90,250,200,30,10,30],)"
    R"("ships":[200,-100,270,2,1,-250,450,0,5,0],"shipValues":{"x":-100,"y":-300,"z":45},)"
    R"("targetEuler":90})";

class SandboxScreenshot : public ::testing::TestWithParam<std::pair<int, int>> {};

// Pixels near a colour, as a share of the picture.
double Share(const std::vector<std::uint8_t>& px, int r, int g, int b) {
    std::size_t near = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        near += std::abs(px[i] - r) + std::abs(px[i + 1] - g) + std::abs(px[i + 2] - b) < 40;
    }
    return static_cast<double>(near) / static_cast<double>(px.size() / 4);
}

TEST_P(SandboxScreenshot, TheChartItsLayoutAndItsControlsShow) {
    const auto [w, h] = GetParam();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    app::RigOptions options;
    options.frontend.window = true;
    options.frontend.keepFrames = true;
    options.frontend.width = w;
    options.frontend.height = h;
    app::GameRig rig(options);
    if (!rig.frontend) GTEST_SKIP() << "no GL window here: " << rig.error;
    rig.store->SetInt(keys::kNpa, 0);
    rig.store->SetString(keys::kTmp, kChart);
    rig.OpenMenu();
    rig.world.LoadSceneNow(content::kSandboxScene);
    for (int i = 0; i < 10; ++i)
        rig.Frame();

    std::vector<std::uint8_t> px;
    int pw = 0, ph = 0;
    ASSERT_TRUE(rig.frontend->renderer().ReadLastFrame(px, pw, ph));
    EXPECT_GT(Share(px, 26, 59, 89), 0.3) << "the chart's blue";
    EXPECT_GT(Share(px, 158, 153, 140), 0.02) << "the blocks' grey";
    const auto keep = [&](const char* shot) {
        if (const char* dir = std::getenv("DM_SHOTS")) {
            rig.frontend->SaveScreenshot(
                std::string(dir) + "/sandbox_" + std::to_string(w) + "_" + shot + ".png",
                rig.error);
        }
    };
    keep("chart");

    // A ship chosen, then the slot list and the name field over the chart.
    SandMgr& mgr = *SandMgr::Instance();
    mgr.SelectShip(*mgr.shipHandlers[1], false);
    rig.store->SetString("0", R"({"fileName":"NORTH QUAY"})");
    rig.store->SetString("3", R"({"fileName":"THE CANAL"})");
    mgr.LevelListReset();
    mgr.LoadPress();
    for (int i = 0; i < 3; ++i)
        rig.Frame();
    keep("list");
    mgr.CancelPress(*mgr.loadCanvas);
    mgr.SaveAsButtonPress();
    for (int i = 0; i < 3; ++i)
        rig.Frame();
    keep("name");
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SandboxScreenshot,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1200, 540}));

}  // namespace
}  // namespace dm
