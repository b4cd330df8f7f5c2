#include "PageYield.h"

#include "../Translation.h"

#include <algorithm>
#include <cstdlib>
#include <emscripten.h>

namespace {
// The browser's headroom is looked at every so many frames: a passage takes
// a few calls of it, far fewer than the room kept, and takes more than a
// frame.
constexpr int kLookEvery = 50;
int frames_to_look = 0;

// True while a JavaScript call `levels` deep still fits on the engine's
// stack from here. The page may ask for more (Module.stackHeadroom), which
// is how a test meets the end at once; it may also have the largest depth
// that fits measured here (Module.measureHeadroom), which is how the stack
// each passage takes is measured.
EM_JS(int, engine_has_headroom, (int levels), {
    function down(n) { return n <= 0 ? 0 : 1 + down(n - 1); }
    function fits(n) {
        try {
            down(n);
            return true;
        } catch (e) {
            return false;
        }
    }
    if (Module.measureHeadroom) {
        // The engine's frames are smaller once it has compiled the probe.
        for (var i = 0; i < 200; i++)
            fits(2000);
        var low = 0, high = 1 << 22;
        while (low + 1 < high) {
            var mid = (low + high) >> 1;
            if (fits(mid))
                low = mid;
            else
                high = mid;
        }
        Module.measuredHeadroom = low;
        Module.measureHeadroom = false;
    }
    return fits(Module.stackHeadroom || levels) ? 1 : 0;
});

EM_JS(void, end_journey, (const char* why), {
    if (Module.journeyEnded) Module.journeyEnded(UTF8ToString(why));
});

// Room for a frame's deepest work below the loop and for the end itself,
// with a wide margin: in JavaScript calls of one number each (a new game
// after "Sim" takes two or three).
constexpr int kHeadroomLevels = 2000;

void end_before_the_stack_runs_out() {
    const bool asked = EM_ASM_INT({ return Module.measureHeadroom ? 1 : 0; }) != 0;
    if (--frames_to_look > 0 && !asked) return;
    frames_to_look = kLookEvery;
    if (engine_has_headroom(kHeadroomLevels)) return;
    end_journey(_("The journey has come as far as this browser can follow it: each passage "
                  "between screens takes a little of the browser's memory for calls, and it is "
                  "nearly all taken. Start again to go on playing."));
    std::exit(0);
}
} // namespace

// One turn of the page through a message to itself, which the browser runs
// as soon as what came before it is done: its timers wait 4 ms at least
// once they nest, which is most of a frame at 200 a second.
EM_JS(void, page_turn, (), {
    Asyncify.handleSleep(function(wake) {
        if (!Module.turns) {
            Module.turns = new MessageChannel();
            Module.turns.port1.onmessage = function() {
                var w = Module.turnWake;
                Module.turnWake = null;
                w();
            };
        }
        Module.turnWake = wake;
        Module.turns.port2.postMessage(0);
    });
});

namespace {
constexpr std::int64_t kMs = 1'000'000;
// How late a page's timer may fire and still leave the frame on time: the
// latest of late, fading slowly, so that a busy machine's late timers give
// way to turns and the frames keep their pace.
constexpr std::int64_t kLeastSlack = kMs * 6 / 10, kMostSlack = 20 * kMs;
std::int64_t timer_slack = kLeastSlack;
// The shortest wait a timer gives once timers nest.
constexpr std::int64_t kShortestTimer = 4 * kMs;

std::int64_t now() { return static_cast<std::int64_t>(emscripten_get_now() * 1e6); }
} // namespace

// A timer for the most of the wait, the page's turns for the rest: the
// frames keep their deadlines and the page stays idle most of the time.
// The page counts the frames (Module.framesPaced), which is how its rate is
// measured.
void yield_to_page(std::int64_t nanoseconds) {
    end_before_the_stack_runs_out();
    EM_ASM({ Module.framesPaced = (Module.framesPaced || 0) + 1; });
    const std::int64_t start = now(), end = start + nanoseconds;
    if (nanoseconds - timer_slack >= kShortestTimer) {
        const std::int64_t ms = (nanoseconds - timer_slack) / kMs;
        emscripten_sleep(static_cast<unsigned int>(ms));
        const std::int64_t late = now() - start - ms * kMs + kLeastSlack / 2;
        timer_slack = std::max(timer_slack - timer_slack / 16, std::min(late, kMostSlack));
        timer_slack = std::max(timer_slack, kLeastSlack);
    }
    do
        page_turn();
    while (now() < end);
}
