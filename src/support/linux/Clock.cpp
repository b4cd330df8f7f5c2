/*
 * Reads a monotonic clock in nanoseconds and sleeps until a deadline on it.
 */
#include "../Clock.h"

#include <cerrno>
#include <time.h>

namespace frame_clock {
ns now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return ns{t.tv_sec} * kSecond + t.tv_nsec;
}

void sleep_until(ns deadline) {
    timespec t;
    t.tv_sec = static_cast<time_t>(deadline / kSecond);
    t.tv_nsec = static_cast<long>(deadline % kSecond);
    // The deadline is absolute, so sleeping again after a signal adds no delay.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

void no_wait() {}
} // namespace frame_clock
