#include "../DesktopWindow.h"

#include "WindowIcons.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <allegro.h>
#include <cstring>
#include <iterator>
#include <vector>
#include <xalleg.h>

namespace {
// Through a connection of its own, so that it never meets the library's
// locks; does nothing when the display does not open.
void set_desktop_properties(const char* display, unsigned long window, const char* name) {
    Display* x = XOpenDisplay(display);
    if (!x) return;
    // Format 32 properties travel as longs on the client's side.
    const std::vector<long> icons(std::begin(kWindowIcons), std::end(kWindowIcons));
    XChangeProperty(x, window, XInternAtom(x, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(icons.data()),
                    static_cast<int>(icons.size()));
    XChangeProperty(x, window, XInternAtom(x, "_NET_WM_NAME", False),
                    XInternAtom(x, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name),
                    static_cast<int>(std::strlen(name)));
    XCloseDisplay(x);
}
} // namespace

void name_desktop_window(const char* window_class) {
    xwin_set_window_name(window_class, window_class);
}

void dress_desktop_window(const char* name) {
    // The window manager's is the outer of the library's two windows.
    const Window managed = _xwin.wm_window ? _xwin.wm_window : _xwin.window;
    if (_xwin.display && managed)
        set_desktop_properties(DisplayString(_xwin.display), managed, name);
}
