// Preloaded into the game for the runs that end it while its window opens:
// each shmget() returns 300 ms late, so the library's screen segment exists
// long before the library has attached it and the game has marked it.

#include <dlfcn.h>
#include <sys/shm.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

extern "C" int shmget(key_t key, size_t size, int flags) noexcept {
    using Fn = int (*)(key_t, size_t, int);
    static Fn next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "shmget"));
    if (!next) {
        std::fprintf(stderr, "hold_shmget: no shmget\n");
        std::abort();
    }
    const int result = next(key, size, flags);
    timespec hold{0, 300 * 1000 * 1000};
    while (nanosleep(&hold, &hold) != 0) {
    }
    return result;
}
