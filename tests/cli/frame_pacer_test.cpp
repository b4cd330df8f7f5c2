// The --fps pacer on the monotonic clock: the rate it holds, no drift, no
// burst after a pause, and nothing at all when no rate is set.
#include "FramePacer.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::duration;
using std::chrono::milliseconds;

double seconds_since(Clock::time_point t) { return duration<double>(Clock::now() - t).count(); }

TEST(FramePacer, HoldsTheRateWithoutDrift) {
    // Frames that take from none to most of a period to draw still present
    // at the rate: the typical interval is 1/N, and the run is never shorter
    // than its frames at 1/N (nothing early, nothing made up). The median
    // keeps a moment of load on a busy machine from deciding the run.
    set_frame_rate(100);
    pace_frame();
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    std::vector<double> intervals;
    for (int frame = 1; frame <= 150; ++frame) {
        std::this_thread::sleep_for(std::chrono::microseconds(frame % 4 * 2000));
        pace_frame();
        const Clock::time_point now = Clock::now();
        intervals.push_back(duration<double>(now - last).count());
        last = now;
    }
    EXPECT_GE(seconds_since(start), 1.5 * 0.98);
    std::nth_element(intervals.begin(), intervals.begin() + intervals.size() / 2, intervals.end());
    EXPECT_NEAR(intervals[intervals.size() / 2], 0.01, 0.01 * 0.02);
    set_frame_rate(0);
}

TEST(FramePacer, NoBurstAfterAPause) {
    // After a pause the schedule starts again from the late frame: the next
    // three frames still take three periods. A pacer that caught up would
    // hand them out at once. Timed from before the late frame, so that a
    // thread put off by a busy machine can only make the run longer.
    set_frame_rate(50);
    pace_frame();
    pace_frame();
    std::this_thread::sleep_for(milliseconds(200)); // a menu's rest(200)
    const Clock::time_point before_late = Clock::now();
    pace_frame();
    for (int i = 0; i < 3; ++i)
        pace_frame();
    EXPECT_GE(seconds_since(before_late), 3.0 / 50) << "frames came early to catch up";
    set_frame_rate(0);
}

TEST(FramePacer, ASlowFrameIsNotHeldAgain) {
    // Frames that take longer than a period are shown as soon as they are
    // drawn: twenty frames of 15 ms at 100 a second take 300 ms, not the
    // 500 ms that holding each a further period would make.
    set_frame_rate(100);
    pace_frame();
    const Clock::time_point start = Clock::now();
    for (int frame = 0; frame < 20; ++frame) {
        std::this_thread::sleep_for(milliseconds(15));
        pace_frame();
    }
    EXPECT_LT(seconds_since(start), 0.4);
    set_frame_rate(0);
}

TEST(FramePacer, UnpacedWithoutARate) {
    set_frame_rate(0);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 10000; ++i)
        pace_frame();
    EXPECT_LT(seconds_since(start), 0.01);
}

} // namespace
