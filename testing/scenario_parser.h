// Parser of scenario scripts: text to the commands of testing/scenario.h.
//
// Parsing never stops at the first bad line: every malformed line gives one error, and the
// good lines around it are still parsed, so one run reports every mistake of a script.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testing/scenario.h"

namespace bw::scenario {

/// A malformed line.
struct ParseError {
    int line = 0;  ///< 1-based
    std::string
        message;  ///< one line: `scn/foo.scn:12: expect position: expected X Y Z, found "a"`
};

struct ParseResult {
    std::vector<Command> commands;   ///< the good lines, in order
    std::vector<ParseError> errors;  ///< the bad lines, in order
    bool ok() const { return errors.empty(); }
};

/// Parses a whole script; file_name only prefixes the error messages.
ParseResult parse_scenario(std::string_view text, std::string_view file_name);

}  // namespace bw::scenario
