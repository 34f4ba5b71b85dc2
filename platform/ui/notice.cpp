/*
 * Holds at most one line of on-screen text together with a countdown. show() cleans the text and
 * starts the countdown, end_frame() runs it down, and opacity() works out the fade from what is
 * left. The text and the time are emptied together, so no text means a remaining time of 0.
 */
#include "platform/ui/notice.h"

#include <algorithm>

namespace bw {

namespace {

constexpr float kFadeSeconds = 0.25f;

/// One plain line: control characters become spaces, runs of spaces one, ends trimmed.
std::string one_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        bool space = u < 0x20 || u == 0x7f || c == ' ';
        if (space) {
            if (!out.empty() && out.back() != ' ') out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    if (out.size() > Notice::kMaxLength) {
        // 157 bytes and three dots make 160. out[cut] is the first byte to go, so a continuation
        // byte there means the cut would split a character.
        std::size_t cut = Notice::kMaxLength - 3;
        // Back up to the start of a UTF-8 character.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.resize(cut);
        out += "...";
    }
    return out;
}

}  // namespace

Notice& Notice::of(Engine& engine) {
    if (Notice* n = engine.find<Notice>()) return *n;
    return engine.add(std::make_unique<Notice>());
}

void Notice::show(std::string_view text, float seconds) {
    text_ = one_line(text);
    // Written as !(seconds > 0) so that NaN also ends up as 0.
    remaining_ = text_.empty() || !(seconds > 0) ? 0.0f : seconds;
    if (remaining_ == 0) {
        text_.clear();
        return;
    }
    debug_log().info("notice: " + text_);
}

void Notice::clear() {
    text_.clear();
    remaining_ = 0;
}

float Notice::opacity() const {
    if (remaining_ <= 0) return 0;
    // With 0.1 s left this is 0.1 / 0.25 = 0.4.
    return std::min(1.0f, remaining_ / kFadeSeconds);
}

void Notice::end_frame(float real_dt) {
    if (remaining_ <= 0) return;
    remaining_ -= std::max(0.0f, real_dt);
    if (remaining_ <= 0) clear();
}

}  // namespace bw
