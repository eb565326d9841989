/*
 * Registers two small scenes and checks how the world loads them. Probe components write their
 * Awake and Start calls to a shared Journal, which shows the order of hooks across a whole load.
 * LoadSceneNow switches at once, while LoadScene only asks for a switch that takes place in the
 * next stepped frame. Refs taken before the switch show which objects survived it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameObject.h"
#include "support/HeadlessWorld.h"

namespace dm {
namespace {

struct Journal {
    std::vector<std::string> lines;
};

// Writes its creation and first-frame hooks; checks that every Awake of the load ran first.
struct Probe : Component {
    Journal* journal;
    std::string id;
    Probe(Journal* j, std::string i) : journal(j), id(std::move(i)) {}
    void Awake() override { journal->lines.push_back(id + ".Awake"); }
    void Start() override { journal->lines.push_back(id + ".Start"); }
};

struct SceneTest : ::testing::Test {
    Journal j;  // outlives the world, whose teardown still writes to it
    test::HeadlessWorld h;
    void SetUp() override {
        h.world.RegisterScene(0, "menu", [this](World& w) {
            GameObject& keeper = w.CreateObject("keeper");
            keeper.AddComponent<Probe>(&j, "keeper");
            // Keeps this object through the change to scene 1, while menuThing goes with its
            // scene.
            w.DontDestroyOnLoad(keeper);
            w.CreateObject("menuThing").AddComponent<Probe>(&j, "menu");
        });
        h.world.RegisterScene(1, "sea", [this](World& w) {
            w.CreateObject("a").AddComponent<Probe>(&j, "a");
            // Created later in the same load: still wakes before any Start.
            w.CreateObject("b").AddComponent<Probe>(&j, "b");
        });
    }
};

TEST_F(SceneTest, CreationHooksOfALoadAllRunBeforeFirstFrameHooks) {
    h.world.LoadSceneNow(1);
    h.Frames(1);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Awake", "b.Awake", "a.Start", "b.Start"}));
}

TEST_F(SceneTest, LoadAskedDuringAFrameHappensAfterItAndKeepsSurvivors) {
    h.world.LoadSceneNow(0);
    h.Frames(1);
    Ref<GameObject> keeper = h.world.Find("keeper");
    Ref<GameObject> menuThing = h.world.Find("menuThing");
    ASSERT_TRUE(keeper && menuThing);

    h.world.LoadScene(1);
    EXPECT_EQ(h.world.activeScene(), 0);  // not yet
    h.Frames(1);
    EXPECT_EQ(h.world.activeScene(), 1);
    EXPECT_EQ(h.world.activeSceneName(), "sea");
    // A Ref tests false once its object is destroyed, so it can be asked after the load without
    // touching a dead object.
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(menuThing);
    EXPECT_NE(h.world.Find("a"), nullptr);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0, 1e-6);
    h.Frames(6);
    // The load came at the end of its frame, so the clock started from 0; six frames at 60 per
    // second make 0.1 s.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.1, 1e-4);
}

TEST_F(SceneTest, UnknownSceneIsReportedAndChangesNothing) {
    h.world.LoadSceneNow(0);
    h.world.LoadSceneNow(7);
    EXPECT_EQ(h.world.activeScene(), 0);
    ASSERT_FALSE(h.world.logLines().empty());
    EXPECT_NE(h.world.logLines().back().find("7"), std::string::npos);
}

}  // namespace
}  // namespace dm
