#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace dm
