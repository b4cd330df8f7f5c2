#include "../ScreenSegment.h"

// The page's screen is the module's own memory.
void remove_screen_segment_with_the_game() {}
