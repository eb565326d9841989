#include "store/WalCheckpointer.h"

#include <sched.h>
#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace dm {

struct WalCheckpointer::State {
    std::filesystem::path file;
    std::mutex mutex;
    std::condition_variable done;
    bool wanted = false;
    bool running = false;  // a worker is at work: asked for, checkpointing or closing
};

namespace {

void Work(const std::shared_ptr<WalCheckpointer::State>& state) {
    // Only time no one else wants: on a machine (or a pinned core) the game keeps busy, the
    // game's own thread must never wait for this one. A log left to grow is folded in at the
    // next scene load or at exit.
#ifdef __linux__  // the browser has no scheduling classes (and keeps no log to fold in)
    sched_param idle{};
    sched_setscheduler(0, SCHED_IDLE, &idle);
#endif
    sqlite3* db = nullptr;
    // Opened here, used only here: the writer's connection stays the writer's thread's.
    if (sqlite3_open_v2(state->file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // Without it the log only grows until the writer closes the file, which folds it in.
        sqlite3_close_v2(db);
        db = nullptr;
    }
    std::unique_lock lock(state->mutex);
    while (state->wanted) {
        state->wanted = false;
        lock.unlock();
        // PASSIVE: copies what no reader still needs and never takes the writer's lock, so a
        // write goes on meanwhile; what it leaves the next request copies.
        if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
    // Closed before the worker counts as done, so that the writer's own close, at exit, is
    // the last one and folds in the rest.
    sqlite3_close_v2(db);
    state->running = false;
    state->done.notify_all();
}

}  // namespace

WalCheckpointer::WalCheckpointer(std::filesystem::path file) : state_(std::make_shared<State>()) {
    state_->file = std::move(file);
}

WalCheckpointer::~WalCheckpointer() {
    // Only a checkpoint under way is waited for: between requests there is no thread at all.
    // A thread of idle priority left waiting would have to be scheduled just to end, and on a
    // core other programs keep busy that takes its time — every exit would wait on it.
    std::unique_lock lock(state_->mutex);
    state_->wanted = false;
    state_->done.wait(lock, [this] { return !state_->running; });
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
        std::lock_guard lock(state_->mutex);
        state_->wanted = true;
        if (state_->running) return;  // the worker looks again before it ends
        state_->running = true;
    }
    // Detached, holding the state: it ends on its own, touching nothing of this object.
    std::thread([state = state_] { Work(state); }).detach();
}

}  // namespace dm
