#pragma once

// Gives the window `window` of X display `display` what a desktop needs to
// show it as the game's: its name as UTF-8 (_NET_WM_NAME) and the icons the
// package installs (_NET_WM_ICON). Through a connection of its own, so that
// it never meets the library's locks; does nothing when the display does
// not open.
void set_desktop_properties(const char* display, unsigned long window, const char* name);
