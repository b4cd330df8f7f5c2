// The --fps pacer on the monotonic clock: the rate it holds, no drift, no
// burst after a pause, and nothing at all when no rate is set.
#include "FramePacer.h"
#include "Options.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <time.h>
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

// A clock of the test's own for the pacer, while a FakeClock lives: the
// monotonic clock reads its time, and a sleep is recorded and moves the time
// to its deadline at once. Rates of a frame a second take no time to test.
namespace {
using ns = std::int64_t;
constexpr ns kSecond = 1'000'000'000;

struct FakeClock {
    static inline FakeClock* current = nullptr;
    ns now = 1000 * kSecond;
    std::vector<ns> sleeps; // the deadlines the pacer slept until
    FakeClock() { current = this; }
    ~FakeClock() { current = nullptr; }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;
};
} // namespace

extern "C" int __real_clock_gettime(clockid_t clock, timespec* t);
extern "C" int __real_clock_nanosleep(clockid_t clock, int flags, const timespec* request,
                                      timespec* remain);

extern "C" int __wrap_clock_gettime(clockid_t clock, timespec* t) {
    FakeClock* fake = FakeClock::current;
    if (!fake || clock != CLOCK_MONOTONIC) return __real_clock_gettime(clock, t);
    t->tv_sec = static_cast<time_t>(fake->now / kSecond);
    t->tv_nsec = static_cast<long>(fake->now % kSecond);
    return 0;
}

extern "C" int __wrap_clock_nanosleep(clockid_t clock, int flags, const timespec* request,
                                      timespec* remain) {
    FakeClock* fake = FakeClock::current;
    if (!fake || clock != CLOCK_MONOTONIC)
        return __real_clock_nanosleep(clock, flags, request, remain);
    const ns asked = ns{request->tv_sec} * kSecond + request->tv_nsec;
    const ns deadline = flags & TIMER_ABSTIME ? asked : fake->now + asked;
    fake->sleeps.push_back(deadline);
    fake->now = std::max(fake->now, deadline);
    return 0;
}

namespace {

TEST(FramePacer, ARateOfOneHoldsEachFrameASecond) {
    // Frames that take from none to most of a second to draw are each held
    // until a whole second after the one before.
    set_frame_rate(1);
    FakeClock clock;
    const ns start = clock.now;
    for (ns draw : {ns{0}, kSecond / 2, kSecond - 1, ns{0}}) {
        clock.now += draw;
        pace_frame();
    }
    set_frame_rate(0);
    EXPECT_EQ(clock.sleeps, (std::vector<ns>{start + kSecond, start + 2 * kSecond,
                                             start + 3 * kSecond, start + 4 * kSecond}));
}

TEST(FramePacer, ALateFrameRestartsTheScheduleFromItself) {
    // At 10 a second, a frame drawn in 250 ms is shown at once, and the next
    // ones are due 100 ms apart from it: not held, nothing hurried.
    set_frame_rate(10);
    FakeClock clock;
    const ns start = clock.now, ms = kSecond / 1000;
    pace_frame();
    clock.now += 250 * ms;
    pace_frame();
    pace_frame();
    pace_frame();
    set_frame_rate(0);
    EXPECT_EQ(clock.sleeps,
              (std::vector<ns>{start + 100 * ms, start + 450 * ms, start + 550 * ms}));
}

TEST(FramePacer, TheOptionSetsThePace) {
    // The deadlines of two frames drawn in no time, after each command line:
    // 1/N s and 2/N s, each rounded down on its own.
    struct Case {
        std::vector<std::string> args;
        ns rate; // 0: unpaced, nothing slept
    };
    const Case cases[] = {
        {{}, 0},
        {{"--fps", "1"}, 1},
        {{"--fps=1"}, 1},
        {{"--fps", "60"}, 60},
        {{"--fps", "1000"}, 1000},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv = {const_cast<char*>("rumo-a-praia")};
        for (const std::string& a : c.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        set_frame_rate(0);
        ASSERT_EQ(read_options(static_cast<int>(argv.size()), argv.data()), -1);
        FakeClock clock;
        const ns start = clock.now;
        pace_frame();
        pace_frame();
        const std::vector<ns> expected =
            c.rate ? std::vector<ns>{start + kSecond / c.rate, start + 2 * kSecond / c.rate}
                   : std::vector<ns>{};
        EXPECT_EQ(clock.sleeps, expected) << testing::PrintToString(c.args);
    }
    set_frame_rate(0);
}

} // namespace
