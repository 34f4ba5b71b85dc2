/*
 * Checks how failures come out of the program, by exact stderr text and exit code. run_guarded is
 * called inside the test with bodies that return or throw, while bad script paths go to the real
 * game binary in a child process.
 */
#include "app/guarded.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>

#include "tests/support/run_program.h"

namespace bw {
namespace {

TEST(Guarded, AnEscapingExceptionIsOneLineAndANonZeroExit) {
    struct Case {
        const char* name;
        std::function<int()> body;
        int code;
        // The whole of stderr, not a fragment. In the third case the newline and the byte 0xff
        // must come out as the visible characters \n and \xff, which keeps the report on one line.
        std::string err;
    } cases[] = {
        {"normal end", [] { return 7; }, 7, ""},
        {"out of memory", []() -> int { throw std::bad_alloc(); }, kInternalErrorExit,
         "bridgeworks: stopped: out of memory\n"},
        {"error text from a file", []() -> int { throw std::runtime_error("bad\nline \xff"); },
         kInternalErrorExit, "bridgeworks: stopped by an internal error: bad\\nline \\xff\n"},
        {"not a std::exception", []() -> int { throw 42; }, kInternalErrorExit,
         "bridgeworks: stopped by an internal error\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run_guarded(c.body), c.code);
        // Also ends the capture; googletest allows one at a time, so each pass must finish its
        // own.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err);
    }
}

TEST(Guarded, TheStackUnwindsBeforeTheReport) {
    bool cleaned_up = false;
    struct Cleanup {
        bool& flag;
        ~Cleanup() { flag = true; }
    };
    ::testing::internal::CaptureStderr();
    // The body never returns normally, so only unwinding can run the destructor and set the flag.
    run_guarded([&]() -> int {
        Cleanup c{cleaned_up};
        throw std::runtime_error("x");
    });
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(cleaned_up);
}

TEST(CommandLineInputs, AScriptThatIsNoFileOrTooLargeIsRefusedInOneLine) {
    const std::filesystem::path folder = ::testing::TempDir();
    // /dev/zero never ends, so its limit has to hold on bytes read, not on a file size.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--script", "/dev/zero"},
         "bridgeworks: scenario /dev/zero: is larger than 16 MB (the limit)\n"},
        {{"--script", folder.string()},
         "bridgeworks: scenario " + folder.string() + ": is a folder, not a file\n"},
        {{"--script", "/no/such.scn"}, "bridgeworks: scenario /no/such.scn: no such file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        test::ProgramRun run = test::run_program(test::game_binary(), c.args);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace bw
