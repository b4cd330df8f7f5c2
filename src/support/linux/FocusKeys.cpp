#include "../FocusKeys.h"

#include "../Gamepads.h"

#include <X11/Xlib.h>
#include <allegro.h>
#include <atomic>
#include <xalleg.h>

namespace {
std::atomic<bool> away{false};
Display* keys_connection = nullptr;

// On the library's X thread, several times a change (two windows).
void went_out() { away = true; }
void came_in() { away = false; }
} // namespace

void watch_focus_and_keys() {
    // The X11 windowed driver takes only this mode; it runs the callbacks.
    if (set_display_switch_mode(SWITCH_BACKGROUND) == 0) {
        set_display_switch_callback(SWITCH_OUT, went_out);
        set_display_switch_callback(SWITCH_IN, came_in);
    }
    if (_xwin.display) keys_connection = XOpenDisplay(DisplayString(_xwin.display));
}

bool in_background() { return away; }

void let_go_of_released_keys() {
    if (!keys_connection) return;
    char down[32];
    XQueryKeymap(keys_connection, down);
    for (int code = 8; code < 256; ++code) {
        const int scancode = _xwin.keycode_to_scancode[code];
        if (scancode <= 0 || scancode >= KEY_MAX || !key[scancode]) continue;
        if (!(down[code / 8] & (1 << (code % 8))) && !pad_holds_key(scancode)) key[scancode] = 0;
    }
}
