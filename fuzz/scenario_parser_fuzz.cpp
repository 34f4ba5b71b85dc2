// Feeds arbitrary text to the scenario parser. Beyond not crashing, it checks what the
// runner relies on: every error is one line naming the file and a line in range, and the
// canonical text of every parsed command parses back to the same command. Then the same with
// its include lines read in (from the files of fuzz/script_files.h): errors stay one line
// each and start with the script's own line, in order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/script_files.h"
#include "testing/scenario_parser.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace bw::scenario;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ParseResult result = parse_scenario(text, "fuzz.scn");

    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    int last = 0;
    for (const ParseError& error : result.errors) {
        if (error.line <= last || error.line > lines)
            fail("error line out of order", error.message);
        last = error.line;
        std::string prefix = "fuzz.scn:" + std::to_string(error.line) + ": ";
        if (error.message.rfind(prefix, 0) != 0) fail("error without its place", error.message);
        if (error.message.find('\n') != std::string::npos)
            fail("error of two lines", error.message);
    }
    auto round_trip = [](const Command& command) {
        std::string canonical = to_string(command);
        ParseResult again = parse_scenario(canonical, "canonical.scn");
        if (!again.ok())
            fail("canonical text does not parse", canonical + "\n" + again.errors[0].message);
        if (again.commands.size() != 1 || !(again.commands[0].body == command.body)) {
            fail("canonical text parses to another command", command.source + "\n" + canonical);
        }
    };
    for (const Command& command : result.commands)
        round_trip(command);

    ParseResult read_in = parse_scenario(text, "fuzz.scn", bw::fuzz::script_files(text));
    last = 0;
    for (const ParseError& error : read_in.errors) {
        if (error.line < last || error.line > lines) fail("error line out of order", error.message);
        last = error.line;
        std::string prefix = "fuzz.scn:" + std::to_string(error.line);
        if (error.message.rfind(prefix + ": ", 0) != 0 &&
            error.message.rfind(prefix + " > ", 0) != 0)
            fail("error without its place", error.message);
        if (error.message.find('\n') != std::string::npos)
            fail("error of two lines", error.message);
    }
    for (const Command& command : read_in.commands) {
        if (std::holds_alternative<Include>(command.body)) fail("include left in", command.source);
        if (place(command).find('\n') != std::string::npos)
            fail("place of two lines", command.source);
        round_trip(command);
    }
    return 0;
}
