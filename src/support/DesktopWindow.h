#pragma once

// What a desktop needs to show the game's window as the game's (--desktop).

// Right before allegro_init: the class the library creates its window with,
// which the desktop matches to the game's entry (X11's WM_CLASS). Windows
// matches programs by their .exe: nothing to do there.
void name_desktop_window(const char* window_class);

// Once the library's window is open: the game's icons, and on X11 its name
// as UTF-8 (_NET_WM_NAME), which the library's title leaves out.
void dress_desktop_window(const char* name);
