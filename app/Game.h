#pragma once
// One run of the game: open the store, build the world, start the first scene, and run the
// frame loop until the run's limit, a quit request or an interrupt.

#include <atomic>
#include <iosfwd>

#include "CommandLine.h"

namespace dm::app {

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a library or file failed at start-up
inline constexpr int kExitUsage = 2;    // the command line asked for something impossible

// `interrupted` is polled once a frame (the signal handler of main sets it).
int RunGame(const Options& options, std::ostream& err,
            const std::atomic<bool>* interrupted = nullptr);

}  // namespace dm::app
