// Frame pacing of the window: frames start on a fixed grid of the target rate, sleeping until
// the next slot when a frame was drawn early. With vsync honoured by the driver, present
// already waits for the display and the pacer hardly ever sleeps; where vsync is refused or
// ignored (software GL, virtual X servers), the pacer alone keeps the rate.
#pragma once

#include <chrono>
#include <functional>

namespace bw {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    using Now = std::function<Clock::time_point()>;
    using SleepUntil = std::function<void(Clock::time_point)>;

    /// `fps` frames a second; 0 or less: no pacing, frames run as fast as they are drawn.
    explicit FramePacer(double fps);
    /// The same on another clock (tests).
    FramePacer(double fps, Now now, SleepUntil sleep_until);

    /// Call at the end of each frame: sleeps until the next frame's time, unless the frame
    /// ran late. A frame more than one period late moves the grid to now instead of rushing
    /// the frames that follow to catch up. A frame that drew nothing (the window left an
    /// unchanged one out, so no present waited for the display) sleeps its whole period.
    void wait();

    /// The time the next frame should start at, given the end of this one at `now`; pure,
    /// for tests. Moves the grid as wait() does.
    Clock::time_point next(Clock::time_point now);

    bool active() const { return period_.count() > 0; }
    Clock::duration period() const { return period_; }

private:
    Now now_;
    SleepUntil sleep_until_;
    Clock::duration period_{};
    Clock::time_point deadline_{};
    bool started_ = false;
};

}  // namespace bw
