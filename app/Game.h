#pragma once
// One run of the game: open the store, build the world, start the first scene, and run the
// frame loop until the run's limit, a quit request or an interrupt.

#include <atomic>
#include <iosfwd>
#include <memory>

#include "CommandLine.h"

namespace dm {
class World;
}

namespace dm::app {

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a library or file failed at start-up
inline constexpr int kExitUsage = 2;    // the command line asked for something impossible

// A run taken a frame at a time, for a host that owns the loop (the browser's page calls each
// frame); RunGame is Start, Frame until false, Finish.
class GameRun {
public:
    // Null with `exit` set when start-up fails (the reason is written to `err`).
    static std::unique_ptr<GameRun> Start(const Options& options, std::ostream& err,
                                          const std::atomic<bool>* interrupted, int& exit);
    virtual ~GameRun() = default;
    virtual bool Frame() = 0;  // one frame; false once the run has reached its end
    virtual int Finish() = 0;  // the run's closing work; its exit code
    virtual World& world() = 0;
};

// `interrupted` is polled once a frame (the signal handler of main sets it).
int RunGame(const Options& options, std::ostream& err,
            const std::atomic<bool>* interrupted = nullptr);

}  // namespace dm::app
