#include "store/WalCheckpointer.h"

#include <sched.h>
#include <sqlite3.h>

#include <utility>

namespace dm {

WalCheckpointer::WalCheckpointer(std::filesystem::path file) : file_(std::move(file)) {
    thread_ = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WalCheckpointer::Watch(sqlite3* writer) {
    // Installing a hook switches SQLite's automatic checkpoint off for this connection.
    sqlite3_wal_hook(
        writer,
        [](void* self, sqlite3*, const char*, int pages) {
            if (pages >= kPagesBeforeCheckpoint) static_cast<WalCheckpointer*>(self)->Request();
            return SQLITE_OK;
        },
        this);
}

void WalCheckpointer::Request() {
    {
        std::lock_guard lock(mutex_);
        wanted_ = true;
    }
    wake_.notify_one();
}

void WalCheckpointer::Run() {
    // Only time no one else wants: on a machine (or a pinned core) the game keeps busy, the
    // game's own thread must never wait for this one. A log left to grow is folded in at the
    // next scene load or at exit.
#ifdef __linux__  // the browser has no scheduling classes (and keeps no log to fold in)
    sched_param idle{};
    sched_setscheduler(0, SCHED_IDLE, &idle);
#endif
    sqlite3* db = nullptr;
    // Opened here, used only here: the writer's connection stays the writer's thread's.
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        // Without it the log only grows until the writer closes the file, which folds it in.
        sqlite3_close_v2(db);
        db = nullptr;
    }
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return wanted_ || stopping_; });
        if (stopping_) break;
        wanted_ = false;
        lock.unlock();
        // PASSIVE: copies what no reader still needs and never takes the writer's lock, so a
        // write goes on meanwhile; what it leaves the next request copies.
        if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
    lock.unlock();
    sqlite3_close_v2(db);
}

}  // namespace dm
