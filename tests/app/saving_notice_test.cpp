// What the player is told when saving is off or a save fails: once at the start on stderr, in
// the log file and in a plain notice on screen, and a notice for each failed save.
#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/game_setup.h"
#include "platform/store/kv_store.h"
#include "platform/store/prefs.h"
#include "platform/ui/notice.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `body` in a child process (as nobody when the tests run as root, since root ignores
// file modes); returns what it reported, "" for success.
std::string in_child(const std::function<std::string()>& body, bool as_user) {
    // The child writes its result to fds[1] and the parent reads it from fds[0].
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(60);
        std::string result;
        // The order matters: groups and group id go first, because after setuid the process no
        // longer has the right to change them. 65534 is the usual id of nobody.
        if (as_user && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            result = "cannot become nobody";
        if (result.empty()) result = body();
        if (!result.empty() && ::write(fds[1], result.data(), result.size()) < 0) _exit(2);
        // _exit leaves without running the exit handlers or flushing the stdio buffers copied from
        // the test process.
        _exit(0);
    }
    // The parent must drop its own write end, or read would never see the end of the pipe and the
    // loop below would hang.
    close(fds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    // Collects the child so that no zombie stays behind; its exit status is not looked at.
    waitpid(pid, nullptr, 0);
    return report;
}

// Gives each test its own temporary save folder and an emptied debug log. The log is shared by the
// whole process, so messages from an earlier test would otherwise add to the counts.
class SavingNotice : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the string has to be writable and root_ is taken
        // from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "bw_notice_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        data_ = root_ / "save";
        fs::create_directories(data_);
        // When the tests run as root, a child that becomes nobody still has to create files here,
        // so both folders are handed to that id.
        if (geteuid() == 0) {
            ASSERT_EQ(chown(root_.c_str(), 65534, 65534), 0);
            ASSERT_EQ(chown(data_.c_str(), 65534, 65534), 0);
        }
        debug_log().set_echo(false);
        debug_log().clear();
    }
    void TearDown() override {
        // The log file lies in the save folder, so it is closed before the folder is removed.
        debug_log().close_file();
        fs::remove_all(root_);
    }
    GameSetup setup() const {
        GameSetup s;
        s.assets_dir = BW_SOURCE_DIR "/tests/assets/progress";
        s.data_dir = data_.string();
        s.log_file = true;
        return s;
    }
    fs::path root_;
    fs::path data_;
};

TEST_F(SavingNotice, SavingOffIsSaidOnceOnScreenAndInTheLogFile) {
    // A folder at the database's path cannot be opened as a file, even by root, so this test needs
    // no child process.
    fs::create_directory(data_ / KeyValueStore::kFileName);  // save.db is a folder
    SetupResult made = make_game_engine(setup());
    ASSERT_TRUE(made.engine) << made.error;
    ASSERT_EQ(made.warnings.size(), 1u);
    EXPECT_NE(made.warnings[0].find("progress will not be saved"), std::string::npos);
    const std::string& notice = Notice::of(*made.engine).text();
    // rfind with position 0 matches at the start only, so this tests for a prefix.
    EXPECT_EQ(notice.rfind("Saving is off: progress will not be saved this time.", 0), 0u)
        << notice;
    EXPECT_NE(notice.find("bridgeworks.log"), std::string::npos) << notice;
    EXPECT_EQ(debug_log().count("save store:"), 1);
    // The engine goes first and the log is closed next, so the file is complete when it is read.
    made.engine.reset();
    debug_log().close_file();
    const std::string file = read_text(data_ / kLogFileName);
    EXPECT_NE(file.find("warning: " + made.warnings[0]), std::string::npos) << file;
}

TEST_F(SavingNotice, AReadOnlySaveIsLoadedAndTheNoticeSaysSo) {
    {
        // The block ends the store's life before an engine opens the same save.
        KeyValueStore store(data_);
        store.set_int("TermsShown", 1);
    }
    // Only a file's owner or root may change its mode. As root created the file, it is given to
    // nobody, so that the chmod in the child works.
    if (geteuid() == 0) {
        ASSERT_EQ(chown((data_ / KeyValueStore::kFileName).c_str(), 65534, 65534), 0);
    }
    const GameSetup s = setup();
    const fs::path db = data_ / KeyValueStore::kFileName;
    EXPECT_EQ(in_child(
                  [&]() -> std::string {
                      chmod(db.c_str(), 0444);
                      SetupResult made = make_game_engine(s);
                      if (!made.engine) return "no engine: " + made.error;
                      // The 1 stored above must come back although the file can no longer be
                      // written.
                      if (Prefs::of(*made.engine).get_int("TermsShown") != 1)
                          return "the save was not loaded";
                      const std::string text = Notice::of(*made.engine).text();
                      if (text.rfind("Saving is off: your saved progress is loaded", 0) != 0)
                          return "notice: " + text;
                      return "";
                  },
                  true),
              "");
}

TEST_F(SavingNotice, AFailedSaveShowsANoticeEachTime) {
    // The file size limit and the ignored signal apply to a whole process, so they are set in a
    // child and cannot leak into other tests. The limit binds root too, so the child keeps its
    // user.
    const GameSetup s = setup();
    EXPECT_EQ(in_child(
                  [&]() -> std::string {
                      SetupResult made = make_game_engine(s);
                      if (!made.engine) return "no engine: " + made.error;
                      Prefs& prefs = Prefs::of(*made.engine);
                      // Saving has to work at first, or the later notice could come from saving
                      // being off and not from the failed save.
                      if (!prefs.is_persistent()) return "not persistent: " + prefs.last_error();
                      if (!Notice::of(*made.engine).text().empty()) return "a notice at start";
                      // Files may not grow: the next save fails as on a full disk.
                      rlimit limit{};
                      getrlimit(RLIMIT_FSIZE, &limit);
                      // Only the soft limit drops, to 65536 bytes. Keeping the hard limit lets the
                      // process raise the soft one again below.
                      const rlimit small{64 * 1024, limit.rlim_max};
                      // By default this signal ends the process; when it is ignored, the write
                      // that is too large returns an error instead.
                      signal(SIGXFSZ, SIG_IGN);
                      setrlimit(RLIMIT_FSIZE, &small);
                      // 1 << 20 is 1048576 bytes, sixteen times the limit, so the value cannot
                      // fit.
                      prefs.set_string("GameState", std::string(1 << 20, 'x'));
                      if (prefs.flush()) return "the save did not fail";
                      const std::string text = Notice::of(*made.engine).text();
                      if (text.rfind("Your progress could not be saved.", 0) != 0)
                          return "notice: " + text;
                      setrlimit(RLIMIT_FSIZE, &limit);
                      // The old notice is removed so that the last check sees only what the retry
                      // shows.
                      Notice::of(*made.engine).clear();
                      // The value is not set again: with the limit lifted, a plain second flush
                      // has to succeed.
                      if (!prefs.flush()) return "the retry failed: " + prefs.last_error();
                      if (!Notice::of(*made.engine).text().empty()) return "a notice on success";
                      return "";
                  },
                  false),
              "");
}

}  // namespace
}  // namespace bw
