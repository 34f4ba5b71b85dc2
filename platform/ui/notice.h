// Notice: a short line of text shown over the game for a few seconds ("Screenshot saved:
// NAME", "Finish level 2 first"). One notice at a time: a new one replaces the one shown.
//
//     Notice::of(engine).show("Screenshot saved: shot.png");
//
// The time counts in real seconds, so a notice also goes while the game is paused. The
// renderer draws it centred above the bottom of the UI's safe area, over every canvas; it
// takes no pointer. Each notice is also written to the debug log.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/engine.h"

namespace bw {

class Notice : public Subsystem {
public:
    static constexpr float kDefaultSeconds = 2.5f;
    /// Longest notice in bytes; a longer text is cut at a character boundary and ends in "...".
    static constexpr std::size_t kMaxLength = 160;

    /// The engine's notice; added on first use.
    static Notice& of(Engine& engine);

    /// Shows `text` for `seconds` of real time. Line breaks and other control characters
    /// become spaces; an empty text (or a time of 0 or less) clears the notice.
    void show(std::string_view text, float seconds = kDefaultSeconds);
    void clear();

    /// The line shown now; empty when none.
    const std::string& text() const { return text_; }
    /// Seconds it stays up; 0 when none is shown.
    float remaining() const { return remaining_; }
    /// 0..1: how much of the notice shows (it fades out in its last quarter second).
    float opacity() const;

    void end_frame(float real_dt) override;

private:
    std::string text_;
    float remaining_ = 0;
};

}  // namespace bw
