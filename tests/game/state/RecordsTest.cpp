/*
 * Checks the JSON text of the progress and layout records, and the reader that salvages damaged
 * layouts. ToJson and FromJson are held to exact texts and to round trips, directly and through an
 * in-memory store. ReadSaveSand then gets damaged input and must return the usable whole groups,
 * or a new chart when there is nothing to use. The World in those tests collects the log lines
 * being counted.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/World.h"
#include "game/state/Keys.h"
#include "game/state/Save.h"
#include "game/state/SaveSand.h"
#include "store/Json.h"
#include "store/SettingsStore.h"

namespace dm {
namespace {

// A working copy: one block 5 by 12 units at (-300, 0) turned 90°, one moored ship of type 2
// at (200, -100) turned 270°, and the player's ship at (-200, 0) heading 0.
constexpr const char* kSandText =
    R"({"fileName":"SaveTmp","blocks":[-300,0,50,120,90],"ships":[200,-100,270,2,1],)"
    R"("shipValues":{"x":-200,"y":0,"z":0},"targetEuler":0})";

// Holds the same values as kSandText; change both together. Block sizes are in tenths of a unit,
// so 50 and 120 are the 5 by 12 block.
SaveSand SandExample() {
    SaveSand s;
    s.fileName = "SaveTmp";
    s.blocks = {-300, 0, 50, 120, 90};
    s.ships = {200, -100, 270, 2, 1};
    s.shipValues = {-200, 0, 0};
    s.targetEuler = 0;
    return s;
}

TEST(Records, SandLayoutTextIsExactBothWays) {
    EXPECT_EQ(ToJson(SandExample()), kSandText);
    SaveSand back;
    EXPECT_TRUE(FromJson(kSandText, back).complete());
    EXPECT_EQ(back, SandExample());
}

TEST(Records, EmptyRecordsStillWriteEveryField) {
    EXPECT_EQ(ToJson(Save{}), R"({"effSave":[]})");
    EXPECT_EQ(ToJson(SaveSand{}),
              R"({"fileName":"","blocks":[],"ships":[],"shipValues":{"x":0,"y":0,"z":0},)"
              R"("targetEuler":0})");
}

TEST(Records, RecordsRoundTripThroughTheStore) {
    auto store = SettingsStore::OpenInMemory();
    Save save;
    // Mixes zeros with results from 40 to 100: i = 7 gives 0, i = 60 gives 100 and i = 61 gives
    // 40.
    for (int i = 0; i < 16 * 60; ++i)
        save.effSave.push_back(i % 7 == 0 ? 0 : 40 + i % 61);
    store->SetString(keys::kSave, ToJson(save));
    store->SetString(keys::kTmp, ToJson(SandExample()));

    Save savedBack;
    EXPECT_TRUE(FromJson(store->GetString(keys::kSave), savedBack).complete());
    EXPECT_EQ(savedBack, save);
    SaveSand sandBack;
    EXPECT_TRUE(FromJson(store->GetString(keys::kTmp), sandBack).complete());
    EXPECT_EQ(sandBack, SandExample());
}

// The one reader of a stored layout, shared by the editor and the level builder: whole groups
// only, ship types the game has, one rule for the static flag, and one log line for it all.
TEST(Records, AStoredLayoutIsReadAsFarAsItIsWhole) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::int32_t> blocks, ships;
        bool logged;
    } cases[] = {
        {"whole", kSandText, {-300, 0, 50, 120, 90}, {200, -100, 270, 2, 1}, false},
        {"a block cut short",
         R"({"blocks":[-300,0,50,120,90,7,7],"ships":[200,-100,270,2,1]})",
         {-300, 0, 50, 120, 90}, {200, -100, 270, 2, 1}, true},
        {"a ship cut short and one of no known type",
         R"({"ships":[1,2,3,2,0, 4,5,6,16,1, 7,8,9,-1,1, 10,11,12,0,1, 13,14]})",
         {}, {1, 2, 3, 2, 0, 10, 11, 12, 0, 1}, true},
        {"static flags other than 1 and 0", R"({"ships":[1,2,3,2,7, 4,5,6,1,-1]})", {},
         {1, 2, 3, 2, 0, 4, 5, 6, 1, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case starts the log count at zero.
        World world;
        // With 16 types the valid numbers are 0 to 15, so ships of type 16 and -1 are dropped
        // whole while type 0 stays. A static flag other than 1 reads as 0, as 7 and -1 show.
        const SaveSand chart = ReadSaveSand(c.text, 16, "Test");
        EXPECT_EQ(chart.blocks, c.blocks);
        EXPECT_EQ(chart.ships, c.ships);
        // The case with two unknown types and a cut ship has three faults but still logs a single
        // line.
        EXPECT_EQ(world.logLines().size(), c.logged ? 1u : 0u);
    }
}

TEST(Records, NoLayoutOrOneThatIsNoRecordIsANewChart) {
    World world;
    // Empty text means that nothing was saved yet, which is normal and not logged.
    EXPECT_EQ(ReadSaveSand("", 16, "Test"), SaveSand::NewChart());
    EXPECT_TRUE(world.logLines().empty());
    // The first text holds only two of a block's five numbers, so no group is whole.
    for (const char* text : {"{\"blocks\": [1, 2,", "[1,2,3]", "not a record"}) {
        EXPECT_EQ(ReadSaveSand(text, 16, "Test"), SaveSand::NewChart()) << text;
    }
    EXPECT_EQ(world.logLines().size(), 3u);
}

}  // namespace
}  // namespace dm
