/*
 * Ages debug lines, erasing before subtracting so that one just run out stays another frame.
 */
#include "platform/core/debug_draw.h"

#include <algorithm>

namespace bw {

void DebugDraw::begin_frame(float dt) {
    std::erase_if(lines_, [](const DebugLine& l) { return l.seconds_left <= 0; });
    for (auto& l : lines_)
        l.seconds_left -= dt;
}

}  // namespace bw
