#include "FramePacer.h"

#include <cerrno>
#include <cstdint>
#include <time.h>

namespace {
using ns = std::int64_t;
constexpr ns kSecond = 1'000'000'000;

int rate = 0;
// Deadlines are base + frames / rate seconds, computed from the count so
// that rounding never accumulates.
ns base = 0;
ns frames = 0;
bool started = false;

ns now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return ns{t.tv_sec} * kSecond + t.tv_nsec;
}

void sleep_until(ns deadline) {
    timespec t;
    t.tv_sec = static_cast<time_t>(deadline / kSecond);
    t.tv_nsec = static_cast<long>(deadline % kSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}
} // namespace

void set_frame_rate(int frames_per_second) {
    rate = frames_per_second;
    started = false;
}

void pace_frame() {
    if (rate <= 0) return;
    const ns current = now();
    if (!started) {
        started = true;
        base = current;
        frames = 0;
    }
    ns deadline = base + (frames + 1) * kSecond / rate;
    if (deadline <= current) {
        // Late: this frame has waited long enough. The schedule starts again
        // from it, so the frames after a pause or a slow frame never hurry.
        base = current;
        frames = 0;
        return;
    }
    sleep_until(deadline);
    ++frames;
}
