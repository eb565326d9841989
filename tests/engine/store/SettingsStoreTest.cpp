/*
 * Tests the settings store, which keeps ints, floats and strings under text keys in an SQLite
 * database. The Store tests use a store in memory to check values, keys and fallbacks, and the
 * StoreFile tests use a file in a temporary folder to check reopening, sharing, refusal of
 * unsuitable files and errors raised later on. One test kills a writing process and looks for its
 * commits, and the last group checks how the default path follows from the environment. Several
 * tests reach the file through a second connection, so the outcome does not depend on what the
 * store itself reports.
 */
#include "store/SettingsStore.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace dm {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::EnvVar;

// Returns an empty string for a folder, a missing file or an empty path. The error_code overload
// keeps the check from throwing on paths that cannot be examined, so any path in the refusal table
// can be passed in.
std::string ReadBytes(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    std::string bytes(fs::file_size(file), '\0');
    std::ifstream(file, std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Runs SQL on the file through a connection of its own, as another program would.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // EXPECT and not ASSERT, so that a failed statement still reaches the lines that free the
    // message and close the connection. SQLite allocates the message and sqlite3_free must release
    // it; on success it is null, which sqlite3_free accepts.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

// The writer process and the check after its death both build their keys here, so they agree: 12
// gives "k12".
std::string NumberedKey(std::int32_t i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

// Lets floats be compared exactly: with ==, 0 and -0 are equal and would hide a lost sign.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty store.
struct Store : ::testing::Test {
    std::unique_ptr<SettingsStore> store = SettingsStore::OpenInMemory();
};

TEST_F(Store, IntsRoundTrip) {
    for (std::int32_t v : {0, 1, -1, 60, std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max()}) {
        store->SetInt("Traffic", v);
        // The fallback is not among the values tried, so a write that was lost cannot pass as a
        // success.
        EXPECT_EQ(store->GetInt("Traffic", 12345), v);
    }
}

TEST_F(Store, FloatsRoundTripBitForBit) {
    for (float v : {0.f, -0.f, 0.1f, 1.f / 3, -2.75f, std::numeric_limits<float>::min(),
                    std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                    -std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
        store->SetFloat("Storm", v);
        EXPECT_EQ(Bits(store->GetFloat("Storm", 42.f)), Bits(v)) << v;
    }
    store->SetFloat("Storm", std::numeric_limits<float>::quiet_NaN());
    // NaN is unequal to itself, and its exact bits are not required to survive.
    EXPECT_TRUE(std::isnan(store->GetFloat("Storm", 42.f)));
}

TEST_F(Store, StringsRoundTripByteForByte) {
    for (const std::string& v :
         {std::string(), std::string("{\"effSave\":[0,0]}"),
          std::string("Bj\xC3\xB8rnsund \xE6\xB8\xAF \xF0\x9F\x9A\xA2"), std::string("a\0b", 3),
          std::string("\xFF not utf-8"), std::string(200000, 'x')}) {
        store->SetString("Tmp", v);
        // The fallback is not empty, so a stored empty string can be told from an absent key.
        EXPECT_EQ(store->GetString("Tmp", "fallback"), v);
    }
}

TEST_F(Store, KeysAreDataNeverSql) {
    const std::vector<std::string> keys{"",
                                        "0",
                                        "it's",
                                        "\"quoted\"",
                                        "x'); DROP TABLE settings; --",
                                        "%",
                                        "_",
                                        "a b",
                                        "Bj\xC3\xB8rn",
                                        std::string("nul\0key", 7),
                                        std::string("nul\0kez", 7)};
    // Writes all the keys before reading any, so two keys treated as the same would leave the
    // later index under the earlier one. The last two differ only after a NUL byte, which catches
    // a key cut off there.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        store->SetInt(keys[i], static_cast<std::int32_t>(i));
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(store->HasKey(keys[i])) << keys[i];
        EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<std::int32_t>(i)) << keys[i];
    }
    // Parts of stored keys that end where a NUL or a quote stands; neither may be found.
    EXPECT_FALSE(store->HasKey("nul"));
    EXPECT_FALSE(store->HasKey("it"));
}

TEST_F(Store, DeleteKeyRemovesOnlyThatKey) {
    EXPECT_FALSE(store->HasKey("Save"));
    store->DeleteKey("Save");  // absent: nothing to do, and no error
    store->SetString("Save", "x");
    // Shares its beginning with the deleted key and must outlive it.
    store->SetString("SaveDep", "y");
    EXPECT_TRUE(store->HasKey("Save"));
    store->DeleteKey("Save");
    EXPECT_FALSE(store->HasKey("Save"));
    EXPECT_EQ(store->GetString("Save", "gone"), "gone");
    EXPECT_EQ(store->GetString("SaveDep"), "y");
}

TEST_F(Store, AnotherKindReadsAsTheFallbackAndSettingReplacesTheKind) {
    enum Kind { Int, Float, String };
    const auto set = [&](Kind k) {
        if (k == Int) store->SetInt("k", 5);
        if (k == Float) store->SetFloat("k", 5.f);
        if (k == String) store->SetString("k", "5");
    };
    // All nine pairs of kinds, including a kind over itself. The key is never deleted in between,
    // so each set has to replace both the value and its kind. Reading as another kind gives the
    // fallback and never a conversion: a stored "5" does not read as the int 5.
    for (Kind stored : {Int, Float, String}) {
        for (Kind previous : {Int, Float, String}) {
            set(previous);
            set(stored);
            EXPECT_EQ(store->GetInt("k", -1), stored == Int ? 5 : -1);
            EXPECT_EQ(store->GetFloat("k", -1.f), stored == Float ? 5.f : -1.f);
            EXPECT_EQ(store->GetString("k", "none"), stored == String ? "5" : "none");
            EXPECT_TRUE(store->HasKey("k"));
        }
    }
}

TEST_F(Store, AbsentKeysReadAsTheFallback) {
    // Without an explicit fallback, an absent int reads as 0 and an absent string as empty.
    EXPECT_EQ(store->GetInt("Quality"), 0);
    EXPECT_EQ(store->GetInt("Quality", 2), 2);
    EXPECT_EQ(store->GetFloat("Volume", 1.f), 1.f);
    EXPECT_EQ(store->GetString("Tmp"), "");
    EXPECT_EQ(store->GetString("Tmp", "none"), "none");
}

// dir is declared before file because file is built from its path. The database does not exist
// until a test opens it.
struct StoreFile : ::testing::Test {
    TempDir dir;
    fs::path file = dir.path() / "settings.db";
};

TEST_F(StoreFile, ValuesSurviveReopening) {
    {
        // The inner block closes this store before the file is opened again, so the values below
        // must come from disk.
        auto store = SettingsStore::Open(file);
        EXPECT_EQ(store->path(), file);
        store->SetInt("Quality", 1);
        store->SetFloat("Volume", 0.3f);
        store->SetString("Save", "{\"effSave\":[1]}");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
    }
    auto store = SettingsStore::Open(file);
    EXPECT_EQ(store->GetInt("Quality", -1), 1);
    EXPECT_EQ(store->GetFloat("Volume", -1.f), 0.3f);
    EXPECT_EQ(store->GetString("Save"), "{\"effSave\":[1]}");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_TRUE(store->CheckIntegrity());
}

TEST_F(StoreFile, TwoStoresOnOneFileSeeEachOthersWrites) {
    auto a = SettingsStore::Open(file);
    auto b = SettingsStore::Open(file);
    a->SetInt("npa", 1);
    // Both stores are open at once, so a value kept in memory by either of them would be out of
    // date here.
    EXPECT_EQ(b->GetInt("npa", -1), 1);
    b->SetInt("npa", 0);
    EXPECT_EQ(a->GetInt("npa", -1), 0);
}

TEST_F(StoreFile, OpenCreatesMissingFolders) {
    const fs::path deep = dir.path() / "a" / "b c" / "dockmaster" / "settings.db";
    // The store is a temporary and is closed at the end of this statement, before the file is
    // looked for.
    SettingsStore::Open(deep)->SetInt("x", 1);
    EXPECT_TRUE(fs::is_regular_file(deep));
}

TEST_F(StoreFile, OpenRefusesWhatCannotBeAStoreAndSaysWhereAndWhy) {
    const fs::path folder = dir.path() / "folder.db";
    fs::create_directories(folder);
    const fs::path garbage = dir.path() / "garbage.db";
    // Filled by a formula, so the same bytes are written on each run.
    std::string noise(4096, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>(i * 37 + 11);
    WriteBytes(garbage, noise);
    const fs::path text = dir.path() / "text.db";
    WriteBytes(text, "this is a settings file, honestly\n");
    const fs::path foreign = dir.path() / "scores.db";
    RunSql(foreign,
           "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores "
           "VALUES('a', 1);");
    // Lies below a regular file, so its folder can never be created.
    const fs::path underFile = text / "settings.db";
    const fs::path newer = dir.path() / "newer.db";
    SettingsStore::Open(newer)->SetInt("Quality", 1);
    // A real store in all but its version number, which is raised by hand to one that this code
    // does not accept.
    RunSql(newer, "PRAGMA user_version=2");

    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {folder, "folder"},
        {garbage, "not a database"},
        {text, "not a database"},
        {foreign, "not a settings store"},
        {underFile, "folder"},
        {"", "no file"},
        {newer, "newer version of the game"},
    };
    for (const auto& c : cases) {
        // A refusal must leave the file byte for byte as it was. For the folder, the empty path
        // and the path below a file both readings are empty.
        const std::string before = ReadBytes(c.path);
        try {
            SettingsStore::Open(c.path);
            ADD_FAILURE() << c.path << " opened";
        } catch (const StoreError& e) {
            const std::string what = e.what();
            // The message must quote the path. For the empty path this looks for two quotes side
            // by side.
            EXPECT_NE(what.find("'" + c.path.string() + "'"), std::string::npos) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
        EXPECT_EQ(ReadBytes(c.path), before) << c.path << " was changed";
    }
}

TEST_F(StoreFile, FailuresAfterOpeningAreThrownNotSwallowed) {
    auto store = SettingsStore::Open(file);
    store->SetInt("Bomb", 1);
    // Removes the table through another connection while the store is open, so its next statement
    // fails although opening went well.
    RunSql(file, "DROP TABLE settings");
    // Takes any call and requires a StoreError whose message names the file, the key and SQLite's
    // own reason. A call that returns normally is reported as a failure.
    const auto expectFailure = [&](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const StoreError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(file.string()), std::string::npos) << what;
            EXPECT_NE(what.find("\"Bomb\""), std::string::npos) << what;
            EXPECT_NE(what.find("no such table"), std::string::npos) << what;
        }
    };
    expectFailure([&] { store->SetInt("Bomb", 2); });
    expectFailure([&] { store->SetString("Bomb", "2"); });
    expectFailure([&] { store->DeleteKey("Bomb"); });
    expectFailure([&] { store->GetInt("Bomb"); });
    expectFailure([&] { store->HasKey("Bomb"); });
}

// The writer is killed at an arbitrary moment, with no chance to close the file; everything
// it had been told was committed must be there, in a file that still opens and checks clean.
TEST_F(StoreFile, KillingTheWriterLosesNothingCommitted) {
    // Enough rounds to go through several write-ahead log checkpoints (one per ~1000 pages).
    constexpr int kRoundsBeforeKill = 3000;
    // The child reports each finished round through this pipe, so the parent knows what was
    // committed without opening the database while the child writes.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // No store is open in the parent at this point, which matters because an SQLite connection
    // must not be carried across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        try {
            auto store = SettingsStore::Open(file);
            for (std::int32_t i = 0;; ++i) {
                store->SetInt(NumberedKey(i), i);
                store->SetInt("latest", i);
                // Sent only after both SetInt calls have returned, so any number the parent
                // receives stands for a finished round.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
            }
        } catch (...) {
        }
        // The child must leave through _exit: a normal return would go on running the remaining
        // tests in a second process, and exit would flush output buffers copied from the parent.
        _exit(1);
    }
    // If the parent kept this end open, read would never report the end of the pipe and the loop
    // below would hang once the child is dead.
    close(fds[1]);
    std::int32_t last = -1;
    int rounds = 0;
    // Goes on after the kill until the pipe is drained, so last is the highest round reported and
    // not just the 3000th.
    for (std::int32_t got; read(fds[0], &got, sizeof got) == sizeof got;) {
        last = got;
        if (++rounds == kRoundsBeforeKill) kill(child, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure that the child was really killed while writing; if it had stopped through an
    // error, the test would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself after " << rounds << " rounds";
    ASSERT_GE(last + 1, kRoundsBeforeKill);

    auto store = SettingsStore::Open(file);
    EXPECT_TRUE(store->CheckIntegrity());
    // At least, not exactly: the child may have committed one more round and died before reporting
    // it.
    EXPECT_GE(store->GetInt("latest", -1), last);
    for (std::int32_t i = 0; i <= last; ++i) {
        ASSERT_EQ(store->GetInt(NumberedKey(i), -1), i) << "lost commit " << i;
    }
}

TEST(StoreDefaultPath, FollowsXdgDataHomeElseHome) {
    EnvVar xdg("XDG_DATA_HOME");
    EnvVar home("HOME");
    // An XDG_DATA_HOME that is unset, empty or relative is passed over in favour of .local/share
    // below HOME. A null pointer stands for an unset variable.
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/u", "/home/u", "/data/u/dockmaster/settings.db"},
        {"/data/u", nullptr, "/data/u/dockmaster/settings.db"},
        {nullptr, "/home/u", "/home/u/.local/share/dockmaster/settings.db"},
        {"", "/home/u", "/home/u/.local/share/dockmaster/settings.db"},
        {"relative/data", "/home/u", "/home/u/.local/share/dockmaster/settings.db"},
    };
    for (const auto& c : cases) {
        xdg.Set(c.xdg);
        home.Set(c.home);
        EXPECT_EQ(SettingsStore::DefaultPath(), fs::path(c.expected))
            << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(StoreDefaultPath, NoPlaceAtAllIsAnError) {
    EnvVar xdg("XDG_DATA_HOME");
    EnvVar home("HOME");
    // The cast gives both entries the same type, without which the list in the loop could not be
    // deduced from nullptr and a literal.
    for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
        xdg.Set(empty);
        home.Set(empty);
        EXPECT_THROW(SettingsStore::DefaultPath(), StoreError);
    }
}

TEST(StoreDefaultPath, CreatesNothing) {
    TempDir dir;
    EnvVar xdg("XDG_DATA_HOME");
    xdg.Set(dir.path().c_str());
    SettingsStore::DefaultPath();
    // Asking for the path must only compute it; the folders appear when a store is opened there.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace dm
