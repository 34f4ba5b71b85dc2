#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace bw {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

// Frame ends (ms after the start) and the start time the pacer gives the next frame.
TEST(FramePacer, FramesStartOnTheGridOfTheRateAndALongStallRestartsIt) {
    FramePacer pacer(50);  // 20 ms a frame
    const Clock::time_point t0{};
    struct Step {
        int end_ms;
        int next_ms;
    } steps[] = {
        {0, 20},     // the first frame sets the grid
        {5, 40},     // early: waits for its slot
        {41, 60},    // a little late: no wait, the grid is kept
        {61, 80},    // caught up again
        {130, 130},  // more than a frame late: the grid starts again from now
        {131, 150},
    };
    for (const Step& s : steps) {
        Clock::time_point at = pacer.next(t0 + milliseconds(s.end_ms));
        EXPECT_EQ(at, t0 + milliseconds(s.next_ms)) << "frame ending at " << s.end_ms << " ms";
    }
}

// Frames that draw nothing (the window left them out as unchanged) take no time and have no
// present to wait on: each still sleeps to its slot, so the loop keeps the rate, not spinning.
TEST(FramePacer, FramesThatTakeNoTimeSleepTheirWholePeriod) {
    Clock::time_point t{};
    std::vector<Clock::time_point> sleeps;
    FramePacer pacer(
        50, [&] { return t; },
        [&](Clock::time_point until) {
            sleeps.push_back(until);
            t = until;
        });
    for (int frame = 0; frame < 100; ++frame)
        pacer.wait();
    ASSERT_EQ(sleeps.size(), 100u) << "every frame sleeps";
    for (std::size_t i = 0; i < sleeps.size(); ++i)
        EXPECT_EQ(sleeps[i], Clock::time_point{} + milliseconds(20) * (i + 1)) << "frame " << i;
    // A frame that did take time sleeps only what is left of its period.
    const Clock::time_point end = t + milliseconds(15);
    t = end;
    pacer.wait();
    EXPECT_EQ(sleeps.back(), end + milliseconds(5));
}

TEST(FramePacer, ZeroRateLeavesFramesUnpaced) {
    FramePacer pacer(0);
    EXPECT_FALSE(pacer.active());
    const Clock::time_point t{milliseconds(7)};
    EXPECT_EQ(pacer.next(t), t);
    EXPECT_EQ(pacer.next(t), t);
}

TEST(FramePacer, PeriodIsTheInverseOfTheRate) {
    EXPECT_EQ(
        std::chrono::duration_cast<std::chrono::microseconds>(FramePacer(60).period()).count(),
        16666);
    EXPECT_TRUE(FramePacer(60).active());
}

}  // namespace
}  // namespace bw
