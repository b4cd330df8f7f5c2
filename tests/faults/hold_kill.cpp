// Preloaded into the game for the message box's runs: each kill() that
// sends SIGKILL returns 80 ms late. The signal thread takes the box down
// that way, so the box has long gone when that thread goes on to end the
// game, and whichever thread saw the box go gets there first.

#include <dlfcn.h>
#include <signal.h>
#include <sys/types.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

extern "C" int kill(pid_t pid, int sig) noexcept {
    using Fn = int (*)(pid_t, int);
    static Fn next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "kill"));
    if (!next) {
        std::fprintf(stderr, "hold_kill: no kill\n");
        std::abort();
    }
    const int result = next(pid, sig);
    if (sig == SIGKILL) {
        timespec hold{0, 80 * 1000 * 1000};
        while (nanosleep(&hold, &hold) != 0) {
        }
    }
    return result;
}
