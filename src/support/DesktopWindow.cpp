/*
 * Gives an X11 window its icons and UTF-8 name through a connection of its own, opened and closed
 * within the one call.
 */
#include "DesktopWindow.h"

#include "WindowIcons.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstring>
#include <iterator>
#include <vector>

void set_desktop_properties(const char* display, unsigned long window, const char* name) {
    Display* x = XOpenDisplay(display);
    if (!x) return;
    // Format 32 properties travel as longs on the client's side.
    const std::vector<long> icons(std::begin(kWindowIcons), std::end(kWindowIcons));
    // The count is in 32-bit items, not bytes.
    XChangeProperty(x, window, XInternAtom(x, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(icons.data()),
                    static_cast<int>(icons.size()));
    XChangeProperty(x, window, XInternAtom(x, "_NET_WM_NAME", False),
                    XInternAtom(x, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name),
                    static_cast<int>(std::strlen(name)));
    // Closing also sends the two requests, which until here may only sit in Xlib's buffer.
    XCloseDisplay(x);
}
