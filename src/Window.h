#pragma once

#include <allegro.h>

// The game's window as the command line asks for it: with --desktop the
// game's name, class, icon and close button, with --scale N a window N
// times 800 x 600. The game draws and reads the pointer in 800 x 600 all
// the same.

// From main, before the library starts. With `fullscreen` the window is the
// desktop's size, asked fullscreen, and the frame as large as fits in it,
// centred on black.
void set_window_options(bool desktop, int scale, bool fullscreen);

// Right before allegro_init: the class the window is created with.
void name_window();

// Opens the window, as set_gfx_mode does and with its status; a --scale
// the desktop cannot hold is first brought down to the largest it can,
// with a line on stderr.
int open_window();

// After the keyboard starts: with --desktop, the game pauses while the
// window is in the background and lets go of keys released elsewhere.
void follow_window_focus();

// Ends a frame, every loop's one call for it: shows the back buffer with one
// blit to `screen`, scaled when the window is (by the X server, fullscreen),
// and holds it to the --fps rate (FramePacer); where the pads have no thread
// (the page), reads them.
void end_frame(BITMAP* buffer);

// With --gamepads, from main: until the pointer first moves, it stands
// outside the window, so that where the library puts it at the start (the
// window's centre, on the root menu's first option) hovers nothing and a
// pad's directions move the highlight.
void wait_for_the_pointer();

// After install_mouse: watches for the pointer's first move when asked to.
void watch_pointer();

// Shows the pointer over the window: the library's, or the desktop's arrow
// where the frame is scaled to fit (the library's would be drawn into it).
void show_pointer();

// The pointer in the game's coordinates; outside 0 .. 799 x 0 .. 599 on
// the black bars.
int pointer_x();
int pointer_y();
