#pragma once
// Folds a store's write-ahead log back into its file on a connection and thread of its own,
// so that no write of the game waits for it. SQLite's own checkpoint would run inside
// whichever commit crossed its threshold and hold that write for milliseconds.
//
// A checkpoint copies only what is committed; a kill at any moment leaves the log and the
// file as consistent as a kill between two writes.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace dm {

class WalCheckpointer {
public:
    // Log pages after which a commit asks for a checkpoint (SQLite's own default).
    static constexpr int kPagesBeforeCheckpoint = 1000;

    explicit WalCheckpointer(std::filesystem::path file);
    ~WalCheckpointer();  // waits for a checkpoint under way, then closes its connection
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Makes the writing connection ask for checkpoints as its log grows, instead of running
    // them itself.
    void Watch(sqlite3* writer);
    void Request();  // never waits

private:
    void Run();

    std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace dm
