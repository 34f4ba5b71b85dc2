/*
 * Drives a Log from outside and checks three things: what it keeps in memory, what it appends to a
 * file and what it echoes to stderr. The memory tests write far more lines than are kept, then
 * query by substring through count and contains. The file tests share a fixture that gives each
 * test its own temporary directory, and they close the log before reading the file back. Most
 * tests switch echo off first so that thousands of lines do not flood the test output.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace bw {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as written, so sizes and the "\n" searches match the bytes on disk.
// A file that cannot be opened reads as an empty string.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Log, RepeatedLinesStayBoundedAndCountedExactly) {
    Log log;
    log.set_echo(false);
    // A scene round trip writes the same few lines again and again.
    for (int round = 0; round < 20000; ++round) {
        log.info("scene loaded: MainMenu");
        log.info("ads: interstitial " + std::to_string(round % 3));
        log.warning("progress not saved: disk full");
    }
    // 60000 lines were written, yet the list of recent lines stops at its fixed size, while the
    // counts below still cover every write.
    EXPECT_EQ(log.lines().size(), Log::kRecentLines);
    EXPECT_EQ(log.lines().back(), "warning: progress not saved: disk full");
    EXPECT_EQ(log.count("scene loaded: MainMenu"), 20000);
    // The text is matched as a part of a line, so this adds up the three variants: 6667 + 6667 +
    // 6666 = 20000.
    EXPECT_EQ(log.count("ads: interstitial"), 20000);
    // Rounds 1, 4, ... 19999 give remainder 1, which is (19999 - 1) / 3 + 1 = 6667 lines.
    EXPECT_EQ(log.count("ads: interstitial 1"), 6667);
    EXPECT_TRUE(log.contains("disk full"));
    EXPECT_FALSE(log.contains("GamePlay"));
    // Only five different lines were ever written, so repeats alone must not push anything out.
    EXPECT_EQ(log.forgotten(), 0u);
    log.clear();
    EXPECT_FALSE(log.contains("MainMenu"));
    EXPECT_TRUE(log.lines().empty());
}

TEST(Log, PastItsBoundTheLinesWrittenLeastRecentlyAreForgotten) {
    Log log;
    log.set_echo(false);
    log.info("first line");
    log.info("kept line");
    // The number in front makes each filler line different, so 5000 of them come to about 5 MB
    // that cannot be folded into one counted entry.
    const std::string filler(1000, 'x');
    for (int i = 0; i < 5000; ++i) {
        log.info(std::to_string(i) + filler);
        if (i % 100 == 0) log.info("kept line");  // written again: stays
    }
    EXPECT_GT(log.forgotten(), 0u);
    EXPECT_FALSE(log.contains("first line"));
    EXPECT_TRUE(log.contains("kept line"));
    EXPECT_TRUE(log.contains("4999x"));
    // One write before the loop and 50 inside it, at 0, 100, ... 4900. The count survives only if
    // the entry was never dropped in between.
    EXPECT_EQ(log.count("kept line"), 51);
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bw_log_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and the finished name is read from the same string afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(LogFileTest, WarningsAndErrorsGoToTheFileWithTheirTime) {
    Log log;
    log.set_echo(false);
    ASSERT_TRUE(log.open_file(dir_ / "game.log"));
    log.info("an info line");
    log.warning("progress will not be saved");
    log.error("scene load: no scene \"X\"");
    log.close_file();
    const std::string text = read_text(dir_ / "game.log");
    EXPECT_EQ(text.find("an info line"), std::string::npos);
    // The leading space shows that something, the time, stands before the level; the line break
    // shows that the entry is complete.
    EXPECT_NE(text.find(" warning: progress will not be saved\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" error: scene load: no scene \"X\"\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(0, 2), "20");  // starts with the year
    // A later run appends.
    ASSERT_TRUE(log.open_file(dir_ / "game.log"));
    log.error("second run");
    log.close_file();
    const std::string after = read_text(dir_ / "game.log");
    // The first run's text must be an unchanged prefix, which rules out both truncation and
    // rewriting on reopening.
    EXPECT_EQ(after.substr(0, text.size()), text);
    EXPECT_NE(after.find("second run"), std::string::npos);
}

TEST_F(LogFileTest, TheFileIsRotatedAtItsLimitAndStaysBounded) {
    Log log;
    log.set_echo(false);
    // Small enough that 1000 warnings, each over 16 bytes even without the time, pass it several
    // times.
    constexpr std::size_t kLimit = 4096;
    ASSERT_TRUE(log.open_file(dir_ / "game.log", nullptr, kLimit));
    for (int i = 0; i < 1000; ++i)
        log.warning("line " + std::to_string(i));
    log.error(std::string(100000, 'y'));  // one runaway line is cut
    log.warning("the last line");
    log.close_file();
    const std::string current = read_text(dir_ / "game.log");
    const std::string older = read_text(dir_ / "game.log.1");
    EXPECT_LE(current.size(), kLimit);
    EXPECT_LE(older.size(), kLimit + 64);
    EXPECT_NE(current.find("the last line"), std::string::npos);
    // One older file is kept, however many rotations took place.
    EXPECT_FALSE(fs::exists(dir_ / "game.log.2"));
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsReportedAndTheLogGoesOn) {
    Log log;
    log.set_echo(false);
    std::string error;
    // The parent directory was never created, and open_file is expected to fail instead of
    // creating it.
    EXPECT_FALSE(log.open_file(dir_ / "missing" / "game.log", &error));
    EXPECT_NE(error.find("cannot write the log file"), std::string::npos) << error;
    log.warning("still kept");
    EXPECT_TRUE(log.contains("still kept"));
}

TEST(Log, ProblemsEchoPrintsWarningsAndErrorsOnly) {
    Log log;
    log.set_echo(Log::Echo::problems);
    ::testing::internal::CaptureStderr();
    log.info("quiet");
    log.warning("loud");
    log.error("louder");
    // Exact equality also fixes the order and shows that the echo, unlike the file, carries no
    // time.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "warning: loud\nerror: louder\n");
}

}  // namespace
}  // namespace bw
