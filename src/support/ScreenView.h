#pragma once

#include "FrameFit.h"

#include <cstdint>

// Frames of 32-bit pixels (0x00RRGGBB) that the display server scales onto
// the library's open window, nearest pixel, as FrameFit samples. The frames'
// memory is shared with the server where it can be, so a present copies
// nothing on the game's side. Each call goes through a connection of the
// view's own, never the library's.
struct ScreenView;

// Opens a view of frame_w x frame_h; nullptr when the server cannot scale
// it (no RENDER, a pixel format other than the frame's) or on a platform
// without the server's scaling (Windows): the caller scales on the CPU then.
ScreenView* open_screen_view(int frame_w, int frame_h);

// The rows of the frame to draw: draw into them, then show them.
std::uint32_t* view_row(ScreenView* view, int y);

// Shows the frame at `fit` in the window and returns once the server has
// read it. The next frame is drawn into other rows: view_row gives them
// from then on, holding what they held two frames before.
void show_view(ScreenView* view, const FrameFit& fit);

// Shows the frame last shown again (a window exposed while the game waits).
void show_view_again(ScreenView* view, const FrameFit& fit);

// Gives the window the desktop's arrow pointer in place of the library's,
// which it draws into its own screen: a scaled picture covers or smears
// it. False where there is no such pointer (the library's stays).
bool show_desktop_pointer();

// Asks the window manager to show the window fullscreen
// (_NET_WM_STATE_FULLSCREEN), which grabs neither keyboard nor pointer;
// Windows has no such request.
void ask_fullscreen();

// A window the player may resize and maximise: relaxed size hints (from
// 400 x 300 to the desktop's size) on the managed window, whose size is
// then followed. False where there is no such window manager's request.
bool let_window_resize(int most_w, int most_h);

// The managed window's new size, once it has changed since the last call;
// the library's drawing window is grown or shrunk to it, on black.
bool window_resized(int& w, int& h);

// Asks the window manager to turn fullscreen on or off.
void toggle_fullscreen();

// The pointer over the drawing window, read from the server: the library
// reads it only as far as its own screen reaches.
bool read_pointer(int& x, int& y);
