#include "../FocusKeys.h"

// The library's DirectDraw window pauses in the background and lets go of
// the keys itself.
void watch_focus_and_keys() {}
bool in_background() { return false; }
void let_go_of_released_keys() {}
