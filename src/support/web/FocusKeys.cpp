#include "../FocusKeys.h"

// A page has no window of its own to lose focus.
void watch_focus_and_keys() {}
bool in_background() { return false; }
void let_go_of_released_keys() {}
