// Key-value store for the game's saved progress and settings.
//
// Values (32-bit ints and strings) live in memory; reads never touch the disk. open() loads
// every key of <directory>/save.db. flush() writes the keys changed since the last flush in ONE
// transaction, so a crash or SIGKILL leaves the database as of the last completed flush. A clean
// close (close() or the destructor) flushes.
//
// Failures never throw and never destroy saved progress. A damaged save file is renamed aside
// to save.db.corrupt-<unix time> and the store starts empty. A file that cannot be read
// (permissions) is left as it is and the store runs in memory. A save that can be read but not
// written (a read-only file, folder or mount, a full disk, a lock held elsewhere) is loaded and
// the store runs in memory with its values (is_read_only()). Either way last_error() holds a
// one-line reason for the caller to print. A failed flush keeps every change in memory for the
// next flush and leaves the database as of the last completed one. The WAL is folded back
// after every few flushes and truncated, so it stays small.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace bw {

class KeyValueStore {
public:
    /// Name of the database file inside the store's directory.
    static constexpr std::string_view kFileName = "save.db";
    /// Format version written to the database (PRAGMA user_version).
    static constexpr int kSchemaVersion = 1;

    /// An empty store in memory only; open() makes it persistent.
    KeyValueStore();
    /// Same as KeyValueStore() followed by open(directory).
    explicit KeyValueStore(const std::filesystem::path& directory);
    /// Flushes and closes (see close()).
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// Closes any open database, creates the directory if needed and replaces the values in
    /// memory with those of <directory>/save.db. True when persistent; else see last_error().
    bool open(const std::filesystem::path& directory);
    /// Flushes, then closes the database; the values stay readable in memory.
    void close();

    /// The int under key, or fallback when the key is missing or holds a string.
    [[nodiscard]] std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const;
    /// The string under key, or fallback when the key is missing or holds an int.
    [[nodiscard]] std::string get_string(std::string_view key,
                                         std::string_view fallback = {}) const;
    /// Stores an int under key, replacing a value of either type.
    void set_int(std::string_view key, std::int32_t value);
    /// Stores a string under key, replacing a value of either type.
    void set_string(std::string_view key, std::string_view value);
    /// True when key holds a value of either type.
    [[nodiscard]] bool has(std::string_view key) const;
    /// Deletes key; a missing key is ignored.
    void remove(std::string_view key);
    /// Deletes every key.
    void clear_all();
    /// Keeps an analytics event (its name and the Unix time) for the table analytics_events;
    /// it is written with the next flush, in the same transaction.
    void record_event(std::string_view name);
    /// Names of the events written to the database, oldest first.
    std::vector<std::string> stored_events() const;
    /// Events recorded and not yet written.
    std::size_t pending_events() const { return events_.size(); }

    /// Writes the changes since the last successful flush in one transaction. Returns true when
    /// the database now matches memory; false in memory-only mode or when the write failed.
    bool flush();

    /// True while changes reach the database on flush().
    [[nodiscard]] bool is_persistent() const { return db_ != nullptr; }
    /// True when the saved values were loaded but cannot be written back (a read-only file,
    /// folder or mount, a full disk, a lock held by another copy of the game).
    [[nodiscard]] bool is_read_only() const { return read_only_; }
    /// One-line reason of the latest failure, empty when nothing has failed since open().
    [[nodiscard]] const std::string& last_error() const { return last_error_; }
    /// One line about a repair open() made (read-only companion files made writable again);
    /// empty when none.
    [[nodiscard]] const std::string& last_note() const { return last_note_; }
    /// Path of the database file; empty before open().
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    struct Database;
    using Value = std::variant<std::int32_t, std::string>;

    // kUnreadable: damaged (moved aside); kNewer: a later format (left alone, memory only);
    // kUnusable: cannot be opened as asked (the values may still be read).
    enum class OpenResult { kOk, kUnreadable, kNewer, kUnusable };
    /// Opens read-write, or read-only through `read_only_uri` when it is given.
    OpenResult open_database(std::string& reason, const std::string& read_only_uri = {});
    OpenResult load_database(Database& database, std::string& reason,
                             const std::string& read_only_uri);
    bool open_files(const std::filesystem::path& directory);
    OpenResult read_rows(Database& database, std::map<std::string, Value, std::less<>>& out,
                         std::string& reason);
    bool open_read_only(const std::string& why);
    bool replace_unreadable(const std::string& reason);
    std::string make_companions_writable(unsigned db_mode);
    void drop_orphan_companions();
    int write_changes(std::string& message);
    void mark_changed(std::string_view key);

    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> changed_;  // set or removed since the last flush
    bool clear_pending_ = false;                  // clear_all() not yet written
    std::vector<std::pair<std::int64_t, std::string>> events_;  // analytics events not yet written
    std::unique_ptr<Database> db_;
    std::filesystem::path path_;
    bool read_only_ = false;
    std::string last_error_;
    std::string last_note_;
};

}  // namespace bw
