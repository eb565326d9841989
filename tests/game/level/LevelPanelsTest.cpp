/*
 * Checks that the level's panels and buttons are built, wired to the director and able to carry a
 * level through to its failure panel. The first two tests build the panels on a bare canvas, where
 * the director's hooks have no camera rig behind them. The last loads the menu and sea scenes
 * through the program's own scene registration and adds the panels before the first frame, so the
 * same hooks meet real objects.
 */
#include <string>

#include "LevelScene.h"
#include "content/LevelPanels.h"
#include "content/Scenes.h"
#include "content/SeaScene.h"
#include "core/Time.h"
#include "game/camera/CamMgr.h"
#include "game/state/ObjContainer.h"
#include "platform/Advertising.h"
#include "store/SettingsStore.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Rect.h"
#include "ui/Text.h"

namespace dm::test {
namespace {

struct PanelsScene : LevelScene {
    ui::Canvas* canvas = nullptr;

    PanelsScene() {
        World::CreationBatch batch(h.world);
        // The title counts from one, so 12 here reads "LEVEL 13".
        gm->levelDiff = 12;
        canvas = &ui::CreateCanvas(h.world, "Hud");
        content::BuildLevelPanels(h.world, *disp, *canvas->rect());
    }
    // The time and pause buttons change the static time scale, which would otherwise carry over
    // into the next test.
    ~PanelsScene() { Time::SetTimeScale(1); }

    void Click(const char* path) {
        Transform* t = canvas->rect()->transform().Find(path);
        // A failed ASSERT leaves only this helper, so the calling test goes on after a missing
        // button, with the failure recorded.
        ASSERT_NE(t, nullptr) << path;
        ui::Button* b = t->gameObject().GetComponent<ui::Button>();
        ASSERT_NE(b, nullptr) << path;
        // The event is raised directly, without any pointer input.
        b->onClick.Raise();
    }
};

TEST(LevelPanels, EveryPanelIsThereAndHidden) {
    PanelsScene s;
    s.h.Frames(2);
    for (GameObject* pan : {s.disp->pausePan.get(), s.disp->completePan.get(), s.disp->endPan.get(),
                            s.disp->loadPan.get()}) {
        ASSERT_NE(pan, nullptr);
        EXPECT_FALSE(pan->activeSelf()) << pan->name;
    }
    ASSERT_TRUE(s.disp->nextButton);
    ASSERT_TRUE(s.disp->exitButton);
    EXPECT_TRUE(s.disp->exitButton->activeSelf());
    ASSERT_TRUE(s.disp->titleText);
    EXPECT_EQ(s.disp->titleText->text, "LEVEL 13");
    ASSERT_TRUE(s.disp->beep && s.disp->rynda && s.disp->spark);
    EXPECT_TRUE(s.disp->cameraAtFailure && s.disp->underWaterStart && s.disp->searchLightsToggle &&
                s.disp->shipIllumination);
}

TEST(LevelPanels, ButtonsReachTheDisplay) {
    PanelsScene s;
    s.h.Frames(2);
    s.Click("TimeButton");
    EXPECT_EQ(s.disp->timeText->text, "2X");
    EXPECT_EQ(Time::timeScale(), 2);
    s.Click("PauseButton");
    EXPECT_TRUE(s.disp->pausePan->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    s.Click("LevelPanels/PausePan/Resume");
    EXPECT_FALSE(s.disp->pausePan->activeSelf());
    // Resume brings back the speed chosen before the pause, 2, and not plain 1.
    EXPECT_EQ(Time::timeScale(), 2);
    // Unwired parts above the director are looked up when needed, and skipped when absent.
    s.disp->cameraAtFailure();
    s.disp->underWaterStart();
    s.disp->searchLightsToggle();
    s.disp->shipIllumination(true);
}

// The sea scene as the program builds it, with the panels added before its first frame: the
// hooks reach the real camera rig and day cycle when the ship is lost.
TEST(LevelPanels, SeaSceneLevelRunsToTheFailurePanel) {
    // The store and the adverts are declared before the world, so they outlive it and its service
    // pointers stay valid until it is gone.
    std::unique_ptr<SettingsStore> store = SettingsStore::OpenInMemory();
    SilentAdvertService adverts;
    HeadlessWorld h;
    h.world.ProvideService<SettingsStore>(store.get());
    h.world.ProvideService<AdvertService>(&adverts);
    content::WorldServices services(h.world);
    content::RegisterScenes(h.world);
    h.world.LoadSceneNow(content::kMenuScene);
    h.world.LoadSceneNow(content::kSeaScene);
    GameDisp* disp = h.world.FindObjectOfType<GameDisp>();
    ObjContainer* registry = h.world.FindObjectOfType<ObjContainer>();
    ASSERT_TRUE(disp && registry && registry->canvas);
    content::BuildLevelPanels(h.world, *disp, *registry->canvas);

    h.Seconds(1);
    ASSERT_TRUE(disp->titleText);
    EXPECT_EQ(disp->titleText->text, "ARRIVE INTO\nTARGET CIRCLE");
    // Together with the second above this makes 5.5 s, by which time the opening instruction has
    // been cleared.
    h.Seconds(4.5f);
    EXPECT_EQ(disp->titleText->text, "");
    CamMgr* cam = h.world.FindObjectOfType<CamMgr>();
    ASSERT_NE(cam, nullptr);
    disp->ShipCollision();
    EXPECT_LE(cam->camNum, CamMgr::kEngineRoomView) << "the engine room leaves the view cycle";
    // Without a propulsion panel every blink step waits 0.1 to 0.6 s; then 7 to 11 s more.
    h.Seconds(5.5f + 11.2f);
    EXPECT_TRUE(disp->endPan->activeSelf());
    EXPECT_TRUE(disp->isEnd);
    // No PanelsScene is used here, so its destructor cannot put the time scale back.
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace dm::test
