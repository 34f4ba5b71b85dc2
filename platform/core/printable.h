// Text from files and the command line, made safe to quote in a one-line message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

/// `text` with line breaks and tabs written as \n, \r and \t, and other control bytes and
/// every byte of 0x80 and above as \xNN, so that a message quoting it stays one line of
/// plain ASCII whatever bytes a bad file holds. Longer than `max_bytes` input bytes, it is
/// cut there and "..." added.
std::string printable(std::string_view text, std::size_t max_bytes = std::string_view::npos);

}  // namespace bw
