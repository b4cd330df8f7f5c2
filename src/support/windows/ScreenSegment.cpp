/*
 * Meets the shared interface with an empty body: nothing is removed.
 */
#include "../ScreenSegment.h"

void remove_screen_segment_with_the_game() {}
