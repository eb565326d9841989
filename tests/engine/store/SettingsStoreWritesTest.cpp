// The game's own writes: a file that refuses them (held by another program, full) keeps the
// game going, the value in memory, and stores it once the file takes it again. And the
// write-ahead log is folded in off the writing call.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "store/SettingsStore.h"
#include "support/Scratch.h"
#include "support/StoreLock.h"

namespace dm {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::LockHolder;

struct Writes : ::testing::Test {
    TempDir dir;
    fs::path file = dir.path() / "settings.db";
    std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
};

TEST_F(Writes, ALockedFileKeepsTheValuesReadsThemBackAndStoresThemLater) {
    store->SetInt("Quality", 2);
    store->SetInt("Bomb", 5);
    LockHolder other(file);
    EXPECT_FALSE(store->TrySetInt("Quality", 0));
    EXPECT_FALSE(store->TrySetFloat("Volume", 0.25f));
    EXPECT_FALSE(store->TrySetString("Tmp", "{}"));
    EXPECT_FALSE(store->TryDeleteKey("Bomb"));
    EXPECT_FALSE(store->TrySetInt("Quality", 1));  // a newer value replaces the kept one
    EXPECT_EQ(store->pendingCount(), 4u);
    EXPECT_NE(store->lastFailure().find("locked"), std::string::npos) << store->lastFailure();

    EXPECT_EQ(store->GetInt("Quality", -1), 1);
    EXPECT_EQ(store->GetFloat("Volume", -1), 0.25f);
    EXPECT_EQ(store->GetString("Tmp"), "{}");
    EXPECT_FALSE(store->HasKey("Bomb"));
    EXPECT_FALSE(store->RetryPending());
    EXPECT_EQ(store->pendingCount(), 4u);

    other.Release();
    EXPECT_TRUE(store->RetryPending());
    EXPECT_EQ(store->pendingCount(), 0u);
    auto reopened = SettingsStore::Open(file);
    EXPECT_EQ(reopened->GetInt("Quality", -1), 1);
    EXPECT_EQ(reopened->GetFloat("Volume", -1), 0.25f);
    EXPECT_EQ(reopened->GetString("Tmp"), "{}");
    EXPECT_FALSE(reopened->HasKey("Bomb"));
}

TEST_F(Writes, AKeptUpdateMergesWithWhatWasStoredMeanwhile) {
    // Each attempt runs the update again inside its transaction, on what the file holds then.
    const auto addOne = [](SettingsStore& s) { s.SetInt("count", s.GetInt("count") + 1); };
    LockHolder other(file);
    EXPECT_FALSE(store->TryWrite("count", std::int32_t{1}, addOne));
    other.Release();
    SettingsStore::Open(file)->SetInt("count", 10);  // another copy of the game
    EXPECT_TRUE(store->RetryPending());
    EXPECT_EQ(store->GetInt("count"), 11);
}

TEST_F(Writes, ATransactionLandsWholeOrNotAtAll) {
    store->SetInt("a", 1);
    EXPECT_THROW(store->Transaction([&] {
        store->SetInt("a", 2);
        store->SetInt("b", 2);
        throw StoreError("halfway");
    }),
                 StoreError);
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(store->HasKey("b"));
    store->Transaction([&] {
        store->SetInt("a", 3);
        store->Transaction([&] { store->SetInt("b", 3); });  // joins the outer one
    });
    EXPECT_EQ(SettingsStore::Open(file)->GetInt("b"), 3);
}

TEST_F(Writes, AFullDiskKeepsTheValueAndStoresItOnceThereIsRoom) {
    store->SetString("Save", "small");
    const std::string big(256 * 1024, 'x');  // more than the log and the file can hold now
    // No file of this process may grow: the disk is full.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit full = old;
    full.rlim_cur = static_cast<rlim_t>(fs::file_size(file));
    setrlimit(RLIMIT_FSIZE, &full);
    const bool stored = store->TrySetString("Save", big);
    const bool retried = store->RetryPending();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(stored);
    EXPECT_FALSE(retried);
    EXPECT_FALSE(store->lastFailure().empty());
    EXPECT_EQ(store->GetString("Save"), big);
    EXPECT_TRUE(store->RetryPending());
    EXPECT_EQ(SettingsStore::Open(file)->GetString("Save"), big);
    EXPECT_TRUE(store->CheckIntegrity());
}

TEST_F(Writes, ACheckpointEmptiesTheLogAndKeepsEveryValue) {
    const fs::path wal = file.string() + "-wal";
    // Fewer pages than ask for a checkpoint in the background, which this one would not wait
    // for.
    for (int i = 0; i < 500; ++i)
        store->SetInt("Volume" + std::to_string(i % 50), i);
    EXPECT_GT(fs::file_size(wal), 0u);
    store->Checkpoint();
    EXPECT_EQ(fs::file_size(wal), 0u);
    store->SetInt("after", 1);
    store.reset();
    EXPECT_FALSE(fs::exists(wal));  // the last close folds in the rest
    auto reopened = SettingsStore::Open(file);
    EXPECT_EQ(reopened->GetInt("Volume49", -1), 499);
    EXPECT_EQ(reopened->GetInt("after", -1), 1);
    EXPECT_TRUE(reopened->CheckIntegrity());
}

}  // namespace
}  // namespace dm
