// Preloaded into the game beside the present counter (tests/tools). Logs "pace"
// to $RUMO_PROBE_LOG, the counter's log, the first time the game waits in
// clock_nanosleep: the --fps pacer is its one caller (neither the game
// library nor anything it loads imports it), so an unpaced run whose log
// has no such line never held a frame back.

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void log_first_call() {
    const char* path = std::getenv("RUMO_PROBE_LOG");
    if (!path) return;
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const char line[] = "pace\n";
    [[maybe_unused]] const ssize_t written = write(fd, line, std::strlen(line));
    close(fd);
}
} // namespace

extern "C" int clock_nanosleep(clockid_t clock, int flags, const timespec* request,
                               timespec* remain) noexcept {
    using Fn = int (*)(clockid_t, int, const timespec*, timespec*);
    static Fn next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "clock_nanosleep"));
    if (!next) {
        std::fprintf(stderr, "pause_counter: no clock_nanosleep\n");
        std::abort();
    }
    static bool logged = false;
    if (!logged) {
        logged = true;
        log_first_call();
    }
    return next(clock, flags, request, remain);
}
