#pragma once

#include "Gamepads.h"

#include <allegro.h>

// The game's window as the command line asks for it: with --desktop the
// game's name, class, icon and close button, with --scale N a window N
// times 800 x 600. The game draws and reads the pointer in 800 x 600 all
// the same.

// From main, before the library starts.
void set_window_options(bool desktop, int scale);

// Right before allegro_init: the class the window is created with.
void name_window();

// Opens the window, as set_gfx_mode does and with its status; first ends
// the run with status 2 and a message when the window would not fit the
// desktop.
int open_window();

// Ends a frame, every loop's one call for it: shows the back buffer with one
// blit to `screen`, scaled when the window is; holds it to the --fps rate
// (FramePacer); then lays the pads over key[] as `use` says, for the keys the
// next frame reads.
void end_frame(BITMAP* buffer, PadUse use);

// The pointer in the game's coordinates.
int pointer_x();
int pointer_y();
