#include "platform/store/kv_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/printable.h"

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

// A step that fails while the file is only read: a damaged file, or one whose schema this
// store cannot make sense of (an unknown function, a format SQLite does not know). Locks, I/O,
// permissions and a full disk are not damage.
bool is_unreadable_code(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_FORMAT;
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

    // SQLite's message, with the system's reason when there is one ("disk I/O error: No space
    // left on device").
    std::string message() const {
        if (db == nullptr) return "out of memory";
        std::string text = sqlite3_errmsg(db);
        const int system_error = sqlite3_system_errno(db);
        if (system_error != 0 && (sqlite3_errcode(db) & 0xff) == SQLITE_IOERR)
            text += std::string(": ") + std::strerror(system_error);
        return text;
    }
};

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const std::filesystem::path& directory) {
    open(directory);
}

KeyValueStore::~KeyValueStore() {
    close();
}

namespace {

// What the file system lets this process do with the save files, found before SQLite opens
// them: SQLite would take a file it cannot read for a damaged one, and creates the -wal and
// -shm companions with the database's own permissions.
struct FileAccess {
    bool exists = false;
    bool readable = false;
    bool writable = false;
    int error = 0;  // errno of the failed check, 0 when none
    mode_t mode = 0;
};

FileAccess check_file(const std::filesystem::path& path) {
    FileAccess a;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        a.error = errno == ENOENT ? 0 : errno;
        return a;
    }
    a.exists = true;
    a.mode = st.st_mode;
    if (S_ISDIR(st.st_mode)) {
        a.error = EISDIR;
        return a;
    }
    a.readable = ::access(path.c_str(), R_OK) == 0;
    if (!a.readable) a.error = errno;
    a.writable = ::access(path.c_str(), W_OK) == 0;
    if (!a.writable && a.error == 0) a.error = errno;
    return a;
}

std::string reason_of(int error) {
    return std::strerror(error);
}

// Reads the first bytes of the file: false with `reason` set when it cannot be read.
bool read_header(const std::filesystem::path& path, char* header, std::size_t size,
                 std::size_t& got, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = reason_of(errno);
        return false;
    }
    ssize_t n = 0;
    do {
        n = ::read(fd, header, size);
    } while (n < 0 && errno == EINTR);
    const int error = errno;
    ::close(fd);
    if (n < 0) {
        reason = reason_of(error);
        return false;
    }
    got = static_cast<std::size_t>(n);
    return true;
}

// A file: URI for SQLite, with the characters URIs give a meaning escaped.
std::string file_uri(const std::filesystem::path& path, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
            static const char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + query;
}

}  // namespace

bool KeyValueStore::open(const std::filesystem::path& directory) {
    const bool persistent = open_files(directory);
    // Reasons may quote SQLite's messages, which quote the file (an integrity report of
    // several lines, a table name): one line of ASCII, whatever the file holds.
    last_error_ = printable(last_error_, 600);
    last_note_ = printable(last_note_, 600);
    return persistent;
}

bool KeyValueStore::open_files(const std::filesystem::path& directory) {
    close();
    values_.clear();
    changed_.clear();
    clear_pending_ = false;
    read_only_ = false;
    last_error_.clear();
    last_note_.clear();
    path_ = directory / kFileName;
    const std::string where = path_.string();

    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        last_error_ = "save store: cannot create directory " + directory.string() + " (" +
                      ec.message() + "); progress will not be saved";
        return false;
    }

    const FileAccess db = check_file(path_);
    if (!db.exists && db.error != 0) {
        last_error_ = "save store: " + where + " cannot be opened (" + reason_of(db.error) +
                      "); progress will not be saved";
        return false;
    }
    if (db.error == EISDIR) {
        last_error_ = "save store: " + where + " cannot be opened (it is a folder); progress " +
                      "will not be saved";
        return false;
    }
    // A file the player cannot read is theirs all the same: it is left as it is, never taken
    // for a damaged one and moved aside.
    char header[sizeof(kSqliteHeader)] = {};
    std::size_t header_bytes = 0;
    std::string header_reason;
    if (db.exists && (!db.readable ||
                      !read_header(path_, header, sizeof(header), header_bytes, header_reason))) {
        if (header_reason.empty()) header_reason = reason_of(db.error);
        last_error_ = "save store: " + where + " cannot be read (" + header_reason +
                      "); it is left as it is and progress will not be saved";
        return false;
    }
    const bool not_sqlite =
        header_bytes > 0 &&
        (header_bytes < sizeof(header) || std::memcmp(header, kSqliteHeader, sizeof(header)) != 0);

    const bool folder_writable = ::access(directory.c_str(), W_OK | X_OK) == 0;
    const int folder_error = folder_writable ? 0 : errno;
    if (!db.exists) drop_orphan_companions();

    std::string read_only_reason;
    if (!folder_writable) {
        read_only_reason = "the folder cannot be written (" + reason_of(folder_error) + ")";
    } else if (db.exists && !db.writable) {
        read_only_reason = "the file is read-only";
    } else if (db.exists && !not_sqlite) {
        read_only_reason = make_companions_writable(db.mode);
    }

    if (not_sqlite || read_only_reason.empty()) {
        std::string reason = not_sqlite ? "not an SQLite file" : "";
        OpenResult result = not_sqlite ? OpenResult::kUnreadable : open_database(reason);
        if (result == OpenResult::kOk) return true;
        if (result == OpenResult::kUnreadable) {
            if (!folder_writable) {
                last_error_ = "save store: " + where + " is not a readable database (" + reason +
                              ") and cannot be moved aside (the folder cannot be written); "
                              "progress will not be saved";
                return false;
            }
            return replace_unreadable(reason);
        }
        if (result == OpenResult::kNewer) {
            last_error_ = "save store: " + where + " " + reason + "; progress will not be saved";
            return false;
        }
        // Opening for writing failed (a full disk, a lock, an I/O error): the saved values may
        // still be read.
        read_only_reason = "cannot be written (" + reason + ")";
    }
    return open_read_only(read_only_reason);
}

// The -wal and -shm of a database this process may write must be writable too: SQLite makes
// them with the database's permissions, so a session on a read-only database left them
// read-only, and every later write would fail. Empty when they are (or now are) writable.
std::string KeyValueStore::make_companions_writable(unsigned db_mode) {
    for (const char* companion : {"-wal", "-shm"}) {
        const std::filesystem::path file = with_suffix(path_, companion);
        const FileAccess a = check_file(file);
        if (!a.exists || a.writable) continue;
        const mode_t wanted = (db_mode & 07777) | S_IRUSR | S_IWUSR;
        if (::chmod(file.c_str(), wanted) != 0 || ::access(file.c_str(), W_OK) != 0)
            return file.filename().string() + " is read-only and cannot be made writable (" +
                   reason_of(errno) + ")";
        if (!last_note_.empty()) last_note_ += "; ";
        last_note_ += "save store: made " + file.string() + " writable again";
    }
    return {};
}

// Companions without their database would be replayed into the next new database.
void KeyValueStore::drop_orphan_companions() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string stamp =
        ".orphan-" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    for (const char* companion : {"-wal", "-shm"}) {
        const std::filesystem::path file = with_suffix(path_, companion);
        std::error_code ec;
        if (std::filesystem::exists(file, ec))
            std::filesystem::rename(file, file.string() + stamp, ec);
    }
}

bool KeyValueStore::replace_unreadable(const std::string& reason) {
    const std::string where = path_.string();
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
    if (open_database(retry_reason) != OpenResult::kOk) {
        last_error_ +=
            "; the new database failed too (" + retry_reason + "); progress will not be saved";
        return false;
    }
    return true;
}

// Loads the saved values without writing anything: the store then runs in memory.
bool KeyValueStore::open_read_only(const std::string& why) {
    const std::string where = path_.string();
    const FileAccess db = check_file(path_);
    if (!db.exists) {
        last_error_ =
            "save store: cannot create " + where + " (" + why + "); progress will not be saved";
        return false;
    }
    // Without a WAL to read, the file is opened as immutable: SQLite then needs no -shm (which
    // it could not make in a read-only folder) and makes no companion files.
    std::error_code ec;
    const std::filesystem::path wal = with_suffix(path_, "-wal");
    const bool has_wal =
        std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) > 0 && !ec;
    std::string reason;
    OpenResult result = OpenResult::kUnusable;
    if (has_wal) result = open_database(reason, file_uri(path_, "mode=ro"));
    std::string missed;
    if (result != OpenResult::kOk) {
        if (has_wal)
            missed = " (its latest saves in " + wal.filename().string() +
                     " cannot be read: " + reason + ")";
        result = open_database(reason, file_uri(path_, "mode=ro&immutable=1"));
    }
    if (result != OpenResult::kOk) {
        last_error_ = "save store: " + where + " cannot be read (" + reason +
                      "); it is left as it is and progress will not be saved";
        return false;
    }
    // Reading is all a read-only connection is for: it is closed at once.
    db_.reset();
    read_only_ = true;
    last_error_ = "save store: " + where + ": " + why + "; the saved progress is loaded" + missed +
                  ", but progress will not be saved";
    return false;
}

KeyValueStore::OpenResult KeyValueStore::open_database(std::string& reason,
                                                       const std::string& read_only_uri) {
    auto database = std::make_unique<Database>();
    const OpenResult result = load_database(*database, reason, read_only_uri);
    if (result == OpenResult::kOk) {
        db_ = std::move(database);
    } else if (database->db != nullptr) {
        // Closing would checkpoint and delete the WAL: it stays as it is, with the file.
        sqlite3_db_config(database->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return result;
}

KeyValueStore::OpenResult KeyValueStore::read_rows(Database& database,
                                                   std::map<std::string, Value, std::less<>>& out,
                                                   std::string& reason) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(database.db, kSelectAllSql, -1, &select, nullptr);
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
                out[std::move(name)] = static_cast<std::int32_t>(number);
            }
        } else if (const auto* text =
                       reinterpret_cast<const char*>(sqlite3_column_text(select, 2))) {
            out[std::move(name)] =
                std::string(text, static_cast<size_t>(sqlite3_column_bytes(select, 2)));
        }
    }
    sqlite3_finalize(select);
    if (rc == SQLITE_DONE) return OpenResult::kOk;
    reason = database.message();
    return is_unreadable_code(rc) ? OpenResult::kUnreadable : OpenResult::kUnusable;
}

KeyValueStore::OpenResult KeyValueStore::load_database(Database& database, std::string& reason,
                                                       const std::string& read_only_uri) {
    const bool read_only = !read_only_uri.empty();
    const int flags = read_only ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                                : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(read_only ? read_only_uri.c_str() : path_.string().c_str(),
                             &database.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        reason = database.message();
        return OpenResult::kUnusable;
    }
    sqlite3_extended_result_codes(database.db, 1);
    sqlite3_busy_timeout(database.db, kBusyTimeoutMs);
    sqlite3* db = database.db;
    // The classification of a failed step: a damaged file is unreadable (moved aside), anything
    // else (locks, I/O, permissions, a full disk) leaves the file alone.
    auto fail = [&](int code) {
        reason = database.message();
        return is_unreadable_code(code) ? OpenResult::kUnreadable : OpenResult::kUnusable;
    };

    if (!read_only && sqlite3_db_readonly(db, "main") == 1) {
        reason = "opened read-only by SQLite";
        return OpenResult::kUnusable;
    }
    // Only reads until the file is known to be this store's, of a format this build writes: a
    // damaged file, another program's or a newer one is kept byte for byte.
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
        return OpenResult::kNewer;
    }
    std::map<std::string, Value, std::less<>> loaded;
    if (version == 0) {
        long long objects = 0;
        rc = query_int(db, "SELECT count(*) FROM sqlite_schema", objects);
        if (rc != SQLITE_OK) return fail(rc);
        if (objects != 0) {
            reason = "holds tables of another program";
            return OpenResult::kUnreadable;
        }
        if (read_only) {
            reason = "holds no saved values";
            return OpenResult::kUnusable;
        }
    } else {
        // Load into a local map so a failure half-way leaves no partial state behind.
        const OpenResult read = read_rows(database, loaded, reason);
        if (read != OpenResult::kOk) return read;
        if (!read_only && database.prepare() != SQLITE_OK) {
            reason = "has an unknown layout (" + database.message() + ")";
            return OpenResult::kUnreadable;
        }
    }
    if (!read_only) {
        // Now the file is known to be this store's: it may be written.
        std::string mode;
        rc = query_text(db, "PRAGMA journal_mode = WAL", mode);
        if (rc != SQLITE_OK) return fail(rc);
        // The WAL is folded back into the database after every few flushes, and truncated, so it
        // stays small on a small disk (the record is a few KB; SQLite's default lets it grow to
        // 4 MB).
        for (const char* pragma : {"PRAGMA synchronous = FULL", "PRAGMA wal_autocheckpoint = 16",
                                   "PRAGMA journal_size_limit = 65536"}) {
            rc = sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return fail(rc);
        }
        if (version == 0) {
            rc = sqlite3_exec(db, kCreateSchemaSql, nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) rc = database.prepare();
            if (rc != SQLITE_OK) {
                const OpenResult result = fail(rc);
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                return result;
            }
        }
        // A WAL left by a crash is folded in now and truncated, giving its space back.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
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

int KeyValueStore::write_changes(std::string& message) {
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
    if (rc == SQLITE_DONE) return SQLITE_OK;
    message = d.message();
    // The database stays as of the last commit: a transaction that did not commit is rolled back
    // (or was already, when SQLite gave up on it).
    if (sqlite3_get_autocommit(d.db) == 0) run(d.rollback);
    return rc == SQLITE_OK ? SQLITE_ERROR : rc;
}

bool KeyValueStore::flush() {
    if (!db_) return false;
    if (changed_.empty() && !clear_pending_ && events_.empty()) return true;

    std::string message;
    int rc = write_changes(message);
    if (rc != SQLITE_OK && ((rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR)) {
        // Out of space: folding the WAL into the database and truncating it may give back
        // enough for one more try. The last commit stays whole either way.
        sqlite3_wal_checkpoint_v2(db_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        rc = write_changes(message);
    }
    if (rc != SQLITE_OK) {
        last_error_ = printable("save store: cannot write " + path_.string() + " (" + message +
                                    "); changes are kept in memory for the next save",
                                600);
        return false;
    }
    changed_.clear();
    clear_pending_ = false;
    events_.clear();
    return true;
}

}  // namespace bw
