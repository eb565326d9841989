/*
 * Checks the record helpers as plain functions on text and Save values, with no world or store:
 * reading damaged text, merging two records and naming backup keys.
 */
#include "game/state/SaveRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::records {
namespace {

TEST(SaveRecords, EveryEntryThatIsAWholeNumberReadsAndTheRestReadAsZero) {
    // An unreadable entry becomes zero and keeps its place, so later levels do not shift. A cut
    // counts as one more fault: in "[80,65,4" the doubtful 4 and the missing end make 2.
    const struct {
        const char* text;
        std::vector<std::int32_t> entries;
        int unreadable;
        bool found;
    } cases[] = {
        {R"({"effSave":[80,0,65]})", {80, 0, 65}, 0, true},
        {R"({"effSave":[]})", {}, 0, true},
        {R"( { "effSave" : [ 80 , 7.0 ] } )", {80, 7}, 0, true},
        {R"({"effSave":[80,"x",null,-3,1.5,1e300,[7],{"a":1},true,2]})",
         {80, 0, 0, 0, 0, 0, 0, 0, 0, 2},
         8,
         true},
        // Cut short: the entries before the cut (the last may have lost digits: "4" of "45").
        {R"({"effSave":[80,65,4)", {80, 65}, 2, true},
        {R"({"effSave":[80,65,)", {80, 65}, 1, true},
        {R"({"effSave":[80,[1,2],"a,]",9)", {80, 0, 0}, 4, true},
        {R"({"effSave")", {}, 1, false},
        {R"({"effSave":5})", {}, 1, false},
        {R"({"other":[1]})", {}, 1, false},
        {"", {}, 1, false},
        {"[1,2]", {}, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The found flag tells an empty list, a valid record, from text with no list at all.
        const ParsedSave p = ParseSave(c.text);
        EXPECT_EQ(p.save.effSave, c.entries);
        EXPECT_EQ(p.unreadable, c.unreadable);
        EXPECT_EQ(p.found, c.found);
    }
}

TEST(SaveRecords, MergingKeepsTheBetterOfEachEntryAndTheLongerTail) {
    // Entry by entry the larger value wins: 20 over 10, 7 over 0, 30 over 1. The 5 has no partner
    // and is kept.
    const Save a{{10, 0, 30, 5}};
    const Save b{{20, 7, 1}};
    EXPECT_EQ(MergeBest(a, b).effSave, (std::vector<std::int32_t>{20, 7, 30, 5}));
    EXPECT_EQ(MergeBest(b, a), MergeBest(a, b));
}

TEST(SaveRecords, BackupKeysAreNumberedFromTheSecond) {
    EXPECT_EQ(BackupKey("Save", 1), "Save.unreadable");
    EXPECT_EQ(BackupKey("SaveDep", 3), "SaveDep.unreadable.3");
}

}  // namespace
}  // namespace dm::records
