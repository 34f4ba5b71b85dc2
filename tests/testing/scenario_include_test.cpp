// `include FILE` in scenario scripts: the included lines stand in place of the include line,
// reports and errors say which file and line they come from, and every way an include can
// go wrong is one error of the include line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/file_read.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_system.h"
#include "testing/scenario_parser.h"
#include "testing/scenario_runner.h"

namespace bw::scenario {
namespace {

// Script files held in memory, by path as the includes resolve them.
struct Files {
    // The lookup is by exact string, so a key must be spelled as the resolved path:
    // "s/keys/drive.inc", not "s/parts/../keys/drive.inc".
    std::map<std::string, std::string> texts;
    std::vector<std::string> reads;  // every path asked for, in order

    // The returned function holds a pointer to this Files, so it must not be used after the object
    // is gone. parse() keeps to that by using it within one call.
    ScriptReader reader() {
        return [this](const std::filesystem::path& path, std::string& text, std::string& error) {
            // Recorded before the lookup, so a path that is not found is listed too.
            reads.push_back(path.string());
            auto it = texts.find(path.string());
            if (it == texts.end()) {
                error = path.string() + ": no such file";
                return false;
            }
            text = it->second;
            return true;
        };
    }

    ParseResult parse(const std::string& script) {
        // The script's text is handed over directly, so the script is not in `reads` unless a file
        // includes it, and reads[0] is the first include. Its name doubles as the path that
        // includes resolve against. at() throws if the test forgot to add the script.
        return parse_scenario(texts.at(script), script, reader());
    }
};

std::vector<std::string> messages(const ParseResult& result) {
    std::vector<std::string> out;
    for (const auto& e : result.errors)
        out.push_back(e.message);
    return out;
}

// One line per command, the place followed by the source text, so that a single comparison checks
// order, origin and content together.
std::vector<std::string> places(const ParseResult& result) {
    std::vector<std::string> out;
    for (const auto& c : result.commands)
        out.push_back(place(c) + ": " + c.source);
    return out;
}

TEST(ScenarioInclude, IncludedLinesStandInPlaceOfTheIncludeLine) {
    Files files;
    files.texts["s/top.scn"] =
        "load Boot\n"
        "include parts/play.inc   # the level\n"
        "expect scene MainMenu\n"
        "include parts/play.inc\n";
    files.texts["s/parts/play.inc"] =
        "# shared play\n"
        "click /Canvas/Play\n"
        "include ../keys/drive.inc\n"
        "expect scene GamePlay\n";
    // A byte order mark and CRLF line ends in an included file must not leak into the commands:
    // the first source text below is plain "key down w".
    files.texts["s/keys/drive.inc"] = "\xEF\xBB\xBFkey down w\r\nwait 2\r\n";

    ParseResult result = files.parse("s/top.scn");
    ASSERT_TRUE(result.ok()) << result.errors.front().message;
    // A place shows the included name as the include line spells it, "../keys/drive.inc", and not
    // the resolved path that the reader is asked for.
    const std::vector<std::string> expected = {
        "line 1: load Boot",
        "line 2 > parts/play.inc:2: click /Canvas/Play",
        "line 2 > parts/play.inc:3 > ../keys/drive.inc:1: key down w",
        "line 2 > parts/play.inc:3 > ../keys/drive.inc:2: wait 2",
        "line 2 > parts/play.inc:4: expect scene GamePlay",
        "line 3: expect scene MainMenu",
        "line 4 > parts/play.inc:2: click /Canvas/Play",
        "line 4 > parts/play.inc:3 > ../keys/drive.inc:1: key down w",
        "line 4 > parts/play.inc:3 > ../keys/drive.inc:2: wait 2",
        "line 4 > parts/play.inc:4: expect scene GamePlay",
    };
    EXPECT_EQ(places(result), expected);

    // The commands carry their own file and line and the include lines that led to them.
    const Command& key = result.commands[2];
    EXPECT_EQ(key.body, CommandBody(Key{KeyEdge::down, "w"}));
    EXPECT_EQ(key.line, 1);
    EXPECT_EQ(key.file, "../keys/drive.inc");
    const std::vector<IncludeSite> via = {{"", 2}, {"parts/play.inc", 3}};
    EXPECT_EQ(key.via, via);
    EXPECT_TRUE(result.commands[0].file.empty());
    EXPECT_TRUE(result.commands[0].via.empty());
    // Each include resolves against the folder of the file that holds it.
    EXPECT_EQ(files.reads[0], "s/parts/play.inc");
    // "../keys/drive.inc" stands in s/parts, so it leads to s/keys. Resolved against the script's
    // folder s it would have been keys/drive.inc beside s.
    EXPECT_EQ(files.reads[1], "s/keys/drive.inc");
}

TEST(ScenarioInclude, BadLinesOfAnIncludedFileNameItAndTheIncludeLine) {
    Files files;
    // Good and bad lines are mixed at each of the outer two levels, to show that an error stops
    // neither the file it is in nor the file that includes it.
    files.texts["top.scn"] = "frame 1\nframe x\ninclude a.inc\nwobble\n";
    files.texts["a.inc"] = "frame\nexpect active /A maybe\ninclude b.inc\n";
    files.texts["b.inc"] = "\n\nmove /A 1 2\n";

    ParseResult result = files.parse("top.scn");
    const std::vector<std::string> expected = {
        "top.scn:2: frame: expected N (a whole number of at least 0), found \"x\"",
        "top.scn:3 > a.inc:2: expect active: expected true or false, found \"maybe\"",
        "top.scn:3 > a.inc:3 > b.inc:3: move: expected X Y Z, found end of line",
        "top.scn:4: unknown command \"wobble\"",
    };
    EXPECT_EQ(messages(result), expected);
    // An error's line is the script's own: the include line for an included file's error.
    ASSERT_EQ(result.errors.size(), 4u);
    EXPECT_EQ(result.errors[0].line, 2);
    EXPECT_EQ(result.errors[1].line, 3);
    EXPECT_EQ(result.errors[2].line, 3);
    EXPECT_EQ(result.errors[3].line, 4);
    // The good lines still parse.
    EXPECT_EQ(result.commands.size(), 2u);
}

TEST(ScenarioInclude, EveryFailingIncludeIsOneErrorOfItsLine) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> texts;  // "top.scn" is the script
        std::string error;
    };
    // A chain one file longer than allowed: top.scn includes d1, d1 includes d2, and so on, until
    // the last permitted file asks for one more.
    std::map<std::string, std::string> deep = {{"top.scn", "include d1.inc\n"}};
    for (std::size_t i = 1; i <= kMaxIncludeDepth; ++i)
        deep["d" + std::to_string(i) + ".inc"] = "include d" + std::to_string(i + 1) + ".inc\n";
    // The file past the limit exists and is valid, so the error can come from the depth alone and
    // not from a failed read.
    deep["d" + std::to_string(kMaxIncludeDepth + 1) + ".inc"] = "frame\n";
    // The place expected for the too deep case, "top.scn:1 > d1.inc:1 > d2.inc:1" and so on. It
    // ends at the last file that was still read, because the error belongs to the include line
    // there.
    std::string deep_chain = "top.scn:1";
    for (std::size_t i = 1; i <= kMaxIncludeDepth; ++i)
        deep_chain += " > d" + std::to_string(i) + ".inc:1";

    // In the line break row the reader's error holds a real newline, as it repeats the decoded
    // path. The expected text has a backslash and an n, so the parser must escape what the reader
    // returns. The cycle rows spell the repeated file differently, "./a.inc" for "a.inc", so a
    // cycle is found by the resolved path while the message quotes the name as written.
    const Case cases[] = {
        {"missing file",
         {{"top.scn", "frame\ninclude nope.inc\n"}},
         "top.scn:2: include: nope.inc: no such file"},
        {"a line break in the name",
         {{"top.scn", "include \"a\\nb.inc\"\n"}},
         "top.scn:1: include: a\\nb.inc: no such file"},
        {"includes itself",
         {{"top.scn", "include top.scn\n"}},
         "top.scn:1: include: \"top.scn\" is already being read here (an include cycle)"},
        {"a cycle of two",
         {{"top.scn", "frame\ninclude a.inc\n"},
          {"a.inc", "include b.inc\n"},
          {"b.inc", "frame\ninclude ./a.inc\n"}},
         "top.scn:2 > a.inc:1 > b.inc:2: include: \"./a.inc\" is already being read here (an "
         "include cycle)"},
        {"back to the script",
         {{"top.scn", "include sub/a.inc\n"}, {"sub/a.inc", "include ../top.scn\n"}},
         "top.scn:1 > sub/a.inc:1: include: \"../top.scn\" is already being read here (an include "
         "cycle)"},
        {"too deep", deep,
         deep_chain + ": include: more than " + std::to_string(kMaxIncludeDepth) +
             " files included one in another at \"d" + std::to_string(kMaxIncludeDepth + 1) +
             ".inc\""},
    };
    for (const Case& c : cases) {
        Files files;
        files.texts = c.texts;
        ParseResult result = files.parse("top.scn");
        // Exactly one error also means that a refused include is not followed any further; a cycle
        // that went on would add more errors.
        ASSERT_EQ(result.errors.size(), 1u) << c.name;
        EXPECT_EQ(result.errors.front().message, c.error) << c.name;
        EXPECT_EQ(result.errors.front().message.find('\n'), std::string::npos) << c.name;
    }
}

TEST(ScenarioInclude, TheSameFileMayBeIncludedOftenButNotOneInAnother) {
    // A file included twice side by side is no cycle, and nesting up to the limit reads.
    Files files;
    files.texts["top.scn"] = "include a.inc\ninclude a.inc\n";
    // Two includes of a.inc times two of b.inc give the four commands expected below.
    files.texts["a.inc"] = "include b.inc\ninclude b.inc\n";
    files.texts["b.inc"] = "frame\n";
    ParseResult result = files.parse("top.scn");
    EXPECT_TRUE(result.ok()) << result.errors.front().message;
    EXPECT_EQ(result.commands.size(), 4u);

    Files deep;
    deep.texts["top.scn"] = "include d1.inc\n";
    // The loop stops one earlier than in the too deep case, so the file numbered kMaxIncludeDepth
    // is the innermost one and holds a command instead of another include.
    for (std::size_t i = 1; i < kMaxIncludeDepth; ++i)
        deep.texts["d" + std::to_string(i) + ".inc"] =
            "include d" + std::to_string(i + 1) + ".inc\n";
    deep.texts["d" + std::to_string(kMaxIncludeDepth) + ".inc"] = "frame 7\n";
    result = deep.parse("top.scn");
    ASSERT_TRUE(result.ok()) << result.errors.front().message;
    ASSERT_EQ(result.commands.size(), 1u);
    // One site per include line passed: the one in top.scn and those in d1 up to the last file but
    // one, which makes exactly the limit.
    EXPECT_EQ(result.commands.front().via.size(), kMaxIncludeDepth);
}

TEST(ScenarioInclude, IncludesThatAddUpPastTheSizeLimitStop) {
    // Each file is small, but included again and again they would make a script far over the
    // limit of one script: the include that passes it is the error, and reading stops there.
    Files files;
    files.texts["top.scn"] = "include a.inc\n";
    std::string a;
    for (int i = 0; i < 64; ++i)
        a += "include b.inc\n";
    files.texts["a.inc"] = a;
    // Each copy is a fortieth of the limit plus 7 bytes for "frame" and the two newlines. 39
    // copies, with the few hundred bytes of a.inc and top.scn, stay below the limit; the 40th goes
    // over it.
    files.texts["b.inc"] = "frame\n" + std::string(file_limits::kScript / 40, '#') + "\n";
    ParseResult result = files.parse("top.scn");
    ASSERT_EQ(result.errors.size(), 64u - 40u + 1u);
    EXPECT_EQ(result.errors.front().message,
              "top.scn:1 > a.inc:40: include: with \"b.inc\" the script and its included files "
              "hold more than " +
                  describe_size(file_limits::kScript));
    EXPECT_EQ(result.commands.size(), 39u);
}

TEST(ScenarioInclude, ThePlainParseKeepsTheIncludeLine) {
    // Without a reader the include stays a command of its own instead of being replaced by the
    // file's lines. The name has a space, so its canonical text must keep the quotes.
    ParseResult result = parse_scenario("include \"my parts/a.inc\"\n", "t.scn");
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.commands.size(), 1u);
    EXPECT_EQ(result.commands.front().body, CommandBody(Include{"my parts/a.inc"}));
    EXPECT_EQ(to_string(result.commands.front()), "include \"my parts/a.inc\"");
}

// The files on disk: what the game's --script reads with.
class ScenarioIncludeFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Leftovers of an earlier process with the same id are removed before the files
        // are made.
        dir_ = std::filesystem::temp_directory_path() /
               ("bw-include-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        // A folder with the name of a script file, for the case where the path exists but cannot
        // be read as a file.
        std::filesystem::create_directories(dir_ / "parts" / "folder.inc");
        write("parts/play.inc", "frame 2\n");
        write("parts/huge.inc", "");
        // One byte over the limit, made by resizing, so the test need not write out the content.
        // resize_file needs an existing file, hence the empty write before it.
        std::filesystem::resize_file(dir_ / "parts/huge.inc", file_limits::kScript + 1);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // parse reads it. Binary mode leaves line ends as given. The folder must exist already, as
        // the stream does not create one.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    ParseResult parse(const std::string& text) {
        write("top.scn", text);
        // The full path of top.scn is passed as the script's name, so that includes resolve inside
        // dir_ and not in the working directory.
        return parse_scenario(text, (dir_ / "top.scn").string(), read_script_file);
    }

    std::filesystem::path dir_;
};

TEST_F(ScenarioIncludeFiles, ReadsFromTheIncludingScriptsFolder) {
    ParseResult result = parse("include parts/play.inc\n");
    ASSERT_TRUE(result.ok()) << result.errors.front().message;
    ASSERT_EQ(result.commands.size(), 1u);
    EXPECT_EQ(result.commands.front().body, CommandBody(Frame{2}));
}

TEST_F(ScenarioIncludeFiles, AFileThatCannotBeReadIsAnErrorOfTheIncludeLine) {
    const std::string top = (dir_ / "top.scn").string() + ":2: include: ";
    const std::string parts = (dir_ / "parts").string();
    struct Case {
        const char* include;
        std::string error;
    };
    const Case cases[] = {
        {"include parts/none.inc", top + parts + "/none.inc: no such file"},
        {"include parts/folder.inc", top + parts + "/folder.inc: is a folder, not a file"},
        {"include parts/huge.inc", top + parts + "/huge.inc: is larger than " +
                                       describe_size(file_limits::kScript) + " (the limit)"},
    };
    for (const Case& c : cases) {
        ParseResult result = parse(std::string("frame\n") + c.include + "\n");
        ASSERT_EQ(result.errors.size(), 1u) << c.include;
        EXPECT_EQ(result.errors.front().message, c.error);
        EXPECT_EQ(result.errors.front().line, 2);
    }
}

}  // namespace
}  // namespace bw::scenario

namespace bw::test {
namespace {

// Report lines of a run name the included file and line of each expectation.
TEST(ScenarioIncludeRun, ReportLinesNameTheIncludedFileAndLine) {
    register_physics_types();
    debug_log().set_echo(false);
    Engine engine(BW_SOURCE_DIR "/tests/assets/physics");
    std::string e;
    ASSERT_TRUE(engine.scenes().read_build_order(&e)) << e;
    engine.add(std::make_unique<Physics>(engine));

    // checks.inc has one passing expectation, one failing expectation and one action that cannot
    // be done, so its three report lines show the three words ok, FAIL and error.
    std::map<std::string, std::string> texts = {
        {"top.scn", "load Trigger\ninclude checks.inc\nexpect scene Trigger\n"},
        {"checks.inc", "# checks\nexpect scene Trigger\nexpect exists /Nothing\nclick /Nothing\n"},
    };
    scenario::ScriptReader read = [&](const std::filesystem::path& path, std::string& text,
                                      std::string& error) {
        // top.scn is named without a folder, so the include resolves to plain "checks.inc", which
        // is the key in the map.
        auto it = texts.find(path.string());
        if (it == texts.end()) {
            error = "no such file";
            return false;
        }
        text = it->second;
        return true;
    };
    scenario::ParseResult parsed = scenario::parse_scenario(texts["top.scn"], "top.scn", read);
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front().message;
    std::ostringstream out;
    ScenarioRunner runner(engine, out);
    ScenarioRunner::Summary summary = runner.run(parsed.commands);
    EXPECT_EQ(summary.passed, 2);
    // The click that finds no object counts as failed just like the failed expectation, and
    // neither keeps the script's last line from running.
    EXPECT_EQ(summary.failed, 2);
    std::istringstream lines(out.str());
    std::vector<std::string> report;
    for (std::string line; std::getline(lines, line);)
        report.push_back(line);
    // Four lines for the expectations and the click, and one for the totals. The `load` succeeded
    // and printed nothing.
    ASSERT_EQ(report.size(), 5u) << out.str();
    EXPECT_EQ(report[0], "line 2 > checks.inc:2: ok: expect scene Trigger");
    // rfind with position 0 tests for a prefix. The reason after the last colon is left open, so
    // its wording can change without breaking this test.
    EXPECT_EQ(report[1].rfind("line 2 > checks.inc:3: FAIL: expect exists /Nothing: ", 0), 0u)
        << report[1];
    EXPECT_EQ(report[2].rfind("line 2 > checks.inc:4: error: click /Nothing: ", 0), 0u)
        << report[2];
    EXPECT_EQ(report[3], "line 3: ok: expect scene Trigger");
    EXPECT_EQ(report[4], "2 passed, 2 failed");

    // An include that was never read in (the plain parse) cannot run: an error of its line.
    scenario::ParseResult plain = scenario::parse_scenario("include checks.inc\n", "top.scn");
    std::ostringstream plain_out;
    // Uses the same engine with a new runner and stream, so the first run's report does not mix
    // with this one.
    ScenarioRunner(engine, plain_out).run(plain.commands);
    EXPECT_EQ(plain_out.str().rfind("line 1: error: include checks.inc: ", 0), 0u)
        << plain_out.str();
}

}  // namespace
}  // namespace bw::test
