// The sandbox's layout files as a player meets them: the slot list, save and save as, load,
// delete, new, the working copy "Tmp" written on every exit and play, and a layout built by
// the pointer played as a level.

#include <gtest/gtest.h>

#include <string>

#include "SandboxFixture.h"
#include "game/ship/ShipNew.h"
#include "game/traffic/ActiveShip.h"
#include "store/Json.h"

namespace dm::app {
namespace {

// Runs the editor's file commands against the fixture's key store and checks both what the store
// holds and what the editor shows. Layouts are kept as JSON under their slot number written as
// text, and the working copy has a key of its own. The slot list is read when the scene loads, so
// tests that write slots straight into the store load the scene again before using them. The
// isFirstSave flag decides whether Save asks for a name or writes over the current slot. The last
// test follows one layout from the pointer through the store into the sea scene.
constexpr const char* kChart =
    R"({"fileName":"SaveTmp","blocks":[-300,0,50,12,90,250,200,30,10,30],)"
    R"("ships":[200,-100,270,2,1,-250,450,0,5,0],"shipValues":{"x":-100,"y":-300,"z":45},)"
    R"("targetEuler":90})";

// Gives the JSON of an empty layout that differs from a new chart only in its name, enough to fill
// a slot.
std::string Named(const char* name) {
    SaveSand s = SaveSand::NewChart();
    s.fileName = name;
    return ToJson(s);
}

TEST(SandboxFiles, TheListShowsTheStoredSlotsAndANewNameTakesTheLowestFreeOne) {
    Sandbox s(InSandbox());
    for (int slot : {0, 1, 3})
        s.store->SetString(keys::SandSlot(slot),
                           Named(("HARBOUR " + std::to_string(slot)).c_str()));
    // The editor was opened before these slots existed; loading the scene again makes it read
    // them.
    s.world.LoadScene(content::kSandboxScene);
    s.Frames(3);
    EXPECT_EQ(s.mgr().keyList, (std::vector<std::int32_t>{0, 1, 3}));
    // Slots 0, 1 and 3 are taken, so the gap at 2 comes before 4. Once 2 is filled, the next free
    // one is 4.
    EXPECT_EQ(s.mgr().freeNameInd, 2);

    s.Tap("Save");  // nothing saved or loaded in this visit: a name is asked for
    ASSERT_TRUE(s.Shown("SaveName"));
    s.Type("CANAL");
    s.Tap("SaveNameOk");
    EXPECT_FALSE(s.Shown("SaveName"));
    EXPECT_EQ(s.mgr().currentLevelKey, "2");
    EXPECT_EQ(s.mgr().keyList, (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(s.mgr().freeNameInd, 4);
    SaveSand stored;
    ASSERT_TRUE(FromJson(s.store->GetString("2"), stored).parsed);
    EXPECT_EQ(stored.fileName, "CANAL");
    ASSERT_EQ(s.mgr().fileList.size(), 4u);
    // Rows are 35 units apart going down, in slot order: the new slot 2 gets the third row, and
    // slot 3 moves to the fourth.
    const float rows[] = {0, -35, -70, -105};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(s.mgr().fileList[k]->GetComponent<ui::Rect>()->anchoredPosition,
                  Vec2(0, rows[k]));
    }
    EXPECT_EQ(s.mgr().fileList[2]->GetComponentInChildren<ui::Text>(true)->text, "CANAL");

    // A second save goes over the same slot, name and all.
    s.AddAt({300, 300});
    s.Tap("Save");
    EXPECT_FALSE(s.Shown("SaveName"));
    ASSERT_TRUE(FromJson(s.store->GetString("2"), stored).parsed);
    EXPECT_EQ(stored.fileName, "CANAL");
    // One block in the stored layout proves that the slot was written again, as the first save
    // held none.
    EXPECT_EQ(stored.BlockCount(), 1u);
}

TEST(SandboxFiles, TheWheelScrollsALongListInsteadOfZoomingTheChart) {
    Sandbox s(InSandbox());
    // Thirty rows of 35 units make about 1050 units of list, enough to leave room for scrolling.
    for (int slot = 0; slot < 30; ++slot)
        s.store->SetString(keys::SandSlot(slot), Named("ROW"));
    s.world.LoadScene(content::kSandboxScene);
    s.Frames(3);
    s.Tap("Load");
    const float size = s.camera().orthographicSize;
    ui::Rect& content = *s.mgr().scrollContent;
    const float top = content.anchoredPosition.y;
    Input::Of(s.world)->Scroll(-2);  // toward the user: further down the list
    s.Frames(1);
    // The same wheel movement would zoom the chart with the list closed, so the size must stay
    // exactly as it was.
    EXPECT_FLOAT_EQ(s.camera().orthographicSize, size);
    EXPECT_GT(content.anchoredPosition.y, top + 100);
}

TEST(SandboxFiles, WithEverySlotUsedTheSaveSaysSoAndWritesNothing) {
    Sandbox s(InSandbox());
    for (int slot = 0; slot < SandMgr::kSlots; ++slot)
        s.store->SetString(keys::SandSlot(slot), Named("FULL"));
    s.world.LoadScene(content::kSandboxScene);
    s.Frames(3);
    // -1 means that no slot is free. It must not be used as a key, which is what the checks on the
    // store below are for.
    EXPECT_EQ(s.mgr().freeNameInd, -1);
    s.Tap("SaveAs");
    EXPECT_FALSE(s.Shown("SaveName"));
    EXPECT_EQ(s.Warning(), SandMgr::noFreeSlot);
    // Called directly because the refused SaveAs leaves no field to confirm; SaveLevel has to
    // refuse by itself.
    s.mgr().SaveLevel(true);  // the name field's OK, had it been open
    EXPECT_FALSE(s.store->HasKey("-1"));
    EXPECT_FALSE(s.store->HasKey(""));
    EXPECT_EQ(s.mgr().keyList.size(), 100u);
}

TEST(SandboxFiles, LoadingASlotBringsItsLayoutAndDeletingTheOpenOneAsksForANameAgain) {
    Sandbox s(InSandbox());
    s.Tap("Load");
    // With nothing stored, Load shows only the warning and opens no panel.
    EXPECT_EQ(s.Warning(), "No files to load!");
    EXPECT_FALSE(s.Shown("LoadList"));
    s.GameSeconds(3.1f);
    EXPECT_EQ(s.Warning(), "");

    s.store->SetString("4", kChart);
    // An empty layout beside a full one, so the counts after loading tell which of the two was
    // opened.
    s.store->SetString("7", Named("EMPTY"));
    s.world.LoadScene(content::kSandboxScene);
    s.Frames(3);
    s.Tap("Load");
    ASSERT_TRUE(s.Shown("LoadList"));
    s.Tap("LoadOpen");  // the first entry is highlighted
    EXPECT_FALSE(s.Shown("LoadList"));
    EXPECT_EQ(s.mgr().currentLevelKey, "4");
    EXPECT_EQ(s.mgr().blockHandlers.size(), 2u);
    EXPECT_EQ(s.mgr().shipHandlers.size(), 2u);
    // A loaded slot counts as already saved, so the next Save would write to it without asking for
    // a name.
    EXPECT_FALSE(GameManager::instance()->isFirstSave);

    // Delete the other slot: the open one stays current.
    s.Tap("Load");
    // Rows count from 0 and not by slot number: row 1 is slot 7 and row 0 is slot 4.
    s.Tap(*s.mgr().fileList[1]);
    EXPECT_EQ(s.mgr().selectedNameInd, 1);
    s.Tap("LoadDelete");
    ASSERT_TRUE(s.Shown("DeletePanel"));
    EXPECT_EQ(s.mgr().deleteText->text, "DELETE \"EMPTY\"?");
    s.Tap("DeleteYes");
    EXPECT_FALSE(s.store->HasKey("7"));
    EXPECT_FALSE(GameManager::instance()->isFirstSave);
    EXPECT_TRUE(s.Shown("LoadList"));
    // Then the open one, the last: the list closes and the next save asks for a name.
    s.Tap("LoadDelete");
    s.Tap("DeleteYes");
    EXPECT_FALSE(s.store->HasKey("4"));
    EXPECT_TRUE(GameManager::instance()->isFirstSave);
    EXPECT_FALSE(s.Shown("LoadList"));
    // The buttons are hidden with the list, so the call is made directly; with no row to delete it
    // must do nothing.
    s.mgr().DeleteFile();  // a second delete with nothing listed
    EXPECT_TRUE(s.mgr().keyList.empty());
    s.Tap("Save");
    EXPECT_TRUE(s.Shown("SaveName")) << s.Warning();
}

TEST(SandboxFiles, ANewLayoutClearsTheChartAndPutsTheShipAtItsStart) {
    Sandbox s(InSandbox(kChart));
    ASSERT_EQ(s.mgr().blockHandlers.size(), 2u);
    // Moves the view away first, so that finding it back at 0 shows New did it.
    s.camera().transform().SetPosition({500, 500, SandMgr::kCameraZ});
    s.Tap("New");
    EXPECT_TRUE(s.mgr().blockHandlers.empty());
    EXPECT_TRUE(s.mgr().shipHandlers.empty());
    // Looks in the world as well as in the manager's list, since a block dropped from the list
    // could still stand on the chart.
    EXPECT_EQ(s.world.FindObjectsOfType<BlockHandler>().size(), 0u);
    EXPECT_NEAR(s.At(*s.mgr().sandShip).x, SandMgr::kNewShipX, 0.01f);
    EXPECT_NEAR(s.camera().transform().position().x, 0, 0.01f);
    EXPECT_TRUE(GameManager::instance()->isFirstSave);
}

TEST(SandboxFiles, TheWorkingCopyComesBackTheSameAfterAVisitLeftByExit) {
    Sandbox s(InSandbox(kChart));
    EXPECT_EQ(s.mgr().blockHandlers.size(), 2u);
    s.Tap("Exit");
    s.Frames(3);
    EXPECT_EQ(s.world.activeScene(), content::kMenuScene);
    // Compared as text, so kChart must stay in exactly the form that ToJson writes: the same key
    // order, no spaces, and numbers written alike.
    EXPECT_EQ(s.Tmp(), kChart);
}

TEST(SandboxFiles, TheEditorOpensWithTheBannerHiddenAndTheClockRunning) {
    Sandbox s(InSandbox());
    // The banner flag and the time scale both outlast a scene load, so the editor must set them
    // itself when it opens.
    GameManager::instance()->isBannerShow = true;
    Time::SetTimeScale(0);
    s.world.LoadScene(content::kSandboxScene);
    s.Frames(2);
    EXPECT_FALSE(GameManager::instance()->isBannerShow);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST(SandboxFiles, EscapeClosesTheOpenPanelThenLeavesForTheMenu) {
    Sandbox s(InSandbox());
    s.Tap("SaveAs");
    ASSERT_TRUE(s.Shown("SaveName"));
    Input::Of(s.world)->Press(Key::Escape);
    s.Frames(1);
    // The key has to be let go for a frame, so that the second Escape counts as a new press.
    Input::Of(s.world)->Release(Key::Escape);
    s.Frames(1);
    EXPECT_FALSE(s.Shown("SaveName"));
    EXPECT_EQ(s.world.activeScene(), content::kSandboxScene);
    Input::Of(s.world)->Press(Key::Escape);
    s.Frames(3);
    EXPECT_EQ(s.world.activeScene(), content::kMenuScene);
    // Leaving by the key must write the working copy just as the Exit button does.
    EXPECT_FALSE(s.Tmp().empty());
}

TEST(SandboxFiles, AMendedRecordOpensWithWhatIsWholeAndSaysSoOnce) {
    const char* chart =
        R"({"blocks":[300,0,10,10,0,5,5],"ships":[300,300,0,99,1,-300,300,0,1,0,1,2]})";
    Sandbox s(InSandbox(chart));
    EXPECT_EQ(s.mgr().blockHandlers.size(), 1u);
    ASSERT_EQ(s.mgr().shipHandlers.size(), 1u);
    EXPECT_EQ(s.mgr().shipHandlers[0]->shipInd, 1);
    int mended = 0;
    for (const std::string& line : s.world.logLines())
        mended += line.find("SandMgr") != std::string::npos;
    // Three faults in the record, but one line in the log.
    EXPECT_EQ(mended, 1);
}

// Built by the pointer: two blocks, one MOVED ship and the player's ship; saved, cleared,
// loaded and played. The level starts with them in place, the MOVED ship under way.
TEST(SandboxFiles, AHarbourBuiltByThePointerIsSavedLoadedAndPlayed) {
    Sandbox s(InSandbox());
    s.AddAt({-300, 200});
    s.AddAt({300, -200});
    // One tap moves the selector from the block to the first ship, so the next drag adds a ship.
    s.Tap("ItemSelect");  // the first ship of the catalog
    s.AddAt({0, 600});
    s.Tap("Static");
    // The player's ship can be dragged only while the chart is locked; it is unlocked again
    // afterwards.
    s.Tap("Lock");
    s.Drag({-200, 0}, {-500, 0});
    s.Tap("Lock");
    ASSERT_EQ(s.mgr().blockHandlers.size(), 2u);
    ASSERT_EQ(s.mgr().shipHandlers.size(), 1u);
    ASSERT_FALSE(s.mgr().shipHandlers[0]->isStatic);
    ASSERT_NEAR(s.At(*s.mgr().sandShip).x, -500, 0.01f);

    s.Tap("Save");
    s.Type("MY HARBOUR");
    s.Tap("SaveNameOk");
    ASSERT_TRUE(s.store->HasKey("0"));
    // Clears the chart, so that what is found after Load can only have come from the stored slot.
    s.Tap("New");
    ASSERT_TRUE(s.mgr().blockHandlers.empty());
    s.Tap("Load");
    s.Tap("LoadOpen");
    ASSERT_EQ(s.mgr().blockHandlers.size(), 2u);
    ASSERT_NEAR(s.At(*s.mgr().sandShip).x, -500, 0.01f);

    // Play has to clear this flag, or the level would start with a choice left over from the menu.
    GameManager::instance()->departure = true;  // as the menu last left it
    s.Tap("Play");
    s.Frames(3);
    ASSERT_EQ(s.world.activeScene(), content::kSeaScene);
    EXPECT_TRUE(GameManager::instance()->isSandBox);
    EXPECT_FALSE(GameManager::instance()->departure);
    std::vector<Vec3> blocks;
    for (GameObject* o : s.world.FindGameObjectsWithTag("Terrain")) {
        if (o->name == "SandBlock") blocks.push_back(o->transform().position());
    }
    ASSERT_EQ(blocks.size(), 2u);
    // Chart units are doubled, and chart y becomes world z: (-300, 200) becomes x -600 and z 400.
    // Blocks are expected in the order they were placed.
    ExpectNear(blocks[0], {-600, -41, 400});
    ExpectNear(blocks[1], {600, -41, -400});
    EXPECT_NEAR(s.ship().position().x, -1000, 0.5f);

    ShipNew* sailing = nullptr;
    // The scene may hold other ships of this type, so the active one is picked out.
    for (ShipNew* ship : s.world.FindObjectsOfType<ShipNew>()) {
        if (ship->isActive) sailing = ship;
    }
    ASSERT_NE(sailing, nullptr) << "the MOVED ship is traffic";
    EXPECT_FALSE(sailing->isStatic);
    EXPECT_NEAR(sailing->transform().position().x, 0, 0.5f);
    EXPECT_NEAR(sailing->transform().position().z, 1200, 0.5f);
    const ActiveShip* traffic = sailing->GetComponent<ActiveShip>();
    ASSERT_NE(traffic, nullptr);
    EXPECT_EQ(traffic->shipType, ActiveShip::ShipType::FreeSail);
    // Taken just before the wait, so the distance covers only what is sailed in these thirty
    // seconds.
    const Vec3 start = sailing->transform().position();
    s.GameSeconds(30);
    EXPECT_GT(glm::distance(sailing->transform().position(), start), 20) << "under way";
}

}  // namespace
}  // namespace dm::app
