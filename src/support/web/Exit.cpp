#include <emscripten.h>

// Every exit of the game's, through the link (cmake/Web.cmake). Once the
// program has slept, the runtime counts that sleep as work still to come
// and a plain exit only halts: forced, it ends the run and tells the page.
extern "C" [[noreturn]] void __wrap_exit(int status) {
    emscripten_force_exit(status);
    __builtin_unreachable();
}
