#include "Gamepads.h"

#include <allegro.h>

namespace {
bool wanted_on = false;
bool running = false;
ControlScheme scheme{};
KeyMerge merge(key);
PadReader readers[2];

// The first button chooses; the second, "back" on most pads, is Escape.
// Start would do too, but its number differs from one make of pad to another.
constexpr int kEnterButton = 0, kEscapeButton = 1;

void follow_keyboard(int scancode) { merge.keyboard_event(scancode); }
} // namespace

PadDirections PadReader::read(const JOYSTICK_INFO& pad) {
    PadDirections out;
    const int sticks = pad.num_sticks < kSticks ? pad.num_sticks : kSticks;
    for (int s = 0; s < sticks; ++s) {
        const JOYSTICK_STICK_INFO& stick = pad.stick[s];
        if (stick.flags & JOYFLAG_UNSIGNED) continue; // a throttle
        const int axes = stick.num_axis < kAxes ? stick.num_axis : kAxes;
        for (int a = 0; a < axes && a < 2; ++a) {
            const int pos = stick.axis[a].pos;
            const bool pushed = pos > kDeadZone || pos < -kDeadZone;
            if (first_ && pushed) at_rest_off_centre_[s][a] = true;
            if (!pushed || at_rest_off_centre_[s][a]) continue;
            if (a == 0)
                (pos < 0 ? out.left : out.right) = true;
            else
                (pos < 0 ? out.up : out.down) = true;
        }
    }
    first_ = false;
    return out;
}

void KeyMerge::keyboard_event(int scancode) {
    const int code = scancode & 0x7f;
    if (code < kKeys) keyboard_[code] = (scancode & 0x80) == 0;
}

void KeyMerge::take_keys_as_held() {
    for (int k = 0; k < kKeys; ++k)
        keyboard_[k] = keys_[k] != 0;
}

void KeyMerge::apply(const bool* wanted) {
    for (int k = 0; k < kKeys; ++k) {
        // Set by us a frame ago and now clear: the library let the key go,
        // with or without a word (it does so when the window loses focus).
        if (pads_[k] && !keys_[k]) keyboard_[k] = false;
        if (wanted[k]) {
            if (!keys_[k]) keys_[k] = 1;
            pads_[k] = true;
        } else if (pads_[k]) {
            pads_[k] = false;
            if (!keyboard_[k]) keys_[k] = 0;
            // The driver may set a key a moment before telling us of it: a
            // clear that fell between the two is undone one frame later.
            recheck_[k] = true;
        } else if (recheck_[k]) {
            recheck_[k] = false;
            if (keyboard_[k] && !keys_[k]) keys_[k] = 1;
        }
    }
}

void use_gamepads(bool on, const ControlScheme& controls) {
    wanted_on = on;
    scheme = controls;
}

void start_gamepads() {
    if (!wanted_on) return;
    if (install_joystick(JOY_TYPE_AUTODETECT) != 0 || num_joysticks == 0) return;
    keyboard_lowlevel_callback = follow_keyboard;
    merge.take_keys_as_held();
    running = true;
}

void merge_gamepads(PadUse use) {
    if (!running) return;
    poll_joystick();
    bool wanted[KeyMerge::kKeys] = {};
    const int pads = num_joysticks < 2 ? num_joysticks : 2;
    for (int n = 0; n < pads; ++n) {
        const PadDirections d = readers[n].read(joy[n]);
        const DirectionKeys& keys = use == PadUse::boats ? scheme.players[n] : scheme.menus;
        wanted[keys.up] |= d.up;
        wanted[keys.down] |= d.down;
        wanted[keys.right] |= d.right;
        wanted[keys.left] |= d.left;
        if (joy[n].num_buttons > kEnterButton)
            wanted[scheme.choose] |= joy[n].button[kEnterButton].b;
        if (joy[n].num_buttons > kEscapeButton)
            wanted[scheme.back] |= joy[n].button[kEscapeButton].b;
    }
    merge.apply(wanted);
}
