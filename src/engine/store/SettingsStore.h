#pragma once
// The persistent key-value store of the game's settings and progress: one SQLite file holding
// 32-bit ints, 32-bit floats and strings under text keys.
//
// Every Set and Delete is committed before it returns, so whatever the game has written
// survives the game being killed at any moment. A failure of the database after it opened is
// thrown as StoreError, never swallowed: a setting the player changed must not look saved
// when it is not.
//
// The game itself writes through the Try… calls instead: a write the file refuses (another
// program holds it locked, the disk is full) is kept in memory, read back by the getters as
// if stored, and written by RetryPending() once the file takes it. The game goes on either
// way; what it was told is only that the value is not on disk yet.
//
// The write-ahead log is folded back into the file on a connection and thread of the store's
// own, never on the writing call, so no write waits for it.
//
// One thread at a time: the store keeps its statements prepared and reuses them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dm {

class StoreError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

class SettingsStore {
public:
    // Opens or creates the file, creating missing parent folders. Throws StoreError naming the
    // path and the reason when it cannot be opened or holds something other than a store.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);
    static std::unique_ptr<SettingsStore> OpenInMemory();  // for tests and throwaway runs

    // $XDG_DATA_HOME/dockmaster/settings.db when XDG_DATA_HOME is set to an absolute path,
    // else $HOME/.local/share/dockmaster/settings.db. Reads only the environment and creates
    // nothing; throws StoreError when neither variable gives a place.
    static std::filesystem::path DefaultPath();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // A key stored with another kind reads as the fallback: an int is never read as a float.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    // Setting a key of another kind replaces it.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Runs `body` inside one write transaction: what it reads no other program can change
    // before its writes commit, and its writes land together or not at all. Throws
    // StoreError (after undoing the body's writes) when the file refuses; inside another
    // transaction it simply joins it.
    void Transaction(const std::function<void()>& body);

    // ----- the game's writes: never thrown, kept in memory when the file refuses them

    // What the getters read for a kept write: the value, or absent for a kept delete.
    using Value = std::variant<std::monostate, std::int32_t, float, std::string>;
    // `write` runs inside one transaction (and again on each retry, so that it can merge with
    // what another program stored meanwhile); `shown` is what the getters read until it
    // lands. False when the write was kept rather than stored.
    bool TryWrite(std::string_view key, Value shown, std::function<void(SettingsStore&)> write);
    bool TrySetInt(std::string_view key, std::int32_t value);
    bool TrySetFloat(std::string_view key, float value);
    bool TrySetString(std::string_view key, std::string_view value);
    bool TryDeleteKey(std::string_view key);
    // Writes the kept values, oldest first; true when none is left waiting.
    bool RetryPending();
    std::size_t pendingCount() const { return pending_.size(); }
    const std::string& lastFailure() const { return lastFailure_; }  // empty before any

    // Folds the whole write-ahead log into the file now and empties it: for moments when a
    // few milliseconds do not matter (a scene load). As the log grows between those, the
    // store's own connection folds it in by itself, off the writing call.
    void Checkpoint();

    // The database's own consistency check ("PRAGMA integrity_check" says ok).
    bool CheckIntegrity() const;

    const std::filesystem::path& path() const { return path_; }  // ":memory:" when in memory

private:
    struct Db;
    struct Pending {
        std::string key;
        Value shown;
        std::function<void(SettingsStore&)> write;
    };
    SettingsStore(std::filesystem::path path, std::unique_ptr<Db> db);
    const Pending* FindPending(std::string_view key) const;
    void DropPending(std::string_view key);
    bool Attempt(const Pending& p);
    void SetBusyWait(int milliseconds);
    static int BusyWaitDefault();

    std::filesystem::path path_;
    std::unique_ptr<Db> db_;
    std::vector<Pending> pending_;  // oldest first, one per key
    std::string lastFailure_;
};

}  // namespace dm
