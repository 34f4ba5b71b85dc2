// Text from files and the command line, made safe to quote in a one-line message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

/// `text` with line breaks and tabs written as \n, \r and \t, other control bytes (C1
/// controls too) and every byte that is not part of a well-formed UTF-8 sequence as \xNN, so
/// that a message quoting it stays one line of valid UTF-8 whatever bytes a bad file holds,
/// and a name such as "Brücke" still reads as written. Longer than `max_bytes` input bytes,
/// it is cut there (a sequence cut in two is escaped) and "..." added.
std::string printable(std::string_view text, std::size_t max_bytes = std::string_view::npos);

/// True when `text` is well-formed UTF-8 with no control characters (C0, DEL, C1): the text
/// printable() leaves as it is, and what a one-line message may hold.
bool is_one_line_utf8(std::string_view text);

}  // namespace bw
