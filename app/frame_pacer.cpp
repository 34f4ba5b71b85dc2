#include "app/frame_pacer.h"

#include <thread>

namespace bw {

FramePacer::FramePacer(double fps) {
    if (fps > 0)
        period_ =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
}

FramePacer::Clock::time_point FramePacer::next(Clock::time_point now) {
    if (!active()) return now;
    if (!started_) {
        started_ = true;
        deadline_ = now;
    }
    deadline_ += period_;
    // Late by more than a frame (a stall, a slow machine): start the grid again from now.
    if (deadline_ + period_ < now) deadline_ = now;
    return deadline_;
}

void FramePacer::wait() {
    if (!active()) return;
    Clock::time_point now = Clock::now();
    Clock::time_point at = next(now);
    if (at > now) std::this_thread::sleep_until(at);
}

}  // namespace bw
