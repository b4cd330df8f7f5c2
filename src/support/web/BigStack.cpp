#include "../BigStack.h"

#include <cstdlib>

// A page has one thread, and its stack is the one the link sets
// (cmake/Web.cmake): the body runs on it as it is. Once the body has slept,
// main's return reaches nobody, so the run ends here, with main's status.
void run_on_big_stack(void (*body)(void*), void* arg, std::size_t) {
    body(arg);
    std::exit(0);
}
