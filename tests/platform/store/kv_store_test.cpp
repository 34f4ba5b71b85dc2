/*
 * Checks when values reach the disk, what becomes of damaged, foreign and newer database files,
 * and what a killed process leaves behind. A typical test runs one store in an inner block, or in
 * a forked child, and then opens a second store on the same folder to see what survived; the block
 * matters because the first store's destructor saves and closes. Trouble is made by writing raw
 * bytes into save.db or its WAL before a store opens it, and the bytes are read beforehand so that
 * the file can be compared afterwards. Damage and unusable locations are tables of functions, one
 * row per case, run through a shared test body.
 */
#include "platform/store/kv_store.h"
#include "platform/core/printable.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so the tests that load seed files assert that the
// result is not empty before they use it.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A negative offset replaces the whole file; zero or more overwrites in place. The second form
// opens for reading and writing together, because writing alone would truncate the file, and it
// needs the file to exist. Four bytes at offset 60 change bytes 60 to 63 and leave the length and
// the rest alone.
void write_bytes(const fs::path& path, const std::string& bytes, std::streamoff offset = -1) {
    if (offset < 0) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return;
    }
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(offset);
    out << bytes;
}

// Files in dir whose name starts with prefix.
std::vector<fs::path> files_starting_with(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // With a start position of 0, rfind can match only at the very beginning, which makes it a
        // prefix test that does not search the whole name.
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
}

bool ends_with(const fs::path& path, std::string_view suffix) {
    const std::string name = path.string();
    // The size test comes first because the subtraction is unsigned: a 3-character name with a
    // 4-character suffix would wrap round to a huge position and make compare throw.
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The database files moved aside in dir (without their -wal and -shm companions).
std::vector<fs::path> moved_databases(const fs::path& dir) {
    std::vector<fs::path> found;
    // Companions keep their suffix behind the new name, so the prefix finds them too. Filtering
    // them out leaves one entry for each database moved.
    for (const auto& file : files_starting_with(dir, "save.db.corrupt-")) {
        if (!ends_with(file, "-wal") && !ends_with(file, "-shm")) found.push_back(file);
    }
    return found;
}

// dir_ is only named here, not created, so the store has to make the folder on its first open.
// Tests that place a file before any store has run create the folder themselves.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bw_store_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        dir_ = root_ / "data";
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path db_path() const { return dir_ / KeyValueStore::kFileName; }

    // A saved database with a few hundred keys, closed cleanly (everything in save.db itself).
    void write_saved_database() {
        KeyValueStore store(dir_);
        ASSERT_TRUE(store.is_persistent()) << store.last_error();
        // There is no flush: the destructor at the end of this function does the saving. The
        // values alone come to 12000 bytes, so the table spans several 4096-byte pages, which the
        // tests that damage the second or the last page rely on.
        for (int i = 0; i < 300; ++i) {
            store.set_string("level" + std::to_string(i),
                             std::string(40, static_cast<char>('a' + i % 26)));
        }
    }

    fs::path root_;
    fs::path dir_;
};

// is_int chooses the setter and getter; the field for the other type is ignored.
struct SavedValue {
    std::string key;
    bool is_int;
    std::int32_t number;
    std::string text;
};

TEST_F(KeyValueStoreTest, FlushedValuesSurviveARestart) {
    // Each row could break in its own way: the integer limits by narrowing, the SQL text by being
    // pasted into a statement, the embedded zero by being treated as an end, the empty key by
    // being refused. The zero needs the explicit length 3, since a plain literal would stop after
    // "a".
    const std::vector<SavedValue> values = {
        {"Level", true, 7, ""},
        {"Min", true, std::numeric_limits<std::int32_t>::min(), ""},
        {"Max", true, std::numeric_limits<std::int32_t>::max(), ""},
        {"Zero", true, 0, ""},
        {"GameState", false, 0, R"({"levels":[{"stars":3,"name":"O'Brien \"bridge\""}]})"},
        {"Empty", false, 0, ""},
        {"Unicode", false, 0, "Brücke \xE2\x80\x94 \xE6\xA9\x8B"},
        {"Nul", false, 0, std::string("a\0b", 3)},
        {"'); DROP TABLE kv; --", false, 0, "'); DELETE FROM kv; --"},
        {"", true, 42, ""},
    };
    {
        KeyValueStore store(dir_);
        ASSERT_TRUE(store.is_persistent()) << store.last_error();
        EXPECT_TRUE(fs::exists(db_path()));
        for (const auto& v : values) {
            if (v.is_int)
                store.set_int(v.key, v.number);
            else
                store.set_string(v.key, v.text);
        }
        EXPECT_TRUE(store.flush()) << store.last_error();
    }
    KeyValueStore reopened(dir_);
    ASSERT_TRUE(reopened.is_persistent()) << reopened.last_error();
    EXPECT_EQ(reopened.last_error(), "");
    for (const auto& v : values) {
        SCOPED_TRACE(v.key);
        // The fallbacks -1 and "missing" are not in the table, and has is asserted first, so a
        // lost key cannot pass for a stored 0 or an empty string.
        ASSERT_TRUE(reopened.has(v.key));
        if (v.is_int)
            EXPECT_EQ(reopened.get_int(v.key, -1), v.number);
        else
            EXPECT_EQ(reopened.get_string(v.key, "missing"), v.text);
    }
}

TEST_F(KeyValueStoreTest, UnflushedValuesStayOffDiskUntilACleanClose) {
    {
        KeyValueStore store(dir_);
        store.set_int("Flushed", 1);
        ASSERT_TRUE(store.flush());
        // There are two kinds of unflushed change here, a new key and a new value for a saved key.
        // The second store must see neither: Pending is absent and Flushed is still 1.
        store.set_int("Pending", 2);
        store.set_int("Flushed", 3);
        EXPECT_EQ(store.get_int("Pending"), 2);

        // A second reader sees the disk as of the last flush.
        KeyValueStore reader(dir_);
        ASSERT_TRUE(reader.is_persistent()) << reader.last_error();
        EXPECT_FALSE(reader.has("Pending"));
        EXPECT_EQ(reader.get_int("Flushed"), 1);
    }
    // The reader was destroyed before the writer and had no changes of its own, so what is on disk
    // now comes from the writer's closing save.
    KeyValueStore reopened(dir_);
    EXPECT_EQ(reopened.get_int("Pending"), 2);
    EXPECT_EQ(reopened.get_int("Flushed"), 3);
}

TEST_F(KeyValueStoreTest, CloseFlushesAndKeepsValuesInMemory) {
    KeyValueStore store(dir_);
    store.set_string("Name", "crane");
    store.close();
    EXPECT_FALSE(store.is_persistent());
    EXPECT_EQ(store.get_string("Name"), "crane");
    // After close there is no database to write to, so flush must return false although the value
    // can still be read.
    EXPECT_FALSE(store.flush());

    KeyValueStore reopened(dir_);
    EXPECT_EQ(reopened.get_string("Name"), "crane");
}

TEST_F(KeyValueStoreTest, RemovedKeysAreDeletedFromDiskOnFlush) {
    {
        KeyValueStore store(dir_);
        store.set_int("Gone", 1);
        store.set_int("Kept", 2);
        store.set_int("Back", 3);
        ASSERT_TRUE(store.flush());

        store.remove("Gone");
        // Removed and then set again before the flush, and with another type: the later call must
        // win, so the flush stores text and does not delete the key.
        store.remove("Back");
        store.set_string("Back", "again");
        // Removing a key that was never stored must do no harm to the flush that follows.
        store.remove("NeverSet");
        EXPECT_FALSE(store.has("Gone"));
        EXPECT_EQ(store.get_int("Gone", -5), -5);
        ASSERT_TRUE(store.flush());
    }
    KeyValueStore reopened(dir_);
    EXPECT_FALSE(reopened.has("Gone"));
    EXPECT_FALSE(reopened.has("NeverSet"));
    EXPECT_EQ(reopened.get_int("Kept"), 2);
    EXPECT_EQ(reopened.get_string("Back"), "again");
}

TEST_F(KeyValueStoreTest, ClearAllDeletesEveryKeyButLaterSetsAreSaved) {
    {
        KeyValueStore store(dir_);
        store.set_int("A", 1);
        store.set_string("B", "b");
        ASSERT_TRUE(store.flush());
        store.set_int("Unflushed", 9);
        // This has to drop both the saved keys and the one still pending. After is set before
        // anything is written, so the closing save must apply the clearing first and the new value
        // second.
        store.clear_all();
        EXPECT_FALSE(store.has("A"));
        EXPECT_FALSE(store.has("Unflushed"));
        store.set_int("After", 5);
    }
    KeyValueStore reopened(dir_);
    EXPECT_FALSE(reopened.has("A"));
    EXPECT_FALSE(reopened.has("B"));
    EXPECT_FALSE(reopened.has("Unflushed"));
    EXPECT_EQ(reopened.get_int("After"), 5);
}

TEST_F(KeyValueStoreTest, AValueOfTheOtherTypeReadsAsTheDefault) {
    {
        KeyValueStore store(dir_);
        store.set_string("Text", "12");
        store.set_int("Number", 12);
        // Setting a key with the other type replaces the old value; the store does not keep one of
        // each. Text "12" is not converted when read as a number either, so the caller gets its
        // default.
        store.set_string("Changed", "was text");
        store.set_int("Changed", 4);
        EXPECT_EQ(store.get_int("Text", -1), -1);
        EXPECT_EQ(store.get_string("Number", "none"), "none");
        EXPECT_EQ(store.get_string("Changed", "none"), "none");
        EXPECT_EQ(store.get_int("Changed"), 4);
    }
    KeyValueStore reopened(dir_);
    EXPECT_EQ(reopened.get_int("Text", -1), -1);
    EXPECT_EQ(reopened.get_string("Text"), "12");
    EXPECT_EQ(reopened.get_string("Number", "none"), "none");
    EXPECT_EQ(reopened.get_int("Changed"), 4);
    EXPECT_TRUE(reopened.has("Text"));
}

// A plain function pointer is enough because the lambdas in the table capture nothing.
struct Corruption {
    const char* name;
    void (*damage)(const fs::path& db);
};

// GoogleTest finds this by argument lookup and prints the case name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const Corruption& corruption, std::ostream* out) {
    *out << corruption.name;
}

class CorruptDatabaseTest : public KeyValueStoreTest,
                            public ::testing::WithParamInterface<Corruption> {};

TEST_P(CorruptDatabaseTest, IsMovedAsideAndTheStoreStartsEmpty) {
    write_saved_database();
    GetParam().damage(db_path());
    // Read after the damage and before any store opens the file: this is exactly what the moved
    // copy must contain.
    const std::string damaged = read_bytes(db_path());

    {
        KeyValueStore store(dir_);
        EXPECT_TRUE(store.is_persistent()) << store.last_error();
        EXPECT_FALSE(store.has("level0"));
        const std::string& error = store.last_error();
        EXPECT_NE(error.find("save store: " + db_path().string() + " is not a readable database"),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find("starting with an empty store"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);

        // The count is exact: one damaged file gives one moved file, and the message must name it
        // so that the player can find it.
        const auto moved = moved_databases(dir_);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_NE(error.find(moved[0].string()), std::string::npos) << error;
        EXPECT_EQ(read_bytes(moved[0]), damaged) << "the player's file is kept byte for byte";

        store.set_int("Fresh", 1);
        EXPECT_TRUE(store.flush()) << store.last_error();
    }
    // The complaint belongs to the start that found the damage. The replacement database opens
    // without an error and keeps what was saved to it.
    KeyValueStore reopened(dir_);
    EXPECT_EQ(reopened.last_error(), "");
    EXPECT_EQ(reopened.get_int("Fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, CorruptDatabaseTest,
    ::testing::Values(
        Corruption{"GarbageBytes",
                   [](const fs::path& db) {
                       std::string garbage;
                       // The fixed seed gives the same 10000 bytes in every run, so a failure can
                       // be repeated.
                       std::mt19937 random(7);
                       for (int i = 0; i < 10000; ++i)
                           garbage += static_cast<char>(random());
                       write_bytes(db, garbage);
                   }},
        Corruption{"TextFile", [](const fs::path& db) { write_bytes(db, "level=3\nstars=9\n"); }},
        Corruption{"OverwrittenTablePage",
                   [](const fs::path& db) { write_bytes(db, std::string(4096, '\xA5'), 4096); }},
        Corruption{"TruncatedToHalf",
                   [](const fs::path& db) { fs::resize_file(db, fs::file_size(db) / 2); }}),
    [](const auto& p) { return std::string(p.param.name); });

// The WAL beside a damaged file may hold the player's latest flushes: it moves with the file.
void expect_moved_with_wal(const fs::path& dir, const std::string& wal_bytes) {
    const auto moved = moved_databases(dir);
    // ASSERT leaves this helper at once when the count is wrong, which keeps moved[0] from being
    // read out of an empty vector.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(read_bytes(moved[0].string() + "-wal"), wal_bytes);
    // A file named save.db-wal may well exist again, because the new database has its own; it just
    // must not be the old one, which would be applied to the wrong database.
    EXPECT_FALSE(fs::exists(dir / "save.db-wal") && read_bytes(dir / "save.db-wal") == wal_bytes);
}

TEST_F(KeyValueStoreTest, TheWalOfAFileThatIsNoDatabaseIsMovedWithIt) {
    write_saved_database();
    write_bytes(db_path(), "not a database at all, but long enough to be read as a header....");
    // Just a recognisable pattern, not a real WAL. The store must move it by its name, without
    // needing to understand it.
    const std::string wal(8192, '\x11');
    write_bytes(dir_ / "save.db-wal", wal);

    KeyValueStore store(dir_);
    EXPECT_TRUE(store.is_persistent()) << store.last_error();
    EXPECT_FALSE(store.has("level0"));
    expect_moved_with_wal(dir_, wal);
}

TEST_F(KeyValueStoreTest, TheWalOfAMalformedDatabaseIsMovedWithIt) {
    write_saved_database();
    // A process killed after a flush leaves that flush in the WAL only.
    const fs::path dir = dir_;
    // The parent's store was closed inside write_saved_database, so no open SQLite connection is
    // carried across the fork, which SQLite does not support.
    const pid_t pid = fork();
    if (pid == 0) {
        KeyValueStore store(dir);
        store.set_string("level5", "latest flush");
        store.flush();
        raise(SIGKILL);
    }
    waitpid(pid, nullptr, 0);
    const std::string wal = read_bytes(dir_ / "save.db-wal");
    // Checks the setup: if the flush had already been copied into the main file, moving the WAL
    // would prove nothing.
    ASSERT_NE(wal.find("latest flush"), std::string::npos);
    // Damage the last page of the main file, a leaf the flush did not touch.
    const auto size = static_cast<std::streamoff>(fs::file_size(db_path()));
    // Overwriting starts one page before the end, so the length and the header stay as they were.
    // SQLite reads a page from the WAL when it is there, so damage to a page the flush had changed
    // would stay hidden.
    write_bytes(db_path(), std::string(4096, '\xA5'), size - 4096);

    KeyValueStore store(dir_);
    EXPECT_TRUE(store.is_persistent()) << store.last_error();
    EXPECT_NE(store.last_error().find("is not a readable database"), std::string::npos)
        << store.last_error();
    expect_moved_with_wal(dir_, wal);
}

struct UnusableLocation {
    const char* name;
    // Prepares root and returns the directory to open.
    fs::path (*prepare)(const fs::path& root);
};

void PrintTo(const UnusableLocation& location, std::ostream* out) {
    *out << location.name;
}

class UnusableLocationTest : public KeyValueStoreTest,
                             public ::testing::WithParamInterface<UnusableLocation> {};

TEST_P(UnusableLocationTest, RunsInMemoryWithAnError) {
    const fs::path dir = GetParam().prepare(root_);
    // The constructor must cope with a location it cannot use by falling back to memory: flush
    // returns false, yet values set below can be read back.
    KeyValueStore store(dir);
    EXPECT_FALSE(store.is_persistent());
    const std::string& error = store.last_error();
    EXPECT_EQ(error.rfind("save store: ", 0), 0u) << error;
    EXPECT_NE(error.find(dir.string()), std::string::npos) << error;
    EXPECT_NE(error.find("progress will not be saved"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);

    store.set_int("Level", 4);
    store.set_string("Name", "loader");
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.get_int("Level"), 4);
    EXPECT_EQ(store.get_string("Name"), "loader");
}

INSTANTIATE_TEST_SUITE_P(Locations, UnusableLocationTest,
                         ::testing::Values(UnusableLocation{"DirectoryUnderAFile",
                                                            [](const fs::path& root) {
                                                                // Nothing can be created below a regular file, not
                                                                // even by root, so this case does not depend on who
                                                                // runs the tests.
                                                                write_bytes(root / "file", "x");
                                                                return root / "file" / "data";
                                                            }},
                                           UnusableLocation{"DatabaseIsADirectory",
                                                            [](const fs::path& root) {
                                                                // A directory standing where the database should be
                                                                // cannot be opened as a file by any user, root
                                                                // included.
                                                                fs::create_directories(
                                                                    root / "data" / "save.db");
                                                                return root / "data";
                                                            }}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(KeyValueStoreTest, ADatabaseFromANewerVersionIsLeftUntouched) {
    write_saved_database();
    // PRAGMA user_version is the big-endian int at byte 60 of the file.
    write_bytes(db_path(), std::string("\0\0\0\x63", 4), 60);
    const std::string before = read_bytes(db_path());

    {
        KeyValueStore store(dir_);
        EXPECT_FALSE(store.is_persistent());
        // The four bytes written above, read with the high byte first, give 0x63, which is 99, the
        // format number the message must name.
        EXPECT_NE(store.last_error().find("newer version (format 99"), std::string::npos)
            << store.last_error();
        // A pending change makes the destructor's save a real test: it must not reach the newer
        // file, whose bytes are compared below.
        store.set_int("Level", 1);
    }
    EXPECT_EQ(read_bytes(db_path()), before);
    EXPECT_TRUE(moved_databases(dir_).empty());
}

TEST_F(KeyValueStoreTest, ADatabaseOfAnotherProgramIsMovedAside) {
    write_saved_database();
    // A user_version of 0 with tables present: not a file this store created.
    write_bytes(db_path(), std::string(4, '\0'), 60);
    KeyValueStore store(dir_);
    EXPECT_TRUE(store.is_persistent()) << store.last_error();
    EXPECT_FALSE(store.has("level0"));
    // The file is a sound database, yet it is moved as a damaged one would be, so saves are never
    // mixed into tables the store did not create.
    EXPECT_EQ(moved_databases(dir_).size(), 1u);
}

TEST_F(KeyValueStoreTest, FilesOfOtherWritersAreKeptByteForByte) {
    // Written by another SQLite user in rollback-journal mode (see fuzz/make_seeds.py): the
    // store must not switch them to WAL before it knows they are its own. Found by fuzzing.
    const struct {
        const char* seed;
        // Also the expected is_persistent: once a file is moved aside, a new database takes its
        // place and saving works, while a file left in place means running in memory.
        bool moved;
    } cases[] = {{"other_program.db", true},
                 {"newer.db", false},
                 {"found-rollback-mode-unreadable-rows.db", true},
                 // Found by fuzzing: reading its schema fails ("unknown function"); it was left
                 // in place and the store ran in memory in every later session.
                 {"found-schema-with-an-unknown-function.db", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        // Starts each case with an empty folder, since files moved in an earlier round would upset
        // the count.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string original =
            read_bytes(fs::path(BW_SOURCE_DIR) / "fuzz/seeds/store" / c.seed);
        // A missing seed would read as an empty string, and the store would then be tested on an
        // empty file without anyone noticing.
        ASSERT_FALSE(original.empty());
        write_bytes(db_path(), original);
        {
            KeyValueStore store(dir_);
            EXPECT_EQ(store.is_persistent(), c.moved) << store.last_error();
        }
        const auto moved = moved_databases(dir_);
        ASSERT_EQ(moved.size(), c.moved ? 1u : 0u);
        // Compared after the store has closed, wherever the file ended up. Switching a database to
        // WAL changes bytes in its header, so even that small step would show here.
        EXPECT_EQ(read_bytes(c.moved ? moved[0] : db_path()), original);
    }
}

TEST_F(KeyValueStoreTest, AReasonQuotingTheFileStaysOneLineOfValidUtf8) {
    // Found by fuzzing: SQLite's integrity report of a damaged file has several lines.
    const std::string original = read_bytes(
        fs::path(BW_SOURCE_DIR) / "fuzz/seeds/store/found-integrity-report-of-many-lines.db");
    ASSERT_FALSE(original.empty());
    fs::create_directories(dir_);
    write_bytes(db_path(), original);
    KeyValueStore store(dir_);
    // Text from the file can end up in this message, so only its form is checked, whatever it
    // says.
    const std::string& error = store.last_error();
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(is_one_line_utf8(error)) << error;
}

// Runs body in a child process; the child's exit code is what body returns.
template <typename Body>
int run_in_child(Body body) {
    const pid_t pid = fork();
    // The body's own store is closed when it returns, and _exit then keeps the child from running
    // the rest of the parent's tests or its cleanup.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal is moved above 100, so SIGKILL, signal 9, gives 109 and cannot be confused
    // with the small codes the bodies return.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST_F(KeyValueStoreTest, AFailedFlushKeepsChangesForTheNextTry) {
    const fs::path dir = dir_;
    // The child cannot report through EXPECT, so each step returns its own number and the failed
    // assertion shows which step went wrong.
    const int code = run_in_child([dir] {
        KeyValueStore store(dir);
        store.set_int("Level", 1);
        if (!store.flush()) return 1;

        // Files may not grow past 64 KB: the next write fails as on a full disk.
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. The hard limit stays, which lets the child raise the
        // soft one again later without privileges.
        const rlimit small{64 * 1024, limit.rlim_max};
        // Exceeding the limit would normally end the process by this signal; when it is ignored,
        // the write fails with an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        store.set_int("Level", 2);
        // 1048576 characters are sixteen times the 65536 bytes a file may have, so the flush
        // cannot succeed however the data is spread over pages.
        store.set_string("Big", std::string(1 << 20, 'b'));
        if (store.flush()) return 2;
        if (store.last_error().find("cannot write") == std::string::npos) return 3;
        if (store.get_int("Level") != 2 || store.get_string("Big").size() != 1u << 20) return 4;

        setrlimit(RLIMIT_FSIZE, &limit);
        // No value is set again, so this succeeds only if the failed flush left both changes
        // marked as unsaved.
        if (!store.flush()) return 5;
        return 0;
    });
    ASSERT_EQ(code, 0);
    KeyValueStore reopened(dir_);
    EXPECT_EQ(reopened.last_error(), "");
    EXPECT_EQ(reopened.get_int("Level"), 2);
    EXPECT_EQ(reopened.get_string("Big").size(), 1u << 20);
}

TEST_F(KeyValueStoreTest, AKilledProcessLosesOnlyItsUnflushedChanges) {
    const fs::path dir = dir_;
    const int code = run_in_child([dir] {
        KeyValueStore store(dir);
        store.set_int("Saved", 1);
        store.flush();
        // Overwrites a saved value without a flush, so after the kill the disk must still say 1.
        store.set_int("Saved", 2);
        store.set_int("Unsaved", 3);
        raise(SIGKILL);
        // Not reached, but it gives the lambda the int result that run_in_child passes to _exit.
        return 0;
    });
    // A body that ended normally would have saved everything in its destructor, so the test goes
    // on only when the kill is confirmed.
    ASSERT_EQ(code, 100 + SIGKILL);
    KeyValueStore reopened(dir_);
    EXPECT_EQ(reopened.last_error(), "");
    EXPECT_EQ(reopened.get_int("Saved"), 1);
    EXPECT_FALSE(reopened.has("Unsaved"));
}

// A 3000-character string that encodes n, so a torn write shows as a mismatch with the counter.
std::string payload_for(std::int32_t n) {
    std::string unit = "<";  // appended, not concatenated: g++ 12 -O3 warns falsely on the latter
    unit += std::to_string(n);
    unit += '>';
    std::string payload;
    // For 7 the unit is three characters long and 1000 copies fill the string exactly. For 12345
    // it is seven characters, 428 copies make 2996, and four dots fill the rest.
    while (payload.size() + unit.size() <= 3000)
        payload += unit;
    payload.resize(3000, '.');
    return payload;
}

TEST_F(KeyValueStoreTest, SigkillDuringFlushesLeavesTheLastCompletedFlushWhole) {
    // The delays differ from run to run to hit different moments of a flush. The trace shows the
    // seed, with which the same delays can be produced again.
    std::random_device seed_source;
    const unsigned seed = seed_source();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay_ms(50, 200);

    std::int32_t previous = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The store the parent opened in the previous round is destroyed at the end of that round,
        // so no connection is open when the process forks.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(30);  // never outlive a parent that failed to kill us
            KeyValueStore store(dir_);
            if (!store.is_persistent()) _exit(1);
            // Continues from the counter on disk and has no end condition; only a signal stops it.
            // The three values go into one flush, so a later reader must find them all from the
            // same n.
            for (std::int32_t n = store.get_int("Counter") + 1;; ++n) {
                store.set_int("Counter", n);
                store.set_string("Payload", payload_for(n));
                store.set_int("Round", round);
                store.flush();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // A child that stopped by itself would mean that no flush was interrupted. Exit code 1
        // then says that its store could not be opened for saving.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited by itself with " << WEXITSTATUS(status);

        KeyValueStore store(dir_);
        ASSERT_TRUE(store.is_persistent()) << store.last_error();
        EXPECT_EQ(store.last_error(), "");
        const std::int32_t counter = store.get_int("Counter");
        // Equal is allowed, because the kill may come before the first flush of a round is
        // complete. A smaller number would mean that a value seen after the previous round has
        // gone.
        EXPECT_GE(counter, previous) << "a completed flush was lost";
        // A counter of 0 means that nothing has been saved yet, and then the payload must be
        // absent too. Otherwise it must be the exact string for that counter, not the one before
        // or after.
        EXPECT_EQ(store.get_string("Payload"), counter == 0 ? "" : payload_for(counter));
        previous = counter;
    }
    // Every check above would also hold if each child were killed before it saved anything, so at
    // least one completed flush is required.
    EXPECT_GT(previous, 0) << "no flush completed in any round: the test proved nothing";
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

TEST(KeyValueStoreEvents, AnalyticsEventsReachTheirTableWithTheNextFlush) {
    // The process id keeps runs at the same time apart. Ids are reused, so a folder left by an
    // earlier run is removed first.
    auto dir = std::filesystem::temp_directory_path() / ("bw_events_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        KeyValueStore store(dir);
        ASSERT_TRUE(store.is_persistent());
        store.record_event("Game Starts");
        // The same name twice on purpose: events are a log, not keys, so the second must not
        // replace the first.
        store.record_event("Game Starts");
        EXPECT_EQ(store.pending_events(), 2u);
        // Pending and stored events are counted apart: before the flush two are waiting and none
        // is in the table; afterwards none is waiting.
        EXPECT_TRUE(store.stored_events().empty());
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(store.pending_events(), 0u);
    }
    KeyValueStore reopened(dir);
    EXPECT_TRUE(reopened.last_error().empty()) << reopened.last_error();
    // Both rows must come back in a new session, which shows that they were read from the database
    // and not from memory.
    EXPECT_EQ(reopened.stored_events(), (std::vector<std::string>{"Game Starts", "Game Starts"}));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bw
