#include "app/frame_pacer.h"

#include <thread>

namespace bw {

FramePacer::FramePacer(double fps)
    : FramePacer(
          fps, [] { return Clock::now(); },
          [](Clock::time_point at) { std::this_thread::sleep_until(at); }) {}

FramePacer::FramePacer(double fps, Now now, SleepUntil sleep_until)
    : now_(std::move(now)), sleep_until_(std::move(sleep_until)) {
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
    Clock::time_point now = now_();
    Clock::time_point at = next(now);
    if (at > now) sleep_until_(at);
}

}  // namespace bw
