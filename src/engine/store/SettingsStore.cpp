#include "store/SettingsStore.h"

#include <sqlite3.h>

#include "platform/BrowserStorage.h"
#include "store/WalCheckpointer.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <utility>

namespace dm {
namespace {

// The kind column: a value is read back only by the getter of the kind it was set with.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

// Stamped into the file header so that another program's database is refused, not altered.
constexpr int kApplicationId = 0x446B4D73;  // "DkMs"
// The layout of the settings table, for whichever later version needs to migrate it.
// A file stamped with a later version is refused like another program's: this build cannot
// know what that version's rows mean, and writing its own into them could spoil them.
constexpr int kSchemaVersion = 1;
// Another copy of the game writing the same file holds its lock for well under a millisecond;
// waiting this long only matters when something is wrong.
constexpr int kBusyTimeoutMs = 2000;

std::string Quote(const std::filesystem::path& p) {
    std::string quoted = "'";
    quoted += p.native();
    quoted += '\'';
    return quoted;
}

std::string ErrorText(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Resets a statement however its use ends, so the next use starts clean and no read lock is
// held between calls.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() { sqlite3_reset(stmt); }
};

}  // namespace

struct SettingsStore::Db {
    std::string name;  // the path, quoted, for messages
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    int transactionDepth = 0;
    std::unique_ptr<WalCheckpointer> checkpointer;  // files only: memory keeps no log

    ~Db() {
        // The checkpointer's connection goes first; the writer's close then folds in the rest
        // of the log, as the last connection to a file does.
        checkpointer.reset();
        sqlite3_finalize(get);
        sqlite3_finalize(set);
        sqlite3_finalize(del);
        sqlite3_close_v2(db);
    }

    static std::unique_ptr<Db> Connect(const std::filesystem::path& file, bool inMemory);

    [[noreturn]] void Fail(std::string_view action, std::string_view key) const {
        throw StoreError("settings store " + name + ": cannot " + std::string(action) + " \"" +
                         std::string(key) + "\": " + sqlite3_errmsg(db));
    }

    void BindKey(sqlite3_stmt* stmt, std::string_view key, std::string_view action) const {
        if (BindText(stmt, 1, key) != SQLITE_OK) Fail(action, key);
    }

    static int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
        // An empty view may have no data at all, and a null pointer would bind SQL NULL.
        return sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(),
                                   SQLITE_STATIC, SQLITE_UTF8);
    }

    // Looks `key` up and hands its row (kind, value) to `read`; false when it is absent.
    template <class Read>
    bool Lookup(std::string_view key, Read&& read) const {
        ResetOnExit reset{get};
        BindKey(get, key, "read");
        const int rc = sqlite3_step(get);
        if (rc == SQLITE_ROW) {
            read(get);
            return true;
        }
        if (rc != SQLITE_DONE) Fail("read", key);
        return false;
    }

    template <class BindValue>
    void Write(std::string_view key, int kind, BindValue&& bindValue) {
        ResetOnExit reset{set};
        BindKey(set, key, "write");
        if (sqlite3_bind_int(set, 2, kind) != SQLITE_OK || bindValue(set) != SQLITE_OK) {
            Fail("write", key);
        }
        if (sqlite3_step(set) != SQLITE_DONE) Fail("write", key);
    }
};

namespace {

[[noreturn]] void OpenFailed(const std::string& name, const std::string& reason) {
    throw StoreError("cannot open the settings store " + name + ": " + reason);
}

// Runs one statement to its end during opening; returns the first column of its first row.
std::string RunOpening(sqlite3* db, const std::string& name, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    std::string first;
    bool haveFirst = false;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW && !haveFirst) {
            const auto* text = sqlite3_column_text(stmt, 0);
            if (text) first = reinterpret_cast<const char*>(text);
            haveFirst = true;
        }
    }
    std::string error = rc == SQLITE_DONE ? std::string() : ErrorText(db, rc);
    sqlite3_finalize(stmt);
    if (!error.empty()) OpenFailed(name, error);
    return first;
}

void Prepare(sqlite3* db, const std::string& name, const char* sql, sqlite3_stmt** stmt) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
        OpenFailed(name, "not a settings store (" + ErrorText(db, SQLITE_ERROR) + ")");
    }
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path path, std::unique_ptr<Db> db)
    : path_(std::move(path)), db_(std::move(db)) {}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore::Db> SettingsStore::Db::Connect(const std::filesystem::path& file,
                                                              bool inMemory) {
    auto db = std::make_unique<Db>();
    db->name = inMemory ? std::string("in memory") : Quote(file);
    const std::string& name = db->name;

    if (!inMemory) {
        // SQLite would take an empty name as a private temporary file, silently lost at exit.
        if (file.empty()) OpenFailed(name, "no file named");
        std::error_code ec;
        if (std::filesystem::is_directory(file, ec)) OpenFailed(name, "it is a folder");
        const auto parent = file.parent_path();
        if (!parent.empty() && !std::filesystem::create_directories(parent, ec) && ec) {
            OpenFailed(name, "cannot create the folder " + Quote(parent) + ": " + ec.message());
        }
    }

    // A file named ":memory:" or the like must not be taken for SQLite's special names.
    std::string target = inMemory ? std::string(":memory:") : file.string();
    if (!inMemory && target.starts_with(':')) target = "./" + target;
    const int rc =
        sqlite3_open_v2(target.c_str(), &db->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) OpenFailed(name, ErrorText(db->db, rc));
    // SQLite quietly falls back to reading a write-protected file; every Set would then fail.
    if (sqlite3_db_readonly(db->db, "main") == 1) OpenFailed(name, "it is read-only");
    sqlite3_busy_timeout(db->db, kBusyTimeoutMs);
    // In the browser each commit lands in the page's memory first: it asks to be copied on.
    if (!inMemory) {
        sqlite3_commit_hook(
            db->db,
            [](void*) {
                PersistFilesSoon();
                return 0;
            },
            nullptr);
    }

    // Look before touching anything: a file of garbage fails here ("file is not a database"),
    // and another program's database is left exactly as it was.
    const bool ours =
        RunOpening(db->db, name, "PRAGMA application_id") == std::to_string(kApplicationId);
    const bool empty = RunOpening(db->db, name, "SELECT count(*) FROM sqlite_schema") == "0";
    if (!ours && !empty) OpenFailed(name, "it is a database, but not a settings store");
    if (ours) {
        const std::string version = RunOpening(db->db, name, "PRAGMA user_version");
        if (std::atoi(version.c_str()) > kSchemaVersion) {
            OpenFailed(name, "it was written by a newer version of the game (store layout " +
                                 version + "; this version knows " +
                                 std::to_string(kSchemaVersion) + "), and is left as it is");
        }
    }

    // Each Set is its own transaction, committed before it returns. With a write-ahead log and
    // synchronous=NORMAL a commit is a write into the log without waiting for the disk: a
    // crash or kill of the game loses nothing committed and never corrupts the file; only a
    // power cut or OS crash may lose the last few commits (the file still stays consistent).
    // That is the promise we make, and it keeps a write in the tens of microseconds. Where the
    // file system cannot hold a log (it answers with the old mode), the rollback journal gives
    // the same guarantee, only slower.
    RunOpening(db->db, name, "PRAGMA journal_mode=WAL");
    RunOpening(db->db, name, "PRAGMA synchronous=NORMAL");
    if (!inMemory && RunOpening(db->db, name, "PRAGMA journal_mode") == "wal") {
        RunOpening(db->db, name, "PRAGMA wal_autocheckpoint=0");
        db->checkpointer = std::make_unique<WalCheckpointer>(target);
        db->checkpointer->Watch(db->db);
    }
    if (empty) {
        RunOpening(db->db, name, "BEGIN IMMEDIATE");
        try {
            RunOpening(db->db, name,
                       "CREATE TABLE IF NOT EXISTS settings("
                       "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
            RunOpening(db->db, name,
                       ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
            RunOpening(db->db, name,
                       ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
            RunOpening(db->db, name, "COMMIT");
        } catch (...) {
            sqlite3_exec(db->db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    Prepare(db->db, name, "SELECT kind, value FROM settings WHERE key = ?1", &db->get);
    Prepare(db->db, name,
            "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
            &db->set);
    Prepare(db->db, name, "DELETE FROM settings WHERE key = ?1", &db->del);
    return db;
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& file) {
    return std::unique_ptr<SettingsStore>(new SettingsStore(file, Db::Connect(file, false)));
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
    return std::unique_ptr<SettingsStore>(
        new SettingsStore(":memory:", Db::Connect(":memory:", true)));
}

std::filesystem::path SettingsStore::DefaultPath() {
    // Relative values are to be ignored by the XDG rules: they would move with the working
    // folder.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "dockmaster" / "settings.db";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "dockmaster" / "settings.db";
    }
    throw StoreError("no place for the settings store: neither XDG_DATA_HOME nor HOME is set");
}

bool SettingsStore::HasKey(std::string_view key) const {
    if (const Pending* p = FindPending(key)) {
        return !std::holds_alternative<std::monostate>(p->shown);
    }
    return db_->Lookup(key, [](sqlite3_stmt*) {});
}

void SettingsStore::DeleteKey(std::string_view key) {
    DropPending(key);
    ResetOnExit reset{db_->del};
    db_->BindKey(db_->del, key, "delete");
    if (sqlite3_step(db_->del) != SQLITE_DONE) db_->Fail("delete", key);
}

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t fallback) const {
    if (const Pending* p = FindPending(key)) {
        const auto* v = std::get_if<std::int32_t>(&p->shown);
        return v ? *v : fallback;
    }
    std::int32_t out = fallback;
    db_->Lookup(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_int(s, 0) != kKindInt || sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
            return;
        }
        const sqlite3_int64 v = sqlite3_column_int64(s, 1);
        if (v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max()) {
            out = static_cast<std::int32_t>(v);
        }
    });
    return out;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    if (const Pending* p = FindPending(key)) {
        const auto* v = std::get_if<float>(&p->shown);
        return v ? *v : fallback;
    }
    float out = fallback;
    db_->Lookup(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_int(s, 0) != kKindFloat) return;
        switch (sqlite3_column_type(s, 1)) {
            case SQLITE_NULL:
                // SQLite keeps a NaN as NULL.
                out = std::numeric_limits<float>::quiet_NaN();
                break;
            case SQLITE_FLOAT:
            case SQLITE_INTEGER: {
                const double v = sqlite3_column_double(s, 1);
                if (std::isinf(v) || std::fabs(v) <= std::numeric_limits<float>::max()) {
                    out = static_cast<float>(v);
                }
                break;
            }
            default:
                break;
        }
    });
    return out;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    if (const Pending* p = FindPending(key)) {
        const auto* v = std::get_if<std::string>(&p->shown);
        return v ? *v : std::string(fallback);
    }
    std::string out(fallback);
    db_->Lookup(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_int(s, 0) != kKindString) return;
        const auto* text = sqlite3_column_text(s, 1);
        const int bytes = sqlite3_column_bytes(s, 1);
        out.assign(text ? reinterpret_cast<const char*>(text) : "",
                   static_cast<std::size_t>(bytes));
    });
    return out;
}

void SettingsStore::SetInt(std::string_view key, std::int32_t value) {
    DropPending(key);
    db_->Write(key, kKindInt, [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, value); });
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    DropPending(key);
    // Every float is exactly a double, so the stored REAL reads back bit for bit.
    db_->Write(key, kKindFloat, [value](sqlite3_stmt* s) {
        return sqlite3_bind_double(s, 3, static_cast<double>(value));
    });
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    DropPending(key);
    db_->Write(key, kKindString, [value](sqlite3_stmt* s) { return Db::BindText(s, 3, value); });
}

void SettingsStore::Transaction(const std::function<void()>& body) {
    if (db_->transactionDepth > 0) {
        body();
        return;
    }
    const auto undo = [this] {
        if (!sqlite3_get_autocommit(db_->db)) {
            sqlite3_exec(db_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    };
    // IMMEDIATE takes the write lock before the body reads, so what it reads stays true.
    if (sqlite3_exec(db_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw StoreError("settings store " + db_->name +
                         ": cannot begin a write: " + sqlite3_errmsg(db_->db));
    }
    ++db_->transactionDepth;
    try {
        body();
    } catch (...) {
        --db_->transactionDepth;
        undo();
        throw;
    }
    --db_->transactionDepth;
    if (sqlite3_exec(db_->db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string error = sqlite3_errmsg(db_->db);
        undo();
        throw StoreError("settings store " + db_->name + ": cannot commit: " + error);
    }
}

void SettingsStore::SetBusyWait(int milliseconds) {
    sqlite3_busy_timeout(db_->db, milliseconds);
}

int SettingsStore::BusyWaitDefault() {
    return kBusyTimeoutMs;
}

void SettingsStore::Checkpoint() {
    if (!db_->checkpointer) return;
    // TRUNCATE also empties the log file, which the background's PASSIVE one cannot do while
    // writes keep coming. It never waits: with the background one (or another program)
    // under way, the log simply waits for the next moment.
    sqlite3_busy_timeout(db_->db, 0);
    sqlite3_wal_checkpoint_v2(db_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(db_->db, kBusyTimeoutMs);
}

bool SettingsStore::CheckIntegrity() const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_->db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    // A sound file answers with the single row "ok"; anything else lists what is wrong.
    bool ok = sqlite3_step(stmt) == SQLITE_ROW;
    if (ok) {
        const auto* text = sqlite3_column_text(stmt, 0);
        ok = text && std::string_view(reinterpret_cast<const char*>(text)) == "ok" &&
             sqlite3_step(stmt) == SQLITE_DONE;
    }
    sqlite3_finalize(stmt);
    return ok;
}

}  // namespace dm
