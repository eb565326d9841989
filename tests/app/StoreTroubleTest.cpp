// What players' machines do to the settings file while the game runs: another program holds
// it, the disk fills, a second copy of the game writes the same file. The game goes on, says
// so, and every result reaches the file once it can.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "LevelFixture.h"
#include "game/state/SaveRecords.h"
#include "game/state/StoreNotice.h"
#include "support/Scratch.h"
#include "support/StoreLock.h"

namespace dm::app {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::LockHolder;

bool Logged(const World& world, std::string_view text) {
    const auto& lines = world.logLines();
    return std::any_of(lines.begin(), lines.end(),
                       [text](const std::string& l) { return l.find(text) != std::string::npos; });
}

StoreNotice& Notice(World& world) {
    auto notices = world.FindObjectsOfType<StoreNotice>();
    EXPECT_EQ(notices.size(), 1u);
    return *notices.front();
}

Save Stored(const fs::path& file, std::string_view key) {
    return records::ParseSave(SettingsStore::Open(file)->GetString(key)).save;
}

std::size_t Passed(const Save& s) {
    return static_cast<std::size_t>(
        std::count_if(s.effSave.begin(), s.effSave.end(), [](std::int32_t e) { return e > 0; }));
}

LevelOptions Robot(const fs::path& file) {
    LevelOptions o;
    o.robot = true;
    o.ship = 4;
    o.storePath = file.string();
    return o;
}

// The robot completes one level after another; `gm.levelDiff` moves on after each.
void UntilCompleted(SeaLevel& s, int levels) {
    GameManager& gm = *GameManager::instance();
    const int target = gm.robotNum + levels;
    for (int i = 0; i < 60 * 60 * levels && gm.robotNum < target; ++i)
        s.Frames(1);
    ASSERT_EQ(gm.robotNum, target) << "the robot did not complete its levels";
}

TEST(StoreTrouble, AFileHeldByAnotherProgramDelaysTheResultsButLosesNone) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.db";
    SeaLevel s(Robot(file));
    GameManager& gm = *GameManager::instance();
    LockHolder other(file);
    const double heldFrom = s.world.clock().realTime;
    UntilCompleted(s, 1);
    // Held for ten seconds at least, as a backup program or a stuck copy of the game would.
    while (s.world.clock().realTime - heldFrom < 10)
        s.Frames(1);
    EXPECT_TRUE(Notice(s.world).isReporting());
    EXPECT_TRUE(Notice(s.world).panel->activeSelf());
    EXPECT_TRUE(Logged(s.world, StoreNotice::kNotSavedLog));
    EXPECT_EQ(std::count_if(s.world.logLines().begin(), s.world.logLines().end(),
                            [](const std::string& l) {
                                return l.find(StoreNotice::kNotSavedLog) != std::string::npos;
                            }),
              1);  // said once, not at every retry
    const Save inMemory = gm.sv;
    EXPECT_GE(Passed(inMemory), 1u);

    other.Release();
    s.GameSeconds(StoreNotice::kRetrySeconds + 1);
    EXPECT_FALSE(Notice(s.world).isReporting());
    EXPECT_TRUE(Logged(s.world, StoreNotice::kSavedLog));
    const Save stored = Stored(file, keys::kSave);
    EXPECT_EQ(stored, gm.sv);  // the game went on passing levels meanwhile
    for (std::size_t i = 0; i < inMemory.effSave.size(); ++i) {
        EXPECT_GE(stored.effSave.at(i), inMemory.effSave[i]) << i;
    }
}

TEST(StoreTrouble, AFullDiskDelaysTheResultsButLosesNone) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.db";
    SeaLevel s(Robot(file));
    s.store->Checkpoint();  // an empty log: every write must grow a file
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit full = old;
    full.rlim_cur = 0;  // no file may grow by a byte
    setrlimit(RLIMIT_FSIZE, &full);
    UntilCompleted(s, 1);
    s.GameSeconds(2 * StoreNotice::kRetrySeconds);
    const bool reported = Notice(s.world).isReporting();
    const std::size_t waiting = s.store->pendingCount();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);

    EXPECT_TRUE(reported);
    EXPECT_GT(waiting, 0u);
    s.GameSeconds(StoreNotice::kRetrySeconds + 1);
    EXPECT_FALSE(Notice(s.world).isReporting());
    EXPECT_EQ(Passed(Stored(file, keys::kSave)), Passed(GameManager::instance()->sv));
    EXPECT_TRUE(SettingsStore::Open(file)->CheckIntegrity());
}

// One copy of the game, in a process of its own, passing `count` levels of its own ship.
[[noreturn]] void PlayCopy(const fs::path& file, int ship, int count) {
    int status = 1;
    {
        RigOptions o;
        o.storePath = file.string();
        GameRig rig(o);
        GameManager& gm = rig.OpenMenu();
        gm.shipInd = ship;
        for (int level = 0; level < count; ++level) {
            gm.levelDiff = level;
            gm.SaveResult(50 + level % 40);
            rig.Frame();
        }
        for (int i = 0; i < 100 && !rig.store->RetryPending(); ++i)
            usleep(20000);
        status = rig.store->pendingCount() == 0 ? 0 : 3;
    }
    _exit(status);
}

TEST(StoreTrouble, TwoCopiesOfTheGameOnOneFileLoseNoResult) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.db";
    SettingsStore::Open(file);  // made once, before either copy starts
    constexpr int kEach = 50;
    pid_t copies[2];
    for (int c = 0; c < 2; ++c) {
        copies[c] = fork();
        ASSERT_GE(copies[c], 0);
        if (copies[c] == 0) PlayCopy(file, 3 + c, kEach);
    }
    for (pid_t copy : copies) {
        int status = 0;
        ASSERT_EQ(waitpid(copy, &status, 0), copy);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const Save stored = Stored(file, keys::kSave);
    EXPECT_EQ(Passed(stored), 2u * kEach);
    for (int c = 0; c < 2; ++c) {
        for (int level = 0; level < kEach; ++level) {
            EXPECT_EQ(stored.effSave.at(static_cast<std::size_t>((3 + c) * 60 + level)),
                      50 + level % 40);
        }
    }
}

}  // namespace
}  // namespace dm::app
