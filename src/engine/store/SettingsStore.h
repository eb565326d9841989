#pragma once
// The persistent key-value store of the game's settings and progress: one SQLite file holding
// 32-bit ints, 32-bit floats and strings under text keys.
//
// Every Set and Delete is committed before it returns, so whatever the game has written
// survives the game being killed at any moment. A failure of the database after it opened is
// thrown as StoreError, never swallowed: a setting the player changed must not look saved
// when it is not.
//
// One thread at a time: the store keeps its statements prepared and reuses them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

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

    // The database's own consistency check ("PRAGMA integrity_check" says ok).
    bool CheckIntegrity() const;

    const std::filesystem::path& path() const { return path_; }  // ":memory:" when in memory

private:
    struct Db;
    SettingsStore(std::filesystem::path path, std::unique_ptr<Db> db);

    std::filesystem::path path_;
    std::unique_ptr<Db> db_;
};

}  // namespace dm
