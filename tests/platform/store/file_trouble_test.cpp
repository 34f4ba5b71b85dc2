// The save store against the ordinary trouble of a desktop: file permissions, read-only
// folders and mounts, full disks.
//
// The tests run as root here and in CI, and root ignores file modes. Each case that depends on
// them runs in a child process that first drops to the unprivileged user nobody (when the tests
// run as root) and reports what it found through a pipe: the store meets the same permission
// checks a player's process does. Read-only mounts and full disks are made with a private
// mount namespace and a small tmpfs in a child process; where that is not allowed the case is
// skipped (the full-disk write path is also covered by a file-size limit in kv_store_test).
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/store/kv_store.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

// Serves as both user id and group id: the child passes it to setgid and setuid, and SetUp passes
// it to chown, so the save folder's owner and the user who opens the store are the same.
constexpr uid_t kNobody = 65534;

// Binary mode and stream-buffer iterators keep every byte, newlines and zeros included, so two
// results can be compared for equality. A file that cannot be opened gives an empty string, not an
// error.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `body` in a child process; returns what it reported ("" for success). With `as_user`,
// the child first becomes nobody when it runs as root.
std::string in_child(const std::function<std::string()>& body, bool as_user = true) {
    // The pipe is made before the fork so that both processes hold it. A failed GoogleTest
    // assertion in the child would only mark the child's copy of the test state, so bodies return
    // text and the parent asserts on it.
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // A child that hangs is ended by SIGALRM. That closes its end of the pipe, the parent's
        // read loop finishes, and the report names the signal.
        alarm(60);
        std::string result;
        // The order matters: supplementary groups and the group id can be changed only while the
        // process is still root, so setuid comes last. If one of the calls fails, the body is not
        // run, since as root it would pass permission checks that a player fails.
        if (as_user && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            result = "cannot become nobody";
        if (result.empty()) result = body();
        if (!result.empty() && ::write(fds[1], result.data(), result.size()) < 0) _exit(2);
        // _exit skips atexit handlers, buffered output copied from the parent and the fixture's
        // TearDown, which would delete the folder under the parent. Stores that are locals of the
        // body are already closed, because the body has returned.
        _exit(0);
    }
    // The parent must give up its own write end first: read reports end of file only when every
    // copy of that end is closed, so the loop below would otherwise wait forever.
    close(fds[1]);
    std::string report;
    char buffer[512];
    // A report longer than 512 bytes is joined from several reads. Reading comes before waitpid
    // because a child blocked on a full pipe could not exit while the parent waited for it.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A crash before anything was reported must not look like success. A segmentation fault,
    // signal 11, turns the empty report into one that no longer equals the "" the tests expect.
    if (!WIFEXITED(status))
        report += " (child ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    return report;
}

// "" when `ok`, else the message with what the store said.
std::string check(bool ok, const std::string& what, const KeyValueStore& store) {
    return ok ? "" : what + " [last_error: " + store.last_error() + "]";
}

// Returns the failure text from the enclosing lambda, so it works only where a std::string is
// returned, and it stops at the first failure. The condition is evaluated before check reads
// last_error, so the message holds what a flush inside the condition left there.
#define CHILD_EXPECT(cond, store)                                                \
    do {                                                                         \
        if (std::string r = check((cond), #cond, (store)); !r.empty()) return r; \
    } while (0)

class FileTroubleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string; afterwards it holds the real path.
        std::string pattern = (fs::temp_directory_path() / "bw_trouble_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        dir_ = root_ / "data";
        fs::create_directory(dir_);
        // The unprivileged child owns the save folder, as a player owns theirs.
        if (geteuid() == 0) {
            // The root needs the new owner too: mkdtemp creates it with mode 0700, and nobody
            // could not pass through it to reach dir_.
            ASSERT_EQ(chown(root_.c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(chown(dir_.c_str(), kNobody, kNobody), 0);
        }
    }
    void TearDown() override {
        std::error_code ec;
        // Owner rights are added back before the removal, since a case may leave dir_ at 0555 and
        // a user other than root cannot delete files from such a folder.
        for (const auto& entry : fs::recursive_directory_iterator(root_, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    fs::path db() const { return dir_ / KeyValueStore::kFileName; }
    // SQLite forms the companion names by adding a suffix to the whole database name, so both
    // follow db().
    fs::path wal() const { return db().string() + "-wal"; }
    fs::path shm() const { return db().string() + "-shm"; }

    // A saved store, closed cleanly.
    std::string save(int level) {
        // Copied to a local so that [=] captures the path itself; naming dir_ in the lambda would
        // capture the fixture pointer. The tests below do the same.
        const fs::path dir = dir_;
        return in_child([=]() -> std::string {
            KeyValueStore store(dir);
            if (!store.is_persistent()) return "cannot save: " + store.last_error();
            store.set_int("Level", level);
            store.set_string("GameState", std::string(3000, 'r'));
            // Flushed explicitly because the destructor that runs on return could not report a
            // failure.
            if (!store.flush()) return "flush failed: " + store.last_error();
            return "";
        });
    }

    fs::path root_;
    fs::path dir_;
};

// SQLite gives the -wal and -shm files it creates the mode of the database file. A session on a
// 0444 database could therefore leave companions that block saving even after the database is
// writable again, which the sessions after the second chmod would notice.
TEST_F(FileTroubleTest, AReadOnlyDatabaseLoadsAndLeavesNoReadOnlyCompanionsBehind) {
    ASSERT_EQ(save(4), "");
    const fs::path dir = dir_, file = db();
    EXPECT_EQ(in_child([=]() -> std::string {
                  // The child may change the mode because it owns the file, having created it in
                  // save() as the same user.
                  chmod(file.c_str(), 0444);
                  std::string said;
                  {
                      KeyValueStore store(dir);
                      CHILD_EXPECT(store.get_int("Level") == 4, store);
                      store.set_int("Level", 5);
                      CHILD_EXPECT(!store.flush(), store);
                      said = store.is_read_only() ? store.last_error() : "not read-only";
                  }
                  // Writable again: every later session saves.
                  chmod(file.c_str(), 0644);
                  // Each pass is a whole session with its own open and close. The second also
                  // meets whatever the first left behind, so the final store must read 7, not 6.
                  for (int level : {6, 7}) {
                      KeyValueStore store(dir);
                      CHILD_EXPECT(store.is_persistent(), store);
                      store.set_int("Level", level);
                      CHILD_EXPECT(store.flush(), store);
                  }
                  KeyValueStore reopened(dir);
                  CHILD_EXPECT(reopened.get_int("Level") == 7, reopened);
                  if (said != "save store: " + file.string() +
                                  ": the file is read-only; the saved progress is loaded, but "
                                  "progress will not be saved")
                      return "said: " + said;
                  return "";
              }),
              "");
}

// The three levels mark where a value lives: 1 in the main file after a clean close, 2 in the WAL
// only, 3 saved after the store restored write permission. Reading 2 shows that the WAL was used
// and not thrown away.
TEST_F(FileTroubleTest, ReadOnlyCompanionsLeftBehindAreMadeWritableAndKeepTheirSaves) {
    const fs::path dir = dir_, file = db(), w = wal(), s = shm();
    // A session killed after a flush leaves that flush in the WAL only; an older session on a
    // read-only database left both companions read-only.
    EXPECT_EQ(in_child([=]() -> std::string {
                  {
                      KeyValueStore store(dir);
                      store.set_int("Level", 1);
                      store.flush();
                  }
                  // This fork happens inside the child that already became nobody, so the killed
                  // process leaves files owned by the user who opens them next. Only an owner or
                  // root can make a file writable again.
                  const pid_t pid = fork();
                  if (pid == 0) {
                      KeyValueStore store(dir);
                      store.set_int("Level", 2);
                      store.flush();
                      // SIGKILL cannot be caught, so no destructor runs and SQLite does not copy
                      // the WAL into the main file and delete it, as it does when the last
                      // connection closes.
                      raise(SIGKILL);
                  }
                  waitpid(pid, nullptr, 0);
                  // Without the companions the rest would pass without meeting the case at all.
                  if (!fs::exists(w) || !fs::exists(s)) return "no companions left";
                  chmod(w.c_str(), 0444);
                  chmod(s.c_str(), 0444);
                  std::string note;
                  {
                      KeyValueStore store(dir);
                      CHILD_EXPECT(store.get_int("Level") == 2, store);  // the WAL's flush
                      store.set_int("Level", 3);
                      CHILD_EXPECT(store.flush(), store);
                      // A repair that worked is a note, not an error, which is why last_error must
                      // be empty in the next session.
                      note = store.last_note();
                  }
                  KeyValueStore reopened(dir);
                  CHILD_EXPECT(reopened.get_int("Level") == 3, reopened);
                  CHILD_EXPECT(reopened.last_error().empty(), reopened);
                  if (note.find("save store: made " + w.string() + " writable again") ==
                      std::string::npos)
                      return "noted: " + note;
                  return "";
              }),
              "");
}

TEST_F(FileTroubleTest, AnUnreadableDatabaseIsLeftAloneNotTakenForADamagedOne) {
    ASSERT_EQ(save(9), "");
    const std::string before = read_bytes(db());
    const fs::path dir = dir_, file = db();
    EXPECT_EQ(in_child([=]() -> std::string {
                  chmod(file.c_str(), 0000);
                  {
                      KeyValueStore store(dir);
                      // Neither persistent nor read-only: unlike the 0444 case nothing could be
                      // loaded, so the store holds values in memory only.
                      CHILD_EXPECT(!store.is_persistent() && !store.is_read_only(), store);
                      CHILD_EXPECT(store.last_error() == "save store: " + file.string() +
                                                             " cannot be read (Permission denied); "
                                                             "it is left as it is and progress "
                                                             "will not be saved",
                                   store);
                      store.set_int("Level", 0);
                      CHILD_EXPECT(!store.flush(), store);
                  }
                  chmod(file.c_str(), 0644);
                  KeyValueStore store(dir);
                  CHILD_EXPECT(store.is_persistent() && store.get_int("Level") == 9, store);
                  return "";
              }),
              "");
    // By now one session was refused and a later one opened the file without setting anything.
    // Neither of them, nor the failed flush of 0, may have changed a byte.
    EXPECT_EQ(read_bytes(db()), before);
    // A file judged damaged is moved to a name containing "corrupt", so such a name would mean the
    // permission error was mistaken for damage.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
            << entry.path();
}

TEST_F(FileTroubleTest, InAReadOnlyFolderTheSaveLoadsAndNothingIsWritten) {
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "after a crash (WAL left)" : "after a clean exit");
        // The previous round left the folder at 0555, so write permission comes back before its
        // files are removed. In the first round there is nothing to remove, and fs::remove just
        // returns false for a missing name.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        for (const auto& f : {db(), wal(), shm()})
            fs::remove(f);
        const fs::path dir = dir_;
        ASSERT_EQ(in_child([=]() -> std::string {
                      {
                          KeyValueStore store(dir);
                          store.set_int("Level", 1);
                      }
                      const pid_t pid = fork();
                      if (pid == 0) {
                          KeyValueStore store(dir);
                          store.set_int("Level", 8);
                          store.flush();
                          if (killed) raise(SIGKILL);
                          _exit(0);
                      }
                      waitpid(pid, nullptr, 0);
                      return "";
                  }),
                  "");
        std::vector<std::string> files_before;
        for (const auto& entry : fs::directory_iterator(dir_))
            files_before.push_back(entry.path().filename().string());
        // Directory order is not fixed, so both lists of names are sorted before they are
        // compared. Equal lists mean that the store neither created nor deleted a file.
        std::sort(files_before.begin(), files_before.end());
        EXPECT_EQ(in_child([=]() -> std::string {
                      chmod(dir.c_str(), 0555);
                      KeyValueStore store(dir);
                      // In the killed round the main file still holds 1 and only the WAL holds 8,
                      // so the store has to read the WAL although it cannot create or delete a
                      // file here.
                      CHILD_EXPECT(store.is_read_only() && store.get_int("Level") == 8, store);
                      CHILD_EXPECT(store.last_error().find("the folder cannot be written") !=
                                       std::string::npos,
                                   store);
                      store.set_int("Level", 9);
                      CHILD_EXPECT(!store.flush(), store);
                      return "";
                  }),
                  "");
        std::vector<std::string> files_after;
        for (const auto& entry : fs::directory_iterator(dir_))
            files_after.push_back(entry.path().filename().string());
        std::sort(files_after.begin(), files_after.end());
        EXPECT_EQ(files_after, files_before);
    }
}

// The folder is empty, as SetUp made it: there is nothing to load and no right to create anything,
// so is_read_only, which goes with loaded progress, must be false.
TEST_F(FileTroubleTest, ADatabaseMissingInAReadOnlyFolderRunsInMemory) {
    const fs::path dir = dir_;
    EXPECT_EQ(
        in_child([=]() -> std::string {
            chmod(dir.c_str(), 0555);
            KeyValueStore store(dir);
            CHILD_EXPECT(!store.is_persistent() && !store.is_read_only(), store);
            CHILD_EXPECT(store.last_error().find("cannot create") != std::string::npos, store);
            CHILD_EXPECT(store.last_error().find("progress will not be saved") != std::string::npos,
                         store);
            return "";
        }),
        "");
}

// Runs body as root in a private mount namespace, with `mount_point` made by `mount`.
// Returns "skip" when mounting is not allowed here.
std::string with_mount(const std::function<bool()>& mount_fs,
                       const std::function<std::string()>& body) {
    // The last argument keeps the child's privileges, because unshare and mount need them.
    return in_child(
        [&]() -> std::string {
            // The steps depend on their order. The new namespace may still share mount events with
            // the old one, so everything is made private before mount_fs runs; otherwise the test
            // mount could appear outside. The mounts vanish with the child, so nothing is
            // unmounted.
            if (unshare(CLONE_NEWNS) != 0 ||
                ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !mount_fs())
                return "skip";
            return body();
        },
        false);
}

TEST_F(FileTroubleTest, OnAReadOnlyMountTheSaveLoadsAndNothingIsWritten) {
    ASSERT_EQ(save(6), "");
    const fs::path dir = dir_;
    const std::string report = with_mount(
        [&] {
            // Making a bind mount ignores the read-only flag, hence two calls: bind the folder
            // onto itself, then remount that bind read-only. File modes would not stop this child,
            // which keeps root's rights, but a read-only mount does.
            return ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                   ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                           nullptr) == 0;
        },
        [&]() -> std::string {
            KeyValueStore store(dir);
            CHILD_EXPECT(store.is_read_only() && store.get_int("Level") == 6, store);
            CHILD_EXPECT(store.last_error().find("Read-only file system") != std::string::npos,
                         store);
            return "";
        });
    // The skip has to happen here in the parent, since GTEST_SKIP in the child would not reach the
    // test runner.
    if (report == "skip") GTEST_SKIP() << "mounting is not allowed here";
    EXPECT_EQ(report, "");
}

// Fills the file system holding `dir` until no byte more fits.
void fill_disk(const fs::path& dir) {
    const int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'f');
    // A write that fits only in part returns the smaller count and the loop goes on until a write
    // fails. Single bytes then use up what is left.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

TEST_F(FileTroubleTest, OnAFullDiskTheLastGoodSaveLoadsAndSurvivesFailedSaves) {
    const fs::path dir = dir_;
    const std::string report = with_mount(
        [&] { return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m") == 0; },
        [&]() -> std::string {
            {
                KeyValueStore store(dir);
                store.set_int("Level", 3);
                store.set_string("GameState", std::string(3000, 'a'));
                CHILD_EXPECT(store.flush(), store);
                // Filled after the first flush, so a good save is already on the disk, and with
                // the store still open, so the failed save and its retry belong to one session.
                fill_disk(dir);
                // A save that does not fit fails, keeps the change for later and leaves the
                // last good save whole.
                store.set_int("Level", 4);
                // At 4096 bytes a page this value needs about 49 pages, far more than the small
                // first save left room for in the existing files.
                store.set_string("GameState", std::string(200000, 'b'));
                CHILD_EXPECT(!store.flush(), store);
                CHILD_EXPECT(store.last_error().find("full") != std::string::npos, store);
                CHILD_EXPECT(store.get_int("Level") == 4, store);
                {
                    // Another start while the disk is full loads the last good save.
                    KeyValueStore next(dir);
                    // The first store holds 4 in memory while this one reads 3 from disk, so
                    // nothing of the failed flush is visible to others.
                    CHILD_EXPECT(next.get_int("Level") == 3, next);
                    CHILD_EXPECT(next.get_string("GameState") == std::string(3000, 'a'), next);
                }
                fs::remove(dir / "filler");
                // Nothing is set again before this call: it succeeds only if the failed flush kept
                // its changes pending.
                CHILD_EXPECT(store.flush(), store);
            }
            KeyValueStore reopened(dir);
            CHILD_EXPECT(reopened.get_int("Level") == 4, reopened);
            CHILD_EXPECT(reopened.get_string("GameState").size() == 200000, reopened);
            return "";
        });
    if (report == "skip") GTEST_SKIP() << "mounting is not allowed here";
    EXPECT_EQ(report, "");
}

TEST_F(FileTroubleTest, AStartOnAFullDiskLoadsTheSaveAndSaysSavingIsOff) {
    const fs::path dir = dir_;
    const std::string report =
        with_mount([&] { return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m") == 0; },
                   [&]() -> std::string {
                       {
                           KeyValueStore store(dir);
                           store.set_int("Level", 5);
                           CHILD_EXPECT(store.flush(), store);
                       }
                       // The first session has closed and its companions are gone, so this start
                       // has to manage without room to create them anew.
                       fill_disk(dir);
                       KeyValueStore store(dir);
                       CHILD_EXPECT(store.get_int("Level") == 5, store);
                       // Either the database still opens (and a save that does not fit fails), or
                       // it is read only: either way the saved progress is there and a failure is
                       // said.
                       if (store.is_persistent()) {
                           store.set_string("GameState", std::string(100000, 'c'));
                           CHILD_EXPECT(!store.flush(), store);
                       } else {
                           CHILD_EXPECT(store.is_read_only(), store);
                           CHILD_EXPECT(store.last_error().find("progress will not be saved") !=
                                            std::string::npos,
                                        store);
                       }
                       return "";
                   });
    if (report == "skip") GTEST_SKIP() << "mounting is not allowed here";
    EXPECT_EQ(report, "");
}

TEST_F(FileTroubleTest, TheWalStaysSmallOverManySaves) {
    KeyValueStore store(dir_);
    ASSERT_TRUE(store.is_persistent()) << store.last_error();
    std::uintmax_t largest = 0;
    // The 600 flushes carry at least 1.8 MB of text, so a WAL that only grew would pass the 256 KB
    // limit many times over. The letter changes with i, which makes each flush write a new value.
    for (int i = 0; i < 600; ++i) {
        store.set_int("Level", i);
        store.set_string("GameState", std::string(3000, static_cast<char>('a' + i % 26)));
        ASSERT_TRUE(store.flush()) << store.last_error();
        std::error_code ec;
        // The peak counts, not the final size. If the WAL is missing, file_size returns the
        // largest possible number, so the check below fails instead of passing by accident.
        largest = std::max(largest, fs::file_size(wal(), ec));
    }
    // A few flushes' worth of pages, never SQLite's default of 1000 pages (4 MB).
    EXPECT_LT(largest, 256u * 1024) << largest;
}

}  // namespace
}  // namespace bw
