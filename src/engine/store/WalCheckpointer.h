#pragma once
// Folds a store's write-ahead log back into its file on a connection and thread of its own,
// so that no write of the game waits for it. SQLite's own checkpoint would run inside
// whichever commit crossed its threshold and hold that write for milliseconds.
//
// A checkpoint copies only what is committed; a kill at any moment leaves the log and the
// file as consistent as a kill between two writes.

#include <filesystem>
#include <memory>

struct sqlite3;

namespace dm {

class WalCheckpointer {
public:
    // Log pages after which a commit asks for a checkpoint (SQLite's own default).
    static constexpr int kPagesBeforeCheckpoint = 1000;

    explicit WalCheckpointer(std::filesystem::path file);
    ~WalCheckpointer();  // waits for a checkpoint under way
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Makes the writing connection ask for checkpoints as its log grows, instead of running
    // them itself.
    void Watch(sqlite3* writer);
    // Never waits: starts a worker for the checkpoint, or asks the one at work for another.
    void Request();

    struct State;

private:
    std::shared_ptr<State> state_;  // shared with a worker at work
};

}  // namespace dm
