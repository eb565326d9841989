// Every control of the sandbox editor stays wholly on the screen, with each of its panels
// open, on a desktop's screen, a 4:3 tablet's and a wide phone's (the layout follows the
// height, so 1200 x 540 stands for a 2400 x 1080 phone).

#include <gtest/gtest.h>

#include <string>

#include "SandboxFixture.h"
#include "ui/Button.h"
#include "ui/TextInput.h"

namespace dm::app {
namespace {

class SandboxLayout : public ::testing::TestWithParam<std::pair<int, int>> {};

void ExpectControlsOnScreen(World& world, Vec2 screenSize, const std::string& shown) {
    const ui::Box screen{{0, 0}, screenSize};
    int checked = 0;
    for (const ui::Button* b : world.FindObjectsOfType<ui::Button>()) {
        const ui::Rect& r = *b->GetComponent<ui::Rect>();
        const ui::Box local = r.localRect();
        const Vec2 a = r.LocalToScreenPoint(local.min), c = r.LocalToScreenPoint(local.max());
        EXPECT_TRUE(screen.Contains(a) && screen.Contains(c - Vec2{0.01f}))
            << shown << ": " << r.gameObject().name << " runs off a " << screenSize.x << " x "
            << screenSize.y << " screen";
        ++checked;
    }
    EXPECT_GT(checked, 20) << shown;
}

TEST_P(SandboxLayout, EveryControlStaysOnTheScreenWithEachPanelOpen) {
    const auto [w, h] = GetParam();
    Sandbox s(InSandbox());
    for (int slot : {0, 1})
        s.store->SetString(keys::SandSlot(slot), "{\"fileName\":\"A HARBOUR\"}");
    s.world.LoadScene(content::kSandboxScene);
    s.Frames(2);
    Input::Of(s.world)->SetWindowSize(w, h);
    s.Frames(1);
    const Vec2 size{static_cast<float>(w), static_cast<float>(h)};
    SandMgr& m = s.mgr();

    m.OptionsButtonsOpen();
    m.ItemSelect();
    m.AddBlock({size.x * 0.8f, size.y * 0.8f});
    m.PointerReleased();
    s.Frames(2);
    ASSERT_EQ(m.shipHandlers.size(), 1u);  // a placed ship chosen: STATIC shows
    ExpectControlsOnScreen(s.world, size, "the chart");
    m.SaveAsButtonPress();
    s.Frames(1);
    ASSERT_TRUE(s.Shown("SaveName"));
    ExpectControlsOnScreen(s.world, size, "the name field");
    m.CancelPress(m.saveNameField->gameObject());
    m.LoadPress();
    s.Frames(1);
    ASSERT_TRUE(s.Shown("LoadList"));
    ExpectControlsOnScreen(s.world, size, "the slot list");
    m.DeletePress();
    s.Frames(1);
    ASSERT_TRUE(s.Shown("DeletePanel"));
    ExpectControlsOnScreen(s.world, size, "the delete question");
}

INSTANTIATE_TEST_SUITE_P(DesktopTabletAndPhone, SandboxLayout,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1024, 768},
                                           std::pair{1200, 540}));

}  // namespace
}  // namespace dm::app
