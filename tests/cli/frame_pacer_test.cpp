// The --fps pacer on the monotonic clock: the rate it holds, no drift, no
// burst after a pause, and nothing at all when no rate is set.
#include "FramePacer.h"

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
    // at the rate, and the error does not grow with the length of the run.
    set_frame_rate(100);
    pace_frame();
    const Clock::time_point start = Clock::now();
    for (int frame = 1; frame <= 150; ++frame) {
        std::this_thread::sleep_for(std::chrono::microseconds(frame % 4 * 2000));
        pace_frame();
    }
    EXPECT_NEAR(seconds_since(start), 1.5, 1.5 * 0.02);
    set_frame_rate(0);
}

TEST(FramePacer, NoBurstAfterAPause) {
    set_frame_rate(50);
    pace_frame();
    pace_frame();
    std::this_thread::sleep_for(milliseconds(200)); // a menu's rest(200)
    std::vector<double> gaps;
    pace_frame(); // late: the schedule starts again from now
    for (int i = 0; i < 3; ++i) {
        const Clock::time_point last = Clock::now();
        pace_frame();
        gaps.push_back(seconds_since(last));
    }
    for (double gap : gaps)
        EXPECT_GT(gap, 0.9 / 50) << "a frame came early to catch up";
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
