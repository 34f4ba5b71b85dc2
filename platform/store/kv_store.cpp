#include "platform/store/kv_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

namespace bw {

namespace {

// How long a flush waits for a lock held by another connection before it reports failure.
constexpr int kBusyTimeoutMs = 250;

// The first 16 bytes of every SQLite database file.
constexpr char kSqliteHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                    'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

constexpr const char* kCreateSchemaSql =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE kv ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  int_value INTEGER,"
    "  text_value TEXT,"
    "  CHECK ((int_value IS NULL) <> (text_value IS NULL))"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(KeyValueStore::kSchemaVersion == 1, "update kCreateSchemaSql with the version");

constexpr const char* kSelectAllSql = "SELECT key, int_value, text_value FROM kv";
constexpr const char* kUpsertSql =
    "INSERT INTO kv (key, int_value, text_value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET int_value = excluded.int_value, "
    "text_value = excluded.text_value";
constexpr const char* kDeleteSql = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kClearSql = "DELETE FROM kv";

bool is_unreadable_code(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Steps a statement that returns no rows and resets it for the next use.
int run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

// Runs sql and stores the first column of its first row as text (empty when there is no row).
int query_text(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    out.clear();
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (text != nullptr)
            out.assign(text, static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

int query_int(sqlite3* db, const char* sql, long long& out) {
    std::string text;
    const int rc = query_text(db, sql, text);
    if (rc == SQLITE_OK) out = text.empty() ? 0 : std::stoll(text);
    return rc;
}

std::string with_suffix(const std::filesystem::path& path, const std::string& suffix) {
    return path.string() + suffix;
}

// Renames the database and its -wal / -shm companions to <path>.corrupt-<unix time>[-n], keeping
// SQLite's naming so the copy can still be opened for recovery. Returns the new database path,
// or an empty path (with reason set) when the database itself could not be moved.
std::filesystem::path move_aside(const std::filesystem::path& path, std::string& reason) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string stamp =
        ".corrupt-" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    std::error_code ec;
    std::string target = with_suffix(path, stamp);
    for (int n = 1; std::filesystem::exists(target, ec) && n < 1000; ++n) {
        target = with_suffix(path, stamp + "-" + std::to_string(n));
    }
    std::filesystem::rename(path, target, ec);
    if (ec) {
        reason = ec.message();
        return {};
    }
    for (const char* companion : {"-wal", "-shm"}) {
        const std::string from = with_suffix(path, companion);
        if (std::filesystem::exists(from, ec)) {
            std::filesystem::rename(from, target + companion, ec);
            // A stale WAL next to the fresh database would be replayed into it: drop it instead.
            if (ec) std::filesystem::remove(from, ec);
        }
    }
    return target;
}

}  // namespace

struct KeyValueStore::Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() {
        for (sqlite3_stmt* statement : {upsert, erase, clear, begin, commit, rollback}) {
            sqlite3_finalize(statement);
        }
        sqlite3_close_v2(db);
    }

    int prepare() {
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&upsert, kUpsertSql},       {&erase, kDeleteSql}, {&clear, kClearSql},
            {&begin, "BEGIN IMMEDIATE"}, {&commit, "COMMIT"},  {&rollback, "ROLLBACK"},
        };
        for (const auto& [statement, sql] : statements) {
            const int rc =
                sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }

    std::string message() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }
};

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const std::filesystem::path& directory) {
    open(directory);
}

KeyValueStore::~KeyValueStore() {
    close();
}

bool KeyValueStore::open(const std::filesystem::path& directory) {
    close();
    values_.clear();
    changed_.clear();
    clear_pending_ = false;
    last_error_.clear();
    path_ = directory / kFileName;
    const std::string where = path_.string();

    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        last_error_ = "save store: cannot create directory " + directory.string() + " (" +
                      ec.message() + "); progress will not be saved";
        return false;
    }

    std::string reason;
    OpenResult result = open_database(reason);
    if (result == OpenResult::kUnreadable) {
        std::string move_reason;
        const std::filesystem::path moved = move_aside(path_, move_reason);
        if (moved.empty()) {
            last_error_ = "save store: " + where + " is not a readable database (" + reason +
                          ") and cannot be moved aside (" + move_reason +
                          "); progress will not be saved";
            return false;
        }
        last_error_ = "save store: " + where + " is not a readable database (moved to " +
                      moved.string() + "); starting with an empty store";
        std::string retry_reason;
        result = open_database(retry_reason);
        if (result != OpenResult::kOk) {
            last_error_ +=
                "; the new database failed too (" + retry_reason + "); progress will not be saved";
            return false;
        }
    } else if (result == OpenResult::kUnusable) {
        last_error_ = "save store: " + where + " " + reason + "; progress will not be saved";
        return false;
    }
    return true;
}

KeyValueStore::OpenResult KeyValueStore::open_database(std::string& reason) {
    auto database = std::make_unique<Database>();
    const OpenResult result = load_database(*database, reason);
    if (result == OpenResult::kOk) {
        db_ = std::move(database);
    } else if (result == OpenResult::kUnreadable && database->db != nullptr) {
        // Closing would checkpoint and delete the WAL; it is part of the file being moved aside.
        sqlite3_db_config(database->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return result;
}

KeyValueStore::OpenResult KeyValueStore::load_database(Database& database, std::string& reason) {
    // SQLite deletes the WAL next to a file it rejects, so a file that is plainly not a
    // database is turned away before SQLite opens it.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path_, ec) && std::filesystem::file_size(path_, ec) > 0) {
        char header[sizeof(kSqliteHeader)] = {};
        std::ifstream(path_, std::ios::binary).read(header, sizeof(header));
        if (std::memcmp(header, kSqliteHeader, sizeof(header)) != 0) {
            reason = "not an SQLite file";
            return OpenResult::kUnreadable;
        }
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path_.string().c_str(), &database.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        reason = "cannot be opened (" + database.message() + ")";
        return OpenResult::kUnusable;
    }
    sqlite3_extended_result_codes(database.db, 1);
    sqlite3_busy_timeout(database.db, kBusyTimeoutMs);
    sqlite3* db = database.db;
    // The classification of a failed step: a damaged file is unreadable (moved aside), anything
    // else (locks, I/O, permissions) leaves the file alone and the store in memory.
    auto fail = [&](int code) {
        reason = database.message();
        if (is_unreadable_code(code)) return OpenResult::kUnreadable;
        reason = "cannot be opened (" + reason + ")";
        return OpenResult::kUnusable;
    };

    const bool read_only = sqlite3_db_readonly(db, "main") == 1;
    if (!read_only) {
        std::string mode;
        rc = query_text(db, "PRAGMA journal_mode = WAL", mode);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    std::string check;
    rc = query_text(db, "PRAGMA integrity_check", check);
    if (rc != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        reason = "integrity check: " + check;
        return OpenResult::kUnreadable;
    }

    long long version = 0;
    rc = query_int(db, "PRAGMA user_version", version);
    if (rc != SQLITE_OK) return fail(rc);
    if (version > kSchemaVersion) {
        reason = "was written by a newer version (format " + std::to_string(version) +
                 ", this build reads up to " + std::to_string(kSchemaVersion) + ")";
        return OpenResult::kUnusable;
    }
    if (version == 0) {
        long long objects = 0;
        rc = query_int(db, "SELECT count(*) FROM sqlite_schema", objects);
        if (rc != SQLITE_OK) return fail(rc);
        if (objects != 0) {
            reason = "holds tables of another program";
            return OpenResult::kUnreadable;
        }
        if (read_only) {
            reason = "is read-only";
            return OpenResult::kUnusable;
        }
        rc = sqlite3_exec(db, kCreateSchemaSql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const OpenResult result = fail(rc);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return result;
        }
    }

    // Load into a local map so a failure half-way leaves no partial state behind.
    std::map<std::string, Value, std::less<>> loaded;
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, kSelectAllSql, -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        reason = "has an unknown layout (" + database.message() + ")";
        return OpenResult::kUnreadable;
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (key == nullptr) continue;
        std::string name(key, static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        if (sqlite3_column_type(select, 1) == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(select, 1);
            if (number >= std::numeric_limits<std::int32_t>::min() &&
                number <= std::numeric_limits<std::int32_t>::max()) {
                loaded[std::move(name)] = static_cast<std::int32_t>(number);
            }
        } else if (const auto* text =
                       reinterpret_cast<const char*>(sqlite3_column_text(select, 2))) {
            loaded[std::move(name)] =
                std::string(text, static_cast<size_t>(sqlite3_column_bytes(select, 2)));
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail(rc);

    if (read_only) {
        values_ = std::move(loaded);
        reason = "is read-only";
        return OpenResult::kUnusable;
    }
    rc = database.prepare();
    if (rc != SQLITE_OK) return fail(rc);
    values_ = std::move(loaded);
    return OpenResult::kOk;
}

void KeyValueStore::close() {
    if (!db_) return;
    flush();
    db_.reset();
}

std::int32_t KeyValueStore::get_int(std::string_view key, std::int32_t fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* number = std::get_if<std::int32_t>(&it->second);
    return number != nullptr ? *number : fallback;
}

std::string KeyValueStore::get_string(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const auto* text = std::get_if<std::string>(&it->second);
    return text != nullptr ? *text : std::string(fallback);
}

void KeyValueStore::set_int(std::string_view key, std::int32_t value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        if (const auto* number = std::get_if<std::int32_t>(&it->second); number && *number == value)
            return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    mark_changed(key);
}

void KeyValueStore::set_string(std::string_view key, std::string_view value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        if (const auto* text = std::get_if<std::string>(&it->second); text && *text == value)
            return;
        it->second = std::string(value);
    } else {
        values_.emplace(std::string(key), std::string(value));
    }
    mark_changed(key);
}

bool KeyValueStore::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void KeyValueStore::remove(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    mark_changed(key);
}

void KeyValueStore::clear_all() {
    values_.clear();
    changed_.clear();
    clear_pending_ = true;
}

void KeyValueStore::mark_changed(std::string_view key) {
    if (changed_.find(key) == changed_.end()) changed_.emplace(key);
}

void KeyValueStore::record_event(std::string_view name) {
    events_.emplace_back(static_cast<std::int64_t>(std::time(nullptr)), std::string(name));
}

namespace {

// Appends the analytics events in the open transaction; the table is made on first use.
int write_events(sqlite3* db, const std::vector<std::pair<std::int64_t, std::string>>& events) {
    int rc = sqlite3_exec(db,
                          "CREATE TABLE IF NOT EXISTS analytics_events ("
                          "  id INTEGER PRIMARY KEY, time INTEGER NOT NULL, name TEXT NOT NULL)",
                          nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_stmt* insert = nullptr;
    rc = sqlite3_prepare_v2(db, "INSERT INTO analytics_events (time, name) VALUES (?1, ?2)", -1,
                            &insert, nullptr);
    if (rc != SQLITE_OK) return rc;
    for (const auto& [time, name] : events) {
        sqlite3_bind_int64(insert, 1, time);
        sqlite3_bind_text(insert, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        rc = run(insert);
        if (rc != SQLITE_DONE) break;
    }
    sqlite3_finalize(insert);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

std::vector<std::string> KeyValueStore::stored_events() const {
    std::vector<std::string> names;
    if (!db_) return names;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_->db, "SELECT name FROM analytics_events ORDER BY id", -1, &select,
                           nullptr) != SQLITE_OK)
        return names;  // no event written yet
    while (sqlite3_step(select) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
    sqlite3_finalize(select);
    return names;
}

bool KeyValueStore::flush() {
    if (!db_) return false;
    if (changed_.empty() && !clear_pending_ && events_.empty()) return true;

    Database& d = *db_;
    int rc = run(d.begin);
    if (rc == SQLITE_DONE && !events_.empty())
        rc = write_events(d.db, events_) == SQLITE_OK ? SQLITE_DONE : SQLITE_ERROR;
    if (rc == SQLITE_DONE && clear_pending_) rc = run(d.clear);
    for (auto key = changed_.begin(); rc == SQLITE_DONE && key != changed_.end(); ++key) {
        const auto it = values_.find(*key);
        const int key_size = static_cast<int>(key->size());
        if (it == values_.end()) {
            sqlite3_bind_text(d.erase, 1, key->data(), key_size, SQLITE_STATIC);
            rc = run(d.erase);
            continue;
        }
        sqlite3_bind_text(d.upsert, 1, key->data(), key_size, SQLITE_STATIC);
        if (const auto* number = std::get_if<std::int32_t>(&it->second)) {
            sqlite3_bind_int(d.upsert, 2, *number);
            sqlite3_bind_null(d.upsert, 3);
        } else {
            const auto& text = std::get<std::string>(it->second);
            sqlite3_bind_null(d.upsert, 2);
            sqlite3_bind_text64(d.upsert, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        rc = run(d.upsert);
    }
    if (rc == SQLITE_DONE) rc = run(d.commit);
    if (rc != SQLITE_DONE) {
        last_error_ = "save store: cannot write " + path_.string() + " (" + d.message() +
                      "); changes are kept in memory for the next save";
        if (sqlite3_get_autocommit(d.db) == 0) run(d.rollback);
        return false;
    }
    changed_.clear();
    clear_pending_ = false;
    events_.clear();
    return true;
}

}  // namespace bw
