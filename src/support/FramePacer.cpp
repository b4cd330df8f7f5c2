#include "FramePacer.h"

#include <cerrno>
#include <cstdint>
#include <time.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {
using ns = std::int64_t;
constexpr ns kSecond = 1'000'000'000;

int rate = 0;
// Deadlines are base + frames / rate seconds, computed from the count so
// that rounding never accumulates.
ns base = 0;
ns frames = 0;
bool started = false;

#ifdef _WIN32
ns now() {
    static const ns frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return ns{f.QuadPart};
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return ns{c.QuadPart} / frequency * kSecond + ns{c.QuadPart} % frequency * kSecond / frequency;
}

// A waitable timer of 100 ns steps; Sleep's millisecond would turn 5 ms
// frames into 5 or 6. Without the high-resolution kind (before Windows 10),
// a plain one with the system's timer at its finest.
HANDLE frame_timer() {
    static const HANDLE timer = [] {
        const DWORD high_resolution = 0x2; // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
        HANDLE t = CreateWaitableTimerExW(nullptr, nullptr, high_resolution, TIMER_ALL_ACCESS);
        if (t) return t;
        timeBeginPeriod(1);
        return CreateWaitableTimerW(nullptr, TRUE, nullptr);
    }();
    return timer;
}

void sleep_until(ns deadline) {
    HANDLE timer = frame_timer();
    for (ns left = deadline - now(); left > 0; left = deadline - now()) {
        LARGE_INTEGER due;
        due.QuadPart = -((left + 99) / 100); // negative: relative, in 100 ns
        if (!timer || !SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
            Sleep(static_cast<DWORD>((left + 999'999) / 1'000'000));
            continue;
        }
        WaitForSingleObject(timer, INFINITE);
    }
}
#else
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
#endif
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
