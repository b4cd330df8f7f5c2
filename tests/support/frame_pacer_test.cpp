// The --fps pacer: its schedule on a clock of the test's own, where a frame's
// drawing and every sleep move time exactly and nothing else does, and the
// rate it holds on the real monotonic clock.
#include "FramePacer.h"
#include "Options.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

// The pacer's clock calls, wrapped at link time for this program only
// (tests/cli/CMakeLists.txt). Off, they go to the C library and only count
// the sleeps; on, time stands still unless the test draws or the pacer sleeps.
namespace fake_clock {
using ns = std::int64_t;
bool on = false;
ns now = 0;
int sleeps = 0;
} // namespace fake_clock

extern "C" int __real_clock_gettime(clockid_t id, timespec* t);
extern "C" int __real_clock_nanosleep(clockid_t id, int flags, const timespec* t, timespec* left);

extern "C" int __wrap_clock_gettime(clockid_t id, timespec* t) {
    if (!fake_clock::on) return __real_clock_gettime(id, t);
    EXPECT_EQ(id, CLOCK_MONOTONIC) << "a pace that follows the wall clock jumps with it";
    t->tv_sec = static_cast<time_t>(fake_clock::now / 1'000'000'000);
    t->tv_nsec = static_cast<long>(fake_clock::now % 1'000'000'000);
    return 0;
}

extern "C" int __wrap_clock_nanosleep(clockid_t id, int flags, const timespec* t, timespec* left) {
    ++fake_clock::sleeps;
    if (!fake_clock::on) return __real_clock_nanosleep(id, flags, t, left);
    EXPECT_EQ(id, CLOCK_MONOTONIC);
    const fake_clock::ns asked = fake_clock::ns{t->tv_sec} * 1'000'000'000 + t->tv_nsec;
    if (flags & TIMER_ABSTIME)
        fake_clock::now = std::max(fake_clock::now, asked);
    else
        fake_clock::now += asked;
    return 0;
}

namespace {
using fake_clock::ns;
constexpr ns kMs = 1'000'000;

class PacerSchedule : public ::testing::Test {
  protected:
    void SetUp() override {
        fake_clock::on = true;
        fake_clock::now = 1000 * kMs;
        fake_clock::sleeps = 0;
    }
    void TearDown() override {
        set_frame_rate(0);
        fake_clock::on = false;
    }

    // Starts the schedule at `rate`, then draws and presents one frame per
    // drawing time: the time of each present, counted from the first call.
    static std::vector<ns> presents(int rate, const std::vector<ns>& drawing) {
        set_frame_rate(rate);
        pace_frame();
        const ns start = fake_clock::now;
        std::vector<ns> times;
        for (ns d : drawing) {
            fake_clock::now += d;
            pace_frame();
            times.push_back(fake_clock::now - start);
        }
        return times;
    }
};

TEST_F(PacerSchedule, PresentsAtTheRateAndNeverHurries) {
    // A frame drawn within its period is held to 1/N after the previous one;
    // one that is late (a slow frame, a menu's pause) is shown at once and the
    // schedule starts again from it: never held again, never a burst after.
    struct Case {
        const char* what;
        int rate;
        std::vector<ns> drawing;
        std::vector<ns> presented;
    };
    // clang-format off
    const Case cases[] = {
        {"frames drawn in none to most of a period", 100, {0, 2 * kMs, 6 * kMs, 9 * kMs},
                                                          {10 * kMs, 20 * kMs, 30 * kMs, 40 * kMs}},
        {"frames longer than a period, not held",    100, {15 * kMs, 15 * kMs, 15 * kMs},
                                                          {15 * kMs, 30 * kMs, 45 * kMs}},
        {"a frame of exactly one period",            100, {10 * kMs, 0},
                                                          {10 * kMs, 20 * kMs}},
        {"fast frames after a slow one keep 1/N",    100, {15 * kMs, 1 * kMs, 1 * kMs},
                                                          {15 * kMs, 25 * kMs, 35 * kMs}},
        {"no burst after a 200 ms pause",             50, {200 * kMs, 0, 0, 0},
                                                          {200 * kMs, 220 * kMs, 240 * kMs, 260 * kMs}},
        {"one frame a second",                         1, {0, 999 * kMs, 1001 * kMs, 0},
                                                          {1000 * kMs, 2000 * kMs, 3001 * kMs, 4001 * kMs}},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(presents(c.rate, c.drawing), c.presented) << c.what;
}

TEST_F(PacerSchedule, NoDriftWhenAPeriodIsNoWholeNumberOfNanoseconds) {
    // At 60 a second a period is 16 666 666.7 ns: adding a rounded period
    // frame after frame would drift 400 ns in ten seconds. Every present
    // stays within a nanosecond of k / 60 s.
    const std::vector<ns> times = presents(60, std::vector<ns>(600, 3 * kMs));
    for (std::size_t k = 0; k < times.size(); ++k) {
        const ns ideal = static_cast<ns>(static_cast<double>(k + 1) * 1e9 / 60);
        ASSERT_LE(std::abs(times[k] - ideal), 1) << "frame " << k + 1;
    }
}

TEST_F(PacerSchedule, NothingAtAllWithoutARate) {
    // Never set, and set back to 0 after a rate: no sleep, however many frames.
    for (int rate : {0, 100}) {
        set_frame_rate(rate);
        pace_frame();
        set_frame_rate(0);
        fake_clock::sleeps = 0;
        const ns before = fake_clock::now;
        for (int i = 0; i < 10000; ++i)
            pace_frame();
        EXPECT_EQ(fake_clock::sleeps, 0) << "after a rate of " << rate;
        EXPECT_EQ(fake_clock::now, before);
    }
}

TEST_F(PacerSchedule, TheOptionSetsThePace) {
    // What the command line asks for, handed to the pacer as main does: two
    // frames drawn in no time are presented 1/N s and 2/N s after the first
    // (to the nanosecond); unpaced, none is held.
    struct Case {
        std::vector<std::string> args;
        ns rate; // 0: unpaced
    };
    const Case cases[] = {
        {{}, 0},
        {{"--fps", "1"}, 1},
        {{"--fps=1"}, 1},
        {{"--fps", "60"}, 60},
        {{"--fps", "1000"}, 1000},
    };
    constexpr ns kSecond = 1000 * kMs;
    for (const Case& c : cases) {
        std::vector<char*> argv = {const_cast<char*>("rumo-a-praia")};
        for (const std::string& a : c.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        const Options options = read_options(static_cast<int>(argv.size()), argv.data());
        ASSERT_EQ(options.exit_status, -1);
        set_frame_rate(options.frame_rate);
        pace_frame();
        const ns start = fake_clock::now;
        std::vector<ns> times;
        for (int frame = 0; frame < 2; ++frame) {
            pace_frame();
            times.push_back(fake_clock::now - start);
        }
        for (std::size_t k = 0; k < times.size(); ++k) {
            const ns ideal = c.rate ? static_cast<ns>(k + 1) * kSecond / c.rate : 0;
            EXPECT_LE(std::abs(times[k] - ideal), 1)
                << testing::PrintToString(c.args) << ", frame " << k + 1;
        }
    }
}

TEST(FramePacer, HoldsTheRateOnTheRealClock) {
    // The real sleep: frames that take from none to most of a period to draw
    // present at a typical interval of 1/N. The median keeps a moment of load
    // on a busy machine from deciding the run.
    using Clock = std::chrono::steady_clock;
    set_frame_rate(100);
    pace_frame();
    Clock::time_point last = Clock::now();
    std::vector<double> intervals;
    for (int frame = 1; frame <= 150; ++frame) {
        std::this_thread::sleep_for(std::chrono::microseconds(frame % 4 * 2000));
        pace_frame();
        const Clock::time_point now = Clock::now();
        intervals.push_back(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    set_frame_rate(0);
    std::nth_element(intervals.begin(), intervals.begin() + intervals.size() / 2, intervals.end());
    EXPECT_NEAR(intervals[intervals.size() / 2], 0.01, 0.01 * 0.02);
}

} // namespace
