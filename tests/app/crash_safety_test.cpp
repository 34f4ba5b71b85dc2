// Crash safety of saved progress, end to end: the game saves its progress record in a loop
// (a scenario script on the game's own content) and is killed with SIGKILL at random
// moments. After every kill the save is checked as the next start finds it: the record is
// whole (exactly the record of one of the saves) and no acknowledged save is lost (the runner
// prints the expectation after a save only once that save has returned). Then the next round
// starts the game on the same save folder and goes on saving.
//
// The negative control runs the same check on a game that acknowledges before it saves (and
// saves only every tenth change): the check must catch it losing acknowledged saves. A second
// control hands the check a torn record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "platform/store/kv_store.h"
#include "platform/store/record_json.h"
#include "progress/game_data.h"
#include "tests/support/run_program.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCounterField = "GameDataHandler.gameData.data.levelModel[3].totalEnemies";

// A script that sets the counter to first, first + 1, ... and saves each value; with
// `ack_before_save` it acknowledges each value before saving, and saves every tenth only.
// Returns the script's text and, for each acknowledging line, the counter it acknowledges.
std::string loop_script(int first, int count, bool ack_before_save, std::map<int, int>& acks) {
    std::string text = "load MainMenu\n";
    int line = 1;
    for (int n = first; n < first + count; ++n) {
        const std::string value = std::to_string(n);
        const std::string set =
            "set /GameManager " + std::string(kCounterField) + " " + value + "\n";
        const std::string save = "call /GameManager GameDataHandler.UpdateSave\n";
        const std::string ack =
            "expect field /GameManager " + std::string(kCounterField) + " " + value + "\n";
        text += set;
        ++line;
        if (ack_before_save) {
            text += ack;
            acks[++line] = n;
            if (n % 10 == 0) {
                text += save;
                ++line;
            }
        } else {
            text += save;
            ++line;
            text += ack;
            acks[++line] = n;
        }
    }
    return text;
}

struct Round {
    int last_ack = 0;  // highest counter acknowledged before the kill (0: none)
    bool killed = false;
};

// Runs the game on `script` and kills it `delay` after its first acknowledgement (or after
// `delay` from the start when `before_acks`). Reads its report as it goes.
Round run_and_kill(const fs::path& script, const fs::path& data, const std::map<int, int>& acks,
                   std::chrono::microseconds delay, bool before_acks) {
    int out[2];
    Round round;
    if (pipe(out) != 0) return round;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 2);
        alarm(60);
        const std::string game = test::game_binary(), assets = BW_SOURCE_DIR "/assets";
        execl(game.c_str(), game.c_str(), "--script", script.c_str(), "--data-dir", data.c_str(),
              "--assets", assets.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    using Clock = std::chrono::steady_clock;
    auto deadline = before_acks ? Clock::now() + delay : Clock::time_point::max();
    std::string pending;
    bool open_pipe = true;
    while (open_pipe) {
        const auto now = Clock::now();
        if (now >= deadline) {
            kill(pid, SIGKILL);
            round.killed = true;
            break;
        }
        const int wait_ms =
            deadline == Clock::time_point::max()
                ? 1000
                : static_cast<int>(
                      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now)
                          .count()) +
                      1;
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, wait_ms) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) {
            open_pipe = false;
            continue;
        }
        pending.append(buffer, static_cast<size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            int number = 0;
            if (std::sscanf(line.c_str(), "line %d: ok:", &number) == 1) {
                const auto it = acks.find(number);
                if (it != acks.end()) round.last_ack = std::max(round.last_ack, it->second);
            }
            if (round.last_ack > 0 && deadline == Clock::time_point::max())
                deadline = Clock::now() + delay;
        }
    }
    // What is in the pipe was printed before the kill: acknowledged too.
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, static_cast<size_t>(n));
    }
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
        int number = 0;
        if (std::sscanf(pending.substr(0, end).c_str(), "line %d: ok:", &number) == 1) {
            const auto it = acks.find(number);
            if (it != acks.end()) round.last_ack = std::max(round.last_ack, it->second);
        }
        pending.erase(0, end + 1);
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!round.killed && WIFSIGNALED(status)) round.killed = true;
    return round;
}

// The check of a start after a kill: "" when the save holds a whole record of one of the saves
// and at least the counter `acknowledged`; otherwise what is wrong. `whole` is the record of a
// save with its counter, which every other save differs from only in the counter.
std::string check_start(const fs::path& data, const GameData& whole, int acknowledged,
                        int* counter = nullptr) {
    KeyValueStore store(data);
    if (!store.last_error().empty()) return "the store reports: " + store.last_error();
    if (!store.has("GameState"))
        return acknowledged > 0 ? "no record, but saves were acknowledged" : "";
    const std::string text = store.get_string("GameState");
    GameData record;
    const RecordReadResult read = from_record_json(text, record);
    if (!read.ok || !read.warning.empty()) return "not a whole record: " + text.substr(0, 80);
    if (record.data.levelModel.size() != whole.data.levelModel.size())
        return "not a whole record: " + std::to_string(record.data.levelModel.size()) + " levels";
    const int n = record.data.levelModel[3].totalEnemies;
    GameData expected = whole;
    expected.data.levelModel[3].totalEnemies = n;
    if (to_record_json(expected) != text) return "not the record of a save: " + text.substr(0, 80);
    if (n < acknowledged)
        return "an acknowledged save was lost: the record holds " + std::to_string(n) + ", " +
               std::to_string(acknowledged) + " was acknowledged";
    if (counter) *counter = n;
    return "";
}

class CrashSafety : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bw_crash_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        data_ = root_ / "save";
        // The record of a finished save run, for the whole-record check.
        std::map<int, int> acks;
        const fs::path script = write_script("clean.scn", loop_script(1, 3, false, acks));
        test::ProgramRun run = test::run_program(
            test::game_binary(), {"--script", script.string(), "--data-dir", data_.string(),
                                  "--assets", BW_SOURCE_DIR "/assets"});
        ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
        KeyValueStore store(data_);
        ASSERT_TRUE(from_record_json(store.get_string("GameState"), whole_).ok);
        ASSERT_EQ(whole_.data.levelModel.at(3).totalEnemies, 3);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path write_script(const std::string& name, const std::string& text) {
        std::ofstream(root_ / name) << text;
        return root_ / name;
    }

    // Rounds of saving and killing; returns the first failed check ("" when all held).
    std::string rounds(int count, bool ack_before_save, unsigned seed, int* killed_after_acks) {
        std::mt19937 random(seed);
        int acknowledged = 3;  // the clean run's
        int previous = 3;
        for (int r = 0; r < count; ++r) {
            std::map<int, int> acks;
            const int first = 1000 * (r + 1);
            const fs::path script = write_script(
                "round.scn",
                loop_script(first, ack_before_save ? 9000 : 3000, ack_before_save, acks));
            // Most kills land among the saves; some during the start, before any.
            const bool early = random() % 4 == 0;
            const auto delay = std::chrono::microseconds(
                early ? std::uniform_int_distribution<int>(0, 40000)(random)
                      : std::uniform_int_distribution<int>(0, 150000)(random));
            const Round round = run_and_kill(script, data_, acks, delay, early);
            if (!round.killed) return "round " + std::to_string(r) + ": the game was not killed";
            if (round.last_ack > 0 && killed_after_acks) ++*killed_after_acks;
            acknowledged = std::max(acknowledged, round.last_ack);
            int found = 0;
            const std::string problem = check_start(data_, whole_, acknowledged, &found);
            if (!problem.empty()) return "round " + std::to_string(r) + ": " + problem;
            // Saves only go forward: the record is this round's or the one before it.
            if (found < previous)
                return "round " + std::to_string(r) + ": the record went back from " +
                       std::to_string(previous) + " to " + std::to_string(found);
            previous = found;
            last_found_ = found;
        }
        return "";
    }

    fs::path root_;
    fs::path data_;
    GameData whole_;
    int last_found_ = 0;
};

TEST_F(CrashSafety, KillsAtRandomMomentsLeaveAWholeRecordAndLoseNoAcknowledgedSave) {
    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    int killed_after_acks = 0;
    EXPECT_EQ(rounds(24, false, seed, &killed_after_acks), "");
    std::printf("24 kills, %d of them among acknowledged saves; last record %d\n",
                killed_after_acks, last_found_);
    // The check proves something only when kills land among acknowledged saves.
    EXPECT_GE(killed_after_acks, 10);
}

TEST_F(CrashSafety, NegativeControlTheCheckCatchesAGameThatAcknowledgesBeforeItSaves) {
    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string problem = rounds(12, true, seed, nullptr);
    EXPECT_NE(problem.find("an acknowledged save was lost"), std::string::npos) << problem;
}

TEST_F(CrashSafety, NegativeControlTheCheckCatchesATornRecord) {
    {
        KeyValueStore store(data_);
        const std::string text = store.get_string("GameState");
        store.set_string("GameState", text.substr(0, text.size() / 2));
    }
    EXPECT_NE(check_start(data_, whole_, 3).find("not a whole record"), std::string::npos);
    {
        // A record whole in form but not one the game saved.
        KeyValueStore store(data_);
        GameData other = whole_;
        other.data.levelModel[5].locked = false;
        store.set_string("GameState", to_record_json(other));
    }
    EXPECT_NE(check_start(data_, whole_, 3).find("not the record of a save"), std::string::npos);
}

}  // namespace
}  // namespace bw
