// Frame pacing of the window: frames start on a fixed grid of the target rate, sleeping until
// the next slot when a frame was drawn early. With vsync honoured by the driver, present
// already waits for the display and the pacer hardly ever sleeps; where vsync is refused or
// ignored (software GL, virtual X servers), the pacer alone keeps the rate.
#pragma once

#include <chrono>

namespace bw {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// `fps` frames a second; 0 or less: no pacing, frames run as fast as they are drawn.
    explicit FramePacer(double fps);

    /// Call at the end of each frame: sleeps until the next frame's time, unless the frame
    /// ran late. A frame more than one period late moves the grid to now instead of rushing
    /// the frames that follow to catch up.
    void wait();

    /// The time the next frame should start at, given the end of this one at `now`; pure,
    /// for tests. Moves the grid as wait() does.
    Clock::time_point next(Clock::time_point now);

    bool active() const { return period_.count() > 0; }
    Clock::duration period() const { return period_; }

private:
    Clock::duration period_{};
    Clock::time_point deadline_{};
    bool started_ = false;
};

}  // namespace bw
