#include "../Clock.h"

#include <windows.h>

namespace frame_clock {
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

namespace {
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
} // namespace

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

void no_wait() {}
} // namespace frame_clock
