#include "../Clock.h"

#include "PageYield.h"

#include <emscripten.h>

// The page's clock, in milliseconds with a fraction; its one way to wait is
// a sleep, which gives the page its turn.
namespace frame_clock {
ns now() { return static_cast<ns>(emscripten_get_now() * 1e6); }

void sleep_until(ns deadline) { yield_to_page(deadline - now()); }

// The page counts the frames that found their deadline gone
// (Module.framesLate): a rate is the pacer's own only where none was late.
void no_wait() {
    EM_ASM({ Module.framesLate = (Module.framesLate || 0) + 1; });
    yield_to_page(0);
}
} // namespace frame_clock
