#include "../DesktopWindow.h"

#include <allegro.h>
#include <winalleg.h>

void name_desktop_window(const char*) {}

// The .exe's own icon; the library's window class has Windows' default. The
// library's title is the name already.
void dress_desktop_window(const char*) {
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), "rumo_icon");
    if (icon) {
        SendMessageA(win_get_window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageA(win_get_window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
}
