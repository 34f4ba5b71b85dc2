/*
 * Makes arbitrary bytes fit to show in a one-line message, or tests whether they already are. Both
 * public functions walk the text byte by byte and hand each byte of 0x80 or above to
 * utf8_sequence, whose answer is the number of bytes to keep together, or 0 for a bad sequence.
 */
#include "platform/core/printable.h"

namespace bw {
namespace {

/// Length of the well-formed UTF-8 sequence that starts `text` (a code point of U+00A0 or
/// above: no C1 controls, no overlong forms, no surrogates, nothing past U+10FFFF), or 0.
std::size_t utf8_sequence(std::string_view text) {
    // `text` must not be empty, as the lead byte is read before any size check.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    // 0xc0 and 0xc1 are left out because they could only start overlong forms.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0u) != 0x80u) return 0;
        // Each continuation byte adds six bits: for "ü", c3 bc, 0x03 becomes 0xc0 and then 0xfc.
        code = (code << 6) | (byte(i) & 0x3fu);
    }
    // Indexed by length. The 0xa0 for two bytes shuts out the C1 controls: c2 85 decodes to 0x85
    // and is refused.
    static constexpr char32_t kSmallest[] = {0, 0, 0xa0, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10ffff) return 0;
    if (code >= 0xd800 && code <= 0xdfff) return 0;
    return length;
}

}  // namespace

std::string printable(std::string_view text, std::size_t max_bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    const bool cut = text.size() > max_bytes;
    // Cutting before the scan makes a split sequence fail the length check, so "ü" with a limit of
    // 1 becomes "\xc3...".
    if (cut) text = text.substr(0, max_bytes);
    std::string out;
    out.reserve(text.size() + 3);
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u >= 0x80) {
            if (const std::size_t n = utf8_sequence(text.substr(i)); n > 0) {
                out.append(text.substr(i, n));
                i += n;
                continue;
            }
            // Only this one byte is escaped; the scan resumes at the next, which may start a good
            // sequence.
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else if (u < 0x20 || u == 0x7f) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += c;
        }
        ++i;
    }
    if (cut) out += "...";
    return out;
}

bool is_one_line_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u >= 0x80) {
            const std::size_t n = utf8_sequence(text.substr(i));
            if (n == 0) return false;
            i += n;
            continue;
        }
        if (u < 0x20 || u == 0x7f) return false;
        ++i;
    }
    return true;
}

}  // namespace bw
