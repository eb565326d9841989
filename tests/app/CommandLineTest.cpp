#include <gtest/gtest.h>

#include "CommandLine.h"

namespace dm::app {
namespace {

TEST(CommandLine, ReadsEveryKindOfOption) {
    const auto p = ParseCommandLine({"--headless", "--frames", "10", "--seconds=2.5", "--fps",
                                     "30", "--seed", "7", "--store", "/tmp/s.db", "--ship", "3",
                                     "--level=8", "--departure", "--storm", "0.5", "--robot"});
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

TEST(CommandLine, RejectsWhatCannotBeMeant) {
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
         }) {
        EXPECT_NE(ParseCommandLine(args).error, "") << args[0];
    }
}

}  // namespace
}  // namespace dm::app
