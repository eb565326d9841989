/*
 * Runs the whole program in-process through RunGame and judges it from outside: by the exit code,
 * the text on the error stream and the files left on disk. A test takes its Options from the
 * fixture's Headless(), sets how long to run and what to switch on, then calls RunGame once for
 * each case. Runs with a dump are read back with Lines and searched as plain text, so the tests
 * depend on the exact spelling and spacing of the dump's fields. The fixture's folder holds the
 * store and the regular output files, and is removed again after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Game.h"
#include "content/sounds/Sounds.h"
#include "game/state/Keys.h"
#include "store/SettingsStore.h"
#include "support/Scratch.h"

namespace dm::app {
namespace {

namespace fs = std::filesystem;
using test::EnvVar;

struct RunGameTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id too: several test runs may share the machine's temporary folder.
        dir = fs::temp_directory_path() /
              ("dockmaster-run-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));
        // Clears what an earlier run with the same process id may have left. The folder is not
        // made here: a test that writes a dump into it creates it first, while the store's folders
        // are left to the run.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Sets no length of run; each caller adds frames or seconds. Two folder levels are missing
    // from the store's path, so a run also has to create its parents.
    Options Headless() {
        Options o;
        o.headless = true;
        o.storePath = (dir / "nested" / "settings.db").string();
        return o;
    }
};

// A file that is missing or can't be opened gives an empty list, so callers assert on the size
// before they index or take front() and back().
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(RunGameTest, HeadlessRunCreatesTheStoreAndEndsCleanly) {
    Options o = Headless();
    o.frames = 10;
    std::ostringstream err;
    EXPECT_EQ(RunGame(o, err), kExitOk) << err.str();
    EXPECT_TRUE(fs::exists(*o.storePath));
}

// Headless, nothing is heard: every sound keeps time by its length alone, and none is made.
TEST_F(RunGameTest, AHeadlessRunSynthesizesNoSound) {
    Options o = Headless();
    o.seconds = 5;
    o.level = 2;  // engines, the telegraph, the tugs' horns
    std::ostringstream err;
    // Fatal on purpose: a run that failed early would have made no sound either, and the loop
    // below would pass without proving anything.
    ASSERT_EQ(RunGame(o, err), kExitOk) << err.str();
    for (const content::sounds::SoundInfo& info : content::sounds::Catalogue()) {
        EXPECT_FALSE(content::sounds::Clip(info.name)->samplesMade()) << info.name;
    }
}

TEST_F(RunGameTest, DumpWritesALinePerSecondOfGameTime) {
    Options o = Headless();
    o.seconds = 3;
    o.level = 8;  // a terrain level: started as its button would, after the menu's first frame
    o.dumpPath = (dir / "run.jsonl").string();
    fs::create_directories(dir);
    std::ostringstream err;
    ASSERT_EQ(RunGame(o, err), kExitOk) << err.str();
    const auto lines = Lines(*o.dumpPath);
    // Three seconds give lines for seconds 1, 2 and 3, with none for the start at 0.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"time\":1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"scene\":3"), std::string::npos) << lines[0];
    EXPECT_NE(lines[2].find("\"levelDiff\":8"), std::string::npos) << lines[2];
}

// Paused once its three-second title has gone, the level's clock stops: no more lines than
// the seconds it ran, of the eight asked for.
TEST_F(RunGameTest, APanelAskedForComesOnceTheLevelRunsAndTheScreenIsInTheDump) {
    Options o = Headless();
    o.seconds = 8;
    o.level = 2;
    o.panel = "pause";
    o.dumpPath = (dir / "run.jsonl").string();
    fs::create_directories(dir);
    std::ostringstream err;
    ASSERT_EQ(RunGame(o, err), kExitOk) << err.str();
    const auto lines = Lines(*o.dumpPath);
    ASSERT_GE(lines.size(), 3u);
    // Three lines cover the title; up to two more leave room for the pause to take hold. Eight
    // would mean the clock never stopped.
    ASSERT_LE(lines.size(), 5u);
    EXPECT_NE(
        lines.back().find(
            "\"screen\":{\"present\":true,\"width\":1280,\"height\":720,\"turnPrompt\":false}"),
        std::string::npos)
        << lines.back();
}

TEST_F(RunGameTest, TheRobotChainsLevelsAndTheirResultsReachTheStore) {
    Options o = Headless();
    o.robot = true;
    o.seconds = 40;
    o.dumpPath = (dir / "robot.jsonl").string();
    fs::create_directories(dir);
    std::ostringstream err;
    ASSERT_EQ(RunGame(o, err), kExitOk) << err.str();
    const auto lines = Lines(*o.dumpPath);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("\"level\":{\"present\":true"), std::string::npos)
        << lines.front();
    // The closing comma makes this match exactly 0. By the last line the robot must have moved on
    // from its first run and from level 0.
    EXPECT_EQ(lines.back().find("\"robotNum\":0,"), std::string::npos) << lines.back();
    EXPECT_EQ(lines.back().find("\"levelDiff\":0,"), std::string::npos) << lines.back();

    const auto store = SettingsStore::Open(*o.storePath);
    ASSERT_TRUE(store->HasKey(keys::kSave));
    const std::string record = store->GetString(keys::kSave, "");
    // A single non-zero digit is enough: a record holding nothing but zeros would mean no result
    // was saved.
    EXPECT_NE(record.find_first_of("123456789"), std::string::npos) << record.substr(0, 80);
}

TEST_F(RunGameTest, TheHullDamageModeBacksShipAfterShipIntoTheHarbourWall) {
    Options o = Headless();
    o.deformRobot = true;
    o.seconds = 60;
    o.dumpPath = (dir / "deform.jsonl").string();
    fs::create_directories(dir);
    std::ostringstream err;
    ASSERT_EQ(RunGame(o, err), kExitOk) << err.str();
    const auto lines = Lines(*o.dumpPath);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("\"departure\":true"), std::string::npos) << lines.front();
    EXPECT_EQ(lines.back().find("\"shipInd\":0,"), std::string::npos) << "still on the first ship";
    // Every ship it started is dented by the time it moves on, the last one too: the run ends
    // with the ship in hand once she has had her contact, a little after the 60 s.
    const auto field = [](const std::string& line, const std::string& name) {
        // Skips the name, its two quotes and the colon: for shipInd that is 7 + 3 = 10 characters,
        // and atoi then stops at the comma. An absent field reads as -1.
        const std::size_t at = line.find("\"" + name + "\":");
        return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + name.size() + 3);
    };
    std::vector<int> dentedOnLeaving;
    // No ship has index -1, so the first line opens an entry before back() is used. That needs a
    // shipInd of 0 or more on that line.
    int ship = -1;
    for (const std::string& line : lines) {
        const int now = field(line, "shipInd");
        if (now != ship) dentedOnLeaving.push_back(0);
        ship = now;
        // Overwritten by every line, so an entry ends as the ship's last count. Ships 0, 0, 1 with
        // 0, 14, 6 dents leave {14, 6}.
        dentedOnLeaving.back() = field(line, "dentedVertices");
    }
    ASSERT_GE(dentedOnLeaving.size(), 2u);
    for (std::size_t i = 0; i < dentedOnLeaving.size(); ++i)
        EXPECT_GT(dentedOnLeaving[i], 0) << "ship " << i << " of the run";
}

TEST_F(RunGameTest, StartUpFailuresAreClearAndNonZero) {
    fs::create_directories(dir / "a-directory");
    Options o = Headless();
    o.frames = 1;
    // An existing folder can't be opened as a settings file, so the store itself fails, and the
    // message has to name the path.
    o.storePath = (dir / "a-directory").string();
    std::ostringstream err;
    EXPECT_EQ(RunGame(o, err), kExitFailure);
    EXPECT_NE(err.str().find("a-directory"), std::string::npos) << err.str();

    Options badShip = Headless();
    badShip.frames = 1;
    badShip.ship = 99;
    std::ostringstream err2;
    // A bad option has its own exit code, apart from a failure while starting.
    EXPECT_EQ(RunGame(badShip, err2), kExitUsage);
    EXPECT_NE(err2.str().find("--ship"), std::string::npos);
}

TEST_F(RunGameTest, WriteErrorsAreReportedAndBadPathsFoundBeforeTheRun) {
    // A full disk: every line is refused.
    Options full = Headless();
    // Long enough for a dump line to fall due; /dev/full opens normally and refuses only the
    // writes.
    full.frames = 90;
    full.dumpPath = "/dev/full";
    std::ostringstream err;
    EXPECT_EQ(RunGame(full, err), kExitFailure);
    EXPECT_NE(err.str().find("/dev/full"), std::string::npos) << err.str();

    // A picture that could not be written is found before anything runs: the dump, opened
    // after the check, is never made.
    for (const fs::path& picture : {dir / "no-such-folder" / "shot.png", dir}) {
        // With the folder in place, the dump could have been created, so its absence shows that
        // the run stopped before opening it.
        fs::create_directories(dir);
        Options o = Headless();
        o.frames = 1000000;
        o.screenshotPath = picture.string();
        o.dumpPath = (dir / "never.jsonl").string();
        std::ostringstream why;
        EXPECT_EQ(RunGame(o, why), kExitFailure) << picture;
        EXPECT_NE(why.str().find(picture.string()), std::string::npos) << why.str();
        EXPECT_FALSE(fs::exists(*o.dumpPath));
    }
}

TEST_F(RunGameTest, WithoutADisplayTheGameSaysSoAndExits) {
    // The driver variable matters too: with SDL's offscreen driver chosen, a window can open
    // without any display.
    EnvVar display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    display.Set(nullptr);
    wayland.Set(nullptr);
    driver.Set(nullptr);
    Options o = Headless();
    o.headless = false;
    o.frames = 1;
    std::ostringstream err;
    EXPECT_EQ(RunGame(o, err), kExitFailure);
    EXPECT_NE(err.str().find("--headless"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace dm::app
