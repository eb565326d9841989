/*
 * Checks ParseCommandLine purely through what it returns: an error string, empty on success, and
 * the parsed options. The accepting tests look at the error first and then at single fields,
 * including what an option holds when it was not given. The rejecting test runs a table of bad
 * command lines and asks only that each yields some error.
 */
#include <gtest/gtest.h>

#include "CommandLine.h"

namespace dm::app {
namespace {

TEST(CommandLine, ReadsEveryKindOfOption) {
    // Mixes the two spellings, a value as the next argument and a value after an equals sign, with
    // flags that take no value.
    const auto p = ParseCommandLine({"--headless", "--frames", "10", "--seconds=2.5", "--fps",
                                     "30", "--seed", "7", "--store", "/tmp/s.db", "--ship", "3",
                                     "--level=8", "--departure", "--storm", "0.5", "--robot"});
    // ASSERT ends the test on a parse error, before seconds and storm are dereferenced below.
    ASSERT_EQ(p.error, "");
    const Options& o = p.options;
    EXPECT_TRUE(o.headless && o.departure && o.robot);
    EXPECT_EQ(o.frames, 10);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_FLOAT_EQ(o.fps, 30);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.storePath, "/tmp/s.db");
    EXPECT_EQ(o.ship, 3);
    EXPECT_EQ(o.level, 8);
    EXPECT_FLOAT_EQ(*o.storm, 0.5f);
    EXPECT_FALSE(o.scene.has_value());
}

TEST(CommandLine, ReadsTheWindowAndTheView) {
    const auto p = ParseCommandLine({"--window", "2400x1080", "--view=2"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.windowWidth, 2400);
    EXPECT_EQ(p.options.windowHeight, 1080);
    EXPECT_EQ(p.options.view, 2);
    // With no arguments the window still has a size, but the view stays empty, so a caller can
    // tell "not given" from a chosen view.
    const Options plain = ParseCommandLine({}).options;
    EXPECT_EQ(plain.windowWidth, 1280);
    EXPECT_EQ(plain.windowHeight, 720);
    EXPECT_FALSE(plain.view.has_value());
}

TEST(CommandLine, ReadsTheLevelPanelToBringUp) {
    for (const char* name : {"pause", "complete", "lost"}) {
        const auto p = ParseCommandLine({"--panel", name});
        ASSERT_EQ(p.error, "") << name;
        EXPECT_EQ(p.options.panel, name);
    }
    EXPECT_FALSE(ParseCommandLine({}).options.panel.has_value());
}

TEST(CommandLine, RejectsWhatCannotBeMeant) {
    // Each row is a whole command line of its own, so an error can't come from another row.
    for (std::vector<std::string_view> args : std::vector<std::vector<std::string_view>>{
             {"--level", "60"},
             {"--level", "-1"},
             {"--storm", "1.5"},
             {"--frames", "ten"},
             {"--frames"},
             {"--scene", "5"},
             {"--fps", "0"},
             {"--headless=yes"},
             {"--store", ""},
             {"--teleport"},
             // NaN and the infinities are no storm, hour or duration.
             {"--storm", "nan"},
             {"--storm", "-nan"},
             {"--time-of-day", "NaN"},
             {"--time-of-day", "inf"},
             {"--seconds", "nan"},
             {"--seconds", "inf"},
             {"--seconds", "infinity"},
             {"--fps", "nan"},
             // The next option is not the value a path option forgot.
             {"--store", "--headless"},
             {"--dump", "--frames", "3"},
             {"--screenshot", "--headless"},
             {"--view", "5"},
             {"--window", "1280"},
             {"--window", "100x100"},
             {"--window", "wide"},
             {"--panel", "menu"},
             {"--panel", "Pause"},
             {"--panel"},
         }) {
        const auto parsed = ParseCommandLine(args);
        // Some rows hold one argument, such as --frames without its number, so args[1] is read
        // only when present.
        EXPECT_NE(parsed.error, "") << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
}

TEST(CommandLine, AValueBeginningWithTwoDashesIsGivenWithAnEqualsSign) {
    // "-0" has a single dash, so it still passes as a separate value, and negative zero compares
    // equal to 0.
    const auto p = ParseCommandLine({"--store=--odd-name.db", "--storm", "-0"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.storePath, "--odd-name.db");
    EXPECT_EQ(*p.options.storm, 0);
    EXPECT_EQ(ParseCommandLine({"--store", "--headless"}).error, "--store needs a value");
}

}  // namespace
}  // namespace dm::app
