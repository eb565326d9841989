// Every key the game reads at start, holding what a spoilt, hand-edited or foreign file may
// hold: each start ends cleanly, the key reads as its default (or, for a progress record,
// its readable part), and every other key keeps its value.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "GameRig.h"
#include "game/menu/MenuMgr.h"
#include "game/state/GameManager.h"
#include "game/state/Keys.h"
#include "store/Json.h"
#include "ui/Slider.h"
#include "support/Scratch.h"

namespace dm::app {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Starts the game on a settings file with one spoilt row and checks what it made of every key.
// Each round lets the store create the file, writes good rows for the other keys and the bad row
// through Put, and snapshots all rows with Row. It then opens the menu, reads the values back as
// text and closes the game before comparing. Put and Row use SQLite directly, so the store's own
// conversions can neither repair nor hide a value. Keys supplies the expected texts and BadValues
// the spoilt rows; the kind numbers must match those the store writes.
constexpr int kInt = 0, kFloat = 1, kString = 2;  // the store's kinds

// One raw row as another program could leave it: a kind and a value of any SQLite type.
struct Raw {
    // Shown in failure traces, but also compared: the test looks for "truncated" and "NUL inside"
    // by this text, so renaming those labels breaks it.
    std::string what;
    // Set apart from the value's real SQLite type, so the two can disagree, as in text stored
    // under kInt.
    int kind;
    // Takes the statement and the parameter's position, and returns SQLite's result code.
    std::function<int(sqlite3_stmt*, int)> bind;
};

Raw Null(int kind) {
    return {"NULL", kind, [](sqlite3_stmt* s, int i) { return sqlite3_bind_null(s, i); }};
}
// Takes 64 bits so that 2^40 reaches the file whole.
Raw Integer(std::string what, int kind, sqlite3_int64 v) {
    return {std::move(what), kind,
            [v](sqlite3_stmt* s, int i) { return sqlite3_bind_int64(s, i, v); }};
}
Raw Real(std::string what, int kind, double v) {
    return {std::move(what), kind,
            [v](sqlite3_stmt* s, int i) { return sqlite3_bind_double(s, i, v); }};
}
// The size is passed along, so a NUL inside the text does not end it, and SQLITE_TRANSIENT makes
// SQLite take its own copy of the bytes.
Raw Text(std::string what, int kind, std::string v) {
    return {std::move(what), kind, [v](sqlite3_stmt* s, int i) {
                return sqlite3_bind_text64(s, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            }};
}
Raw Blob(std::string what, int kind, std::string v) {
    return {std::move(what), kind, [v](sqlite3_stmt* s, int i) {
                return sqlite3_bind_blob64(s, i, v.data(), v.size(), SQLITE_TRANSIENT);
            }};
}

// Needs the settings table to exist, so the store must have opened the file first. A row already
// under the key is replaced whole.
void Put(const fs::path& file, std::string_view key, const Raw& raw) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(
                  db, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                  &st, nullptr),
              SQLITE_OK);
    // A string_view need not end in a NUL, so its length is given.
    sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    sqlite3_bind_int(st, 2, raw.kind);
    raw.bind(st, 3);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    // Finalized before closing, because sqlite3_close refuses while a statement is still open and
    // would leave the connection behind.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// The row as stored, for "untouched": kind, type and bytes.
std::string Row(const fs::path& file, std::string_view key) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    // typeof and quote together tell apart values that would read alike as numbers, such as
    // integer 1, real 1.0 and text '1'.
    sqlite3_prepare_v2(db, "SELECT kind, typeof(value), quote(value) FROM settings WHERE key = ?1",
                       -1, &st, nullptr);
    sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    // Keeps a missing row distinct from a row that holds NULL.
    std::string row = "absent";
    if (sqlite3_step(st) == SQLITE_ROW) {
        // Neither typeof nor quote returns NULL, even for a NULL value, so both texts can be
        // joined to a std::string.
        row = std::to_string(sqlite3_column_int(st, 0)) + " " +
              reinterpret_cast<const char*>(sqlite3_column_text(st, 1)) + " " +
              reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return row;
}

// Both pointers are good only while the rig that started the game is alive.
struct Started {
    GameManager* gm;
    MenuMgr* menu;
};

// What the game made of each key after its start; compared as text so one table serves all.
struct KeyCase {
    std::string_view key;
    int kind;
    // Must differ from the default, or a key that was wrongly reset would still look kept.
    Raw good;              // a valid value other than the default
    std::string goodRead;  // how the game reads `good`
    std::string defaultRead;
    std::function<std::string(const Started&)> read;
};

// Gives six decimals, so 4 becomes "4.000000". Expected slider values go through it too, because a
// slider's value is a float.
std::string Number(float v) {
    return std::to_string(v);
}

// Sixteen ships of 60 levels, indexed as ship * 60 + level, so entry 61 is level 1 of ship 1. That
// entry lies far beyond the 30-character cut of the truncated case and must be lost there.
Save Progress() {
    Save s;
    s.effSave.assign(16 * 60, 0);
    s.effSave[0] = 80;
    s.effSave[1] = 65;
    s.effSave[61] = 99;
    return s;
}

// Lists only the nonzero entries and then the length, so a record of the wrong size differs as
// well: Progress gives "0=80 1=65 61=99 of 960".
std::string Entries(const Save& s) {
    std::string out;
    for (std::size_t i = 0; i < s.effSave.size(); ++i) {
        if (s.effSave[i] != 0) out += std::to_string(i) + "=" + std::to_string(s.effSave[i]) + " ";
    }
    return out + "of " + std::to_string(s.effSave.size());
}

// A missing slider reads as -1, which no case expects, so it shows up as a failed comparison
// instead of a crash.
float SliderOf(const Ref<ui::Slider>& s) {
    return s ? s->value() : -1;
}

// The order of this table is the test's parameter. Volume, traffic, bombs and icebergs are read
// from the menu's sliders, which checks the whole way from file to screen.
std::vector<KeyCase> Keys() {
    const std::string progress = ToJson(Progress());
    const std::string zeros = Entries(Save{std::vector<std::int32_t>(16 * 60, 0)});
    return {
        {keys::kQuality, kInt, Integer("1", kInt, 1), "1", "2",
         [](const Started& s) { return std::to_string(s.gm->quality); }},
        {keys::kNpa, kInt, Integer("0", kInt, 0), "0", "-1",
         [](const Started& s) { return std::to_string(s.gm->npa); }},
        {keys::kStorm, kFloat, Real("0.5", kFloat, 0.5), Number(0.5f), Number(0),
         [](const Started& s) { return Number(s.gm->stormForce); }},
        {keys::kVolume, kFloat, Real("0.25", kFloat, 0.25), Number(0.25f), Number(1),
         [](const Started& s) { return Number(SliderOf(s.menu->volumeSlider)); }},
        {keys::kTraffic, kInt, Integer("4", kInt, 4), Number(4), Number(2),
         [](const Started& s) { return Number(SliderOf(s.menu->trafficSlider)); }},
        {keys::kBomb, kInt, Integer("7", kInt, 7), Number(7), Number(0),
         [](const Started& s) { return Number(SliderOf(s.menu->bombSlider)); }},
        {keys::kIceberg, kInt, Integer("3", kInt, 3), Number(3), Number(0),
         [](const Started& s) { return Number(SliderOf(s.menu->icebergsSlider)); }},
        {keys::kSave, kString, Text("progress", kString, progress), Entries(Progress()), zeros,
         [](const Started& s) { return Entries(s.gm->sv); }},
        {keys::kSaveDep, kString, Text("progress", kString, progress), Entries(Progress()), zeros,
         [](const Started& s) { return Entries(s.gm->svDep); }},
    };
}

// What can be stored under a key of `kind`, none of it a value the game wrote.
std::vector<Raw> BadValues(int kind) {
    const double inf = std::numeric_limits<double>::infinity();
    // Deep enough to exhaust the stack of a parser that recurses at each bracket without a limit.
    std::string nested(100000, '[');
    std::string progress = ToJson(Progress());
    return {
        Null(kind),
        Real("NaN (kept as NULL)", kind, std::nan("")),
        Real("infinity", kind, inf),
        Real("-infinity", kind, -inf),
        Integer("16777221", kind, 16777221),
        Integer("2^40", kind, sqlite3_int64{1} << 40),
        Integer("-5", kind, -5),
        Real("1e30", kind, 1e30),
        Real("-0.5", kind, -0.5),
        // A fraction is a fine storm or volume, but no count or choice.
        Real(kind == kFloat ? "-0.5" : "0.5 (a fraction)", kind, kind == kFloat ? -0.5 : 0.5),
        Text("wrong type", kind, "two"),
        Text("truncated", kind, progress.substr(0, 30)),
        Text("deeply nested", kind, nested),
        Text("NUL inside", kind, std::string("{\"effSave\":[1\0,2]}", 19)),
        Text("JSON of entries that are no number", kind,
             "{\"effSave\":[\"80\",null,-3,1.5,1e300,[7],{\"a\":1},true]}"),
        Blob("bytes", kind, std::string("\x00\xff\x10{", 4)),
        Integer("another kind", (kind + 1) % 3, 1),
        Integer("an unknown kind", 99, 1),
    };
}

// One key per case, so that the cases run side by side.
class StoredValue : public ::testing::TestWithParam<std::size_t> {};

TEST_P(StoredValue, ReadsAsItsDefaultOrItsReadablePartAndLeavesTheOthersAlone) {
    const std::vector<KeyCase> table = Keys();
    {
        const KeyCase& bad = table.at(GetParam());
        for (const Raw& value : BadValues(bad.kind)) {
            SCOPED_TRACE(std::string(bad.key) + " holding " + value.what);
            // A fresh directory for each value, so nothing one start wrote can reach the next.
            TempDir dir;
            const fs::path file = dir.path() / "settings.db";
            // Creates the file with the settings table that Put inserts into.
            SettingsStore::Open(file);
            for (const KeyCase& other : table) {
                if (other.key != bad.key) Put(file, other.key, other.good);
            }
            Put(file, bad.key, value);
            // Taken before the game starts and in table order, so before[i] belongs to table[i];
            // the spoilt key's row is recorded too, only to keep the indices in step.
            std::vector<std::string> before;
            for (const KeyCase& other : table)
                before.push_back(Row(file, other.key));

            std::vector<std::string> read;
            {
                RigOptions o;
                o.storePath = file.string();
                // The rig lives in its own scope, so it has shut down before the rows are compared
                // and a write made on closing counts as well.
                GameRig rig(o);
                GameManager& gm = rig.OpenMenu();
                for (int i = 0; i < 30; ++i)
                    rig.Frame();  // the menu's icebergs take a while
                const Started s{&gm, MenuMgr::instance()};
                ASSERT_NE(s.menu, nullptr);
                // Everything is turned into text here, while the game's objects still exist.
                for (const KeyCase& k : table)
                    read.push_back(k.read(s));
            }
            for (std::size_t i = 0; i < table.size(); ++i) {
                const KeyCase& k = table[i];
                if (k.key == bad.key) {
                    // A progress record keeps what reads of it: the entries before a cut.
                    if (k.kind == kString && read[i] != k.defaultRead) {
                        // Only these two texts have a readable part; any other bad value that
                        // yields something besides the default fails here.
                        EXPECT_TRUE(value.what == "truncated" || value.what == "NUL inside")
                            << read[i];
                        // The cut text keeps 80 and 65, and the text with the NUL gives 1 and 2.
                        // Either way the record is filled up with zeros to 960 entries.
                        EXPECT_TRUE(read[i] == "0=80 1=65 of 960" || read[i] == "0=1 1=2 of 960")
                            << read[i];
                    } else {
                        EXPECT_EQ(read[i], k.defaultRead);
                    }
                } else {
                    EXPECT_EQ(read[i], k.goodRead) << k.key;
                    // The stored row must be the same in kind, type and value, so even rewriting
                    // an equal number as another type fails.
                    EXPECT_EQ(Row(file, k.key), before[i]) << k.key << " was written";
                }
            }
        }
    }
}

// The key becomes part of the test's name, so each key must be unique and hold only characters
// GoogleTest accepts in names. A new entry in Keys gets its own case automatically.
INSTANTIATE_TEST_SUITE_P(EveryKey, StoredValue, ::testing::Range<std::size_t>(0, Keys().size()),
                         [](const auto& info) { return std::string(Keys()[info.param].key); });

}  // namespace
}  // namespace dm::app
