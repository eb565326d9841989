#pragma once
// The program's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::app {

struct Options {
    bool headless = false;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;  // real clock; virtual when headless
    float fps = 60;
    bool fpsGiven = false;  // --fps on the line: keep that rate rather than the display's
    std::optional<std::uint32_t> seed;
    std::optional<std::string> storePath;
    std::optional<int> scene;

    // Game-state choices, as the menu would make them.
    std::optional<int> ship, level, quality, sky, icebergs, traffic, mines;
    std::optional<float> storm, timeOfDay;
    bool departure = false, sandbox = false, robot = false, deformRobot = false;

    std::optional<std::string> dumpPath, screenshotPath;
    bool ads = false;       // the desktop's stand-in adverts, off unless asked for
    bool overview = false;  // the camera looks down on the whole level from high above
    bool oceanPanel = false;  // the sea scene opens with its ocean panel (O toggles it)
    int windowWidth = 1280, windowHeight = 720;  // --window WxH
    std::optional<int> view;                     // the level's camera view once it is running
    std::optional<std::string> panel;  // pause, complete or lost: a level's panel, for pictures
    bool help = false, version = false;
    bool trial = false;  // `dockmaster trial`: measure the ships instead of playing
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // empty when the line was understood
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& args);
std::string UsageText();
std::string VersionText();

}  // namespace dm::app
