// Debug lines: diagnostic segments drawn by the renderer in debug view (kept but not
// drawn headless). Each line lasts until the next frame begins, or for its duration.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace bw {

struct DebugLine {
    Vec3 from, to;
    Color color;
    float seconds_left = 0;  // 0: this frame only
};

class DebugDraw {
public:
    void line(Vec3 from, Vec3 to, Color color, float seconds = 0) {
        lines_.push_back({from, to, color, seconds});
    }
    /// A ray of `length` from `origin` along `direction` (need not be unit length).
    void ray(Vec3 origin, Vec3 direction, float length, Color color, float seconds = 0) {
        line(origin, origin + normalize(direction) * length, color, seconds);
    }
    const std::vector<DebugLine>& lines() const { return lines_; }
    /// Drops the lines whose time is over (start of a frame).
    void begin_frame(float dt);

private:
    std::vector<DebugLine> lines_;
};

}  // namespace bw
