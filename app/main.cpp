// dockmaster: the program. See `dockmaster --help`.

#include <atomic>
#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "Game.h"
#include "SeaTrial.h"
#ifdef __EMSCRIPTEN__
#include "BrowserMain.h"
#endif

namespace {
std::atomic<bool> g_interrupted{false};  // set by the signal handler, read once a frame
// Does no more than store to an atomic, since little else is allowed inside a signal handler.
extern "C" void OnSignal(int) { g_interrupted = true; }
}  // namespace

int main(int argc, char** argv) {
    // Skips argv[0], the program's name; the views point into argv and copy no text.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto parsed = dm::app::ParseCommandLine(args);
    // A parse error wins over help, version and trial, whatever else was set.
    if (!parsed.error.empty()) {
        std::cerr << "dockmaster: " << parsed.error << "\nTry 'dockmaster --help'.\n";
        return dm::app::kExitUsage;
    }
    if (parsed.options.help) {
        std::cout << dm::app::UsageText();
        return dm::app::kExitOk;
    }
    if (parsed.options.version) {
        std::cout << dm::app::VersionText() << '\n';
        return dm::app::kExitOk;
    }
    // Returns before the handlers below are installed, so Ctrl+C still ends a trial by the
    // signal's default action.
    if (parsed.options.trial) return dm::app::RunSeaTrials(parsed.options.ship, std::cout, std::cerr);
#ifdef __EMSCRIPTEN__
    return dm::app::RunGameInBrowser(parsed.options);
#endif
    // From here SIGINT and SIGTERM no longer end the process themselves; they only set the flag
    // handed to RunGame.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    return dm::app::RunGame(parsed.options, std::cerr, &g_interrupted);
}
