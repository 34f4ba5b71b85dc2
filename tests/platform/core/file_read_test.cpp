/*
 * Tests that file reading honours a byte limit and reports failures in one line, and that text
 * quoted in messages is escaped to valid single-line UTF-8. The read tests share a fixture that
 * makes a private temporary folder and removes it afterwards; they cover regular files, folders,
 * endless devices, pipes and an oversized scene file. The remaining tests need no folder: they
 * check the escaping directly, then through JSON and value errors, and finally the wording of
 * sizes.
 */
#include "platform/core/file_read.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/printable.h"
#include "platform/core/scene_builder.h"
#include "platform/core/value.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

class FileReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and
        // afterwards pattern holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "bw_read_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path write(const std::string& name, const std::string& bytes) {
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the path is returned. Binary mode keeps them unaltered.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }
    fs::path dir_;
};

TEST_F(FileReadTest, ReadsAFileUpToItsLimitWhole) {
    // The explicit length of 3 keeps the embedded zero byte, which a plain literal would cut at.
    // With 997 more the content is 1000 bytes, so the case with limit 1000 shows that a file of
    // exactly the limit is accepted.
    const std::string bytes = std::string("a\0b", 3) + std::string(997, 'x');
    const struct {
        std::string content;
        std::size_t limit;
    } cases[] = {{"", 10}, {bytes, 1000}, {bytes, 4096}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const fs::path file = write("f", c.content);
        std::string out, error;
        ASSERT_TRUE(read_file(file, c.limit, out, error)) << error;
        EXPECT_EQ(out, c.content);
        // The byte vector overload must return the same content as the string one.
        std::vector<std::uint8_t> raw;
        ASSERT_TRUE(read_file(file, c.limit, raw, error)) << error;
        EXPECT_EQ(std::string(raw.begin(), raw.end()), c.content);
    }
}

TEST_F(FileReadTest, RefusesWhatIsNoFileOrTooLargeWithOneLineNamingIt) {
    // One byte over the limit of 1000 used below, the smallest size that must be refused.
    write("big", std::string(1001, 'x'));
    fs::create_directory(dir_ / "folder");
    const struct {
        fs::path path;
        std::size_t limit;
        std::string reason;
    } cases[] = {
        {dir_ / "missing.json", 100, "no such file"},
        {dir_ / "folder", 100, "is a folder, not a file"},
        {dir_ / "big", 1000, "is larger than 1000 bytes (the limit)"},
        // An endless stream stops one byte past the limit.
        {"/dev/zero", 1u << 20, "is larger than 1 MB (the limit)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        // Starts non-empty to show that a failed read clears the output instead of leaving old
        // content behind.
        std::string out = "old", error;
        EXPECT_FALSE(read_file(c.path, c.limit, out, error));
        EXPECT_EQ(error, c.path.string() + ": " + c.reason);
        EXPECT_TRUE(out.empty());
    }
}

TEST_F(FileReadTest, AStreamThatFitsIsReadWhole) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string bytes(70000, 'p');  // more than one read of a pipe
    // The writer has to run alongside the reader: a pipe buffer commonly holds 64 KB, so writing
    // 70000 bytes before reading would block forever.
    const pid_t writer = fork();
    if (writer == 0) {
        close(fds[0]);
        for (std::size_t at = 0; at < bytes.size();) {
            // A write to a pipe may take only part of the data, so the loop continues from where
            // the last one stopped.
            const ssize_t n = ::write(fds[1], bytes.data() + at, bytes.size() - at);
            if (n <= 0) _exit(1);
            at += static_cast<std::size_t>(n);
        }
        // _exit skips the exit handlers and buffered output copied from the parent, which would
        // otherwise run or print twice.
        _exit(0);
    }
    // The reader sees the end of the stream only once every copy of the write end is closed,
    // including this one.
    close(fds[1]);
    std::string out, error;
    EXPECT_TRUE(read_file("/dev/fd/" + std::to_string(fds[0]), 1u << 20, out, error)) << error;
    // Closed before waiting, so that if the read gave up early the writer's next write fails and
    // it ends, instead of blocking while the parent waits for it.
    close(fds[0]);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(out, bytes);
}

TEST_F(FileReadTest, ASceneFileOverTheLimitIsAnErrorNotAnAllocation) {
    const fs::path file = dir_ / "huge.json";
    {
        std::ofstream out(file, std::ios::binary);
        out << "{\"objects\": [";
        // Seeking past the end leaves a gap that reads as zeros, so the file gets its size without
        // 16 MB being written. The closing block then flushes it before the read.
        out.seekp(static_cast<std::streamoff>(file_limits::kSceneFile) + 10);
        out << "]}";
    }
    std::string error;
    EXPECT_EQ(read_json_file(file.string(), error), nullptr);
    EXPECT_EQ(error, file.string() + ": is larger than 16 MB (the limit)");
}

TEST(Printable, MessagesQuoteFileBytesAsOneLineOfValidUtf8) {
    // max counts bytes of the input, not of the escaped result: "abcdef" with 3 gives "abc...".
    // Some literals are split in two because a hex escape would swallow a following letter such as
    // c as another digit.
    const struct {
        std::string text;
        std::size_t max;
        std::string shown;
    } cases[] = {
        {"plain text", 100, "plain text"},
        {"tab\tstop", 100, "tab\\tstop"},
        {"a\nb\rc\td", 100, "a\\nb\\rc\\td"},
        {std::string("nul\0bell\x07", 9), 100, "nul\\x00bell\\x07"},
        {"\x7f", 100, "\\x7f"},
        // Well-formed UTF-8 stays as written; stray bytes around it are escaped.
        {"Br\xc3\xbc"
         "cke \xff\xfe",
         100,
         "Br\xc3\xbc"
         "cke \\xff\\xfe"},
        {"\xe6\xa9\x8b \xf0\x9f\x9a\xa7", 100, "\xe6\xa9\x8b \xf0\x9f\x9a\xa7"},
        // Not well-formed: a lone continuation byte, an overlong '/', a surrogate, a code
        // point past U+10FFFF, a sequence missing its last byte, and a C1 control (U+0085).
        {"\x80", 100, "\\x80"},
        {"\xc0\xaf", 100, "\\xc0\\xaf"},
        {"\xed\xa0\x80", 100, "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", 100, "\\xf4\\x90\\x80\\x80"},
        {"\xe6\xa9x", 100, "\\xe6\\xa9x"},
        {"\xc2\x85", 100, "\\xc2\\x85"},
        {"abcdef", 3, "abc..."},
        // A cut in the middle of a sequence escapes what is left of it.
        {"\xe6\xa9\x8b", 2, "\\xe6\\xa9..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printable(c.text, c.max), c.shown) << c.shown;
        EXPECT_TRUE(is_one_line_utf8(printable(c.text, c.max))) << c.shown;
        if (c.text.size() <= c.max) {  // uncut: shown as written exactly when it is one line
            EXPECT_EQ(is_one_line_utf8(c.text), c.text == c.shown) << c.shown;
        }
    }
}

TEST(Printable, JsonAndSceneErrorsEscapeHighBytes) {
    JsonResult r = parse_json("[1, \xff]");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error.find("unexpected character '\\xff'"), std::string::npos) << r.error;
    EXPECT_EQ(Value("caf\xc3\xa9\xff").describe(), "\"caf\xc3\xa9\\xff\"");
    // A string cut at 40 bytes inside a sequence.
    const std::string cut = std::string(39, 'a') + "\xc3\xa9";
    EXPECT_EQ(Value(cut).describe(), "\"" + std::string(39, 'a') + "\\xc3...\"");
}

// Units step by 1024, so 1000 stays in bytes while 2048 becomes 2 KB.
TEST(FileSizes, DescribeSizesInTheirLargestWholeUnit) {
    EXPECT_EQ(describe_size(1), "1 byte");
    EXPECT_EQ(describe_size(1000), "1000 bytes");
    EXPECT_EQ(describe_size(2048), "2 KB");
    EXPECT_EQ(describe_size(16u << 20), "16 MB");
}

}  // namespace
}  // namespace bw
