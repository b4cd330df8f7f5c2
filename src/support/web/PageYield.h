#pragma once

#include <cstdint>

// A page's program runs between the browser's turns: the events, the
// repaints and the timers come only while it sleeps. Sleeps for
// `nanoseconds`; for none at all, still gives the page one turn.
//
// Each screen passage nests one more call, and the browser's own stack,
// which a page cannot enlarge, ends far sooner than the desktop game's.
// Before it runs out the run ends here, cleanly: the page says why in the
// player's language and offers to start again.
void yield_to_page(std::int64_t nanoseconds);
