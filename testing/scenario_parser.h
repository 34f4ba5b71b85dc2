// Parser of scenario scripts: text to the commands of testing/scenario.h.
//
// Parsing never stops at the first bad line: every malformed line gives one error, and the
// good lines around it are still parsed, so one run reports every mistake of a script.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/scenario.h"

namespace bw::scenario {

/// A malformed line.
struct ParseError {
    int line = 0;  ///< 1-based line of the script; for a line of an included file, the line
                   ///< of the script's include that leads to it
    /// One line: `scn/foo.scn:12: expect position: expected X Y Z, found "a"`; in an included
    /// file `scn/foo.scn:8 > parts/play.inc:12: ...` (its include line first).
    std::string message;
};

struct ParseResult {
    std::vector<Command> commands;   ///< the good lines, in order
    std::vector<ParseError> errors;  ///< the bad lines, in order
    bool ok() const { return errors.empty(); }
};

/// Reads a whole script file into `text`, or gives a one-line reason naming the file.
using ScriptReader =
    std::function<bool(const std::filesystem::path& path, std::string& text, std::string& error)>;

/// Files included one in another at most (the script's own includes are the first).
inline constexpr std::size_t kMaxIncludeDepth = 8;

/// Parses a whole script; file_name only prefixes the error messages. An `include` line is
/// kept as an Include command.
ParseResult parse_scenario(std::string_view text, std::string_view file_name);

/// Parses a script read from file_name with, in place of each `include FILE` line, the
/// commands of FILE (a path relative to the folder of the file that holds the line), read
/// with `read` and included in turn. A file that cannot be read, an include cycle, more
/// than kMaxIncludeDepth files one in another, or more than the script size limit in all
/// is an error of the include line.
ParseResult parse_scenario(std::string_view text, std::string_view file_name,
                           const ScriptReader& read);

/// Reads a script from disk within the script size limit (file_limits::kScript).
bool read_script_file(const std::filesystem::path& path, std::string& text, std::string& error);

}  // namespace bw::scenario
