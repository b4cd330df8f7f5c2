#pragma once

// The window's focus and the keys the X server holds, for a window on a
// desktop (--desktop).

// After install_keyboard: follows the window's focus, and opens a
// connection of its own to ask the server which keys are down. On Windows
// the library pauses in the background and lets go of keys itself: nothing.
void watch_focus_and_keys();

// Whether focus has left the window (set by the library's display-switch
// callbacks); never true where nothing is watched.
bool in_background();

// Once a frame: lets go of each key the library holds, the server says is
// up and no pad holds.
// Without a window manager focus follows the pointer, no focus event comes,
// and a key released over another window would stay held.
void let_go_of_released_keys();
