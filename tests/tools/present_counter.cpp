// Preloaded (LD_PRELOAD) into the unchanged game and into the bare window
// program alike: counts presents, the full 800 x 600 copies to `screen`
// (N times that in a window of --scale N),
// and logs them to $RUMO_PROBE_LOG:
//   first <ns since $RUMO_PROBE_T0> <ns the game spent in rest() before it> <resident KiB>
//   p <CLOCK_REALTIME ns> <presents so far>     (every $RUMO_PROBE_EVERY presents, default 32,
//                                                and the present after an in or rest line)
//   in <presents> <mouse_x> <mouse_y> <mouse_b> [k<scancode>...]
//                                                (the input a present met, when it changed)
//   rest <presents> <ms>                         (the game's pauses, after the first present)
//   load <path>                                  (after the first present)
// The present after an in line ended a frame whose logic read that input,
// so a script that waits for it knows the game has seen what it sent.

#include "Resident.h"

#include <allegro.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long long realtime_ns() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

int log_fd = -2;
long presents = 0;
long long paused_ns = 0;
long every = 32;
bool log_next = false; // log the next present, whatever the period

// The input as the last in line gave it.
struct Input {
    int x = -1, y = -1, b = -1;
    char keys[KEY_MAX] = {};
};
Input last_input;

void say(const char* text) {
    if (log_fd == -2) {
        const char* path = std::getenv("RUMO_PROBE_LOG");
        log_fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (log_fd >= 0 && write(log_fd, text, std::strlen(text)) < 0) log_fd = -1;
}

template <typename F> F real(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "present_counter: no %s\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

void log_input() {
    Input now;
    now.x = mouse_x;
    now.y = mouse_y;
    now.b = mouse_b;
    bool changed = now.x != last_input.x || now.y != last_input.y || now.b != last_input.b;
    for (int k = 0; k < KEY_MAX; ++k) {
        now.keys[k] = key[k] ? 1 : 0;
        changed = changed || now.keys[k] != last_input.keys[k];
    }
    if (!changed) return;
    last_input = now;
    char line[512];
    int n = std::snprintf(line, sizeof line, "in %ld %d %d %d", presents, now.x, now.y, now.b);
    for (int k = 0; k < KEY_MAX && n < static_cast<int>(sizeof line) - 8; ++k)
        if (now.keys[k])
            n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), " k%d", k);
    std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "\n");
    say(line);
    log_next = true;
}

void presented() {
    char line[96];
    if (++presents == 1) {
        const char* t0 = std::getenv("RUMO_PROBE_T0");
        long long since = t0 ? realtime_ns() - std::atoll(t0) : -1;
        std::snprintf(line, sizeof line, "first %lld %lld %ld\n", since, paused_ns, rss_kb());
        say(line);
        const char* e = std::getenv("RUMO_PROBE_EVERY");
        if (e && std::atol(e) > 0) every = std::atol(e);
    }
    if (presents % every == 0 || log_next) {
        std::snprintf(line, sizeof line, "p %lld %ld\n", realtime_ns(), presents);
        say(line);
        log_next = false;
    }
    log_input();
}

} // namespace

extern "C" {

void blit(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h) {
    using Fn = void (*)(BITMAP*, BITMAP*, int, int, int, int, int, int);
    static Fn next = real<Fn>("blit");
    next(src, dst, sx, sy, dx, dy, w, h);
    // The library's own copies (its pointer, for one) are smaller than this;
    // a scaled window's frame is 800 x 600 times its scale.
    if (dst == screen && src != screen && w >= 800 && w % 800 == 0 && h * 800 == w * 600)
        presented();
}

void rest(unsigned int ms) {
    using Fn = void (*)(unsigned int);
    static Fn next = real<Fn>("rest");
    // The library pauses too (opening the window, for one); only the game's
    // own pauses count, and the bare program makes the library's as well.
    static const void* library = [] {
        Dl_info info;
        return dladdr(reinterpret_cast<void*>(next), &info) ? info.dli_fbase : nullptr;
    }();
    Dl_info caller;
    bool game = dladdr(__builtin_return_address(0), &caller) && caller.dli_fbase != library;
    if (presents > 0 && game) {
        char line[64];
        std::snprintf(line, sizeof line, "rest %ld %u\n", presents, ms);
        say(line);
        log_next = true;
    }
    if (presents > 0 || !game) return next(ms);
    long long t = realtime_ns();
    next(ms);
    paused_ns += realtime_ns() - t;
}

BITMAP* load_bitmap(const char* path, RGB* pal) {
    using Fn = BITMAP* (*)(const char*, RGB*);
    static Fn next = real<Fn>("load_bitmap");
    if (presents > 0) {
        char line[300];
        std::snprintf(line, sizeof line, "load %s\n", path);
        say(line);
    }
    return next(path, pal);
}
}
