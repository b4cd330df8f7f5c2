/*
 * Reads the X server's names for the keys and writes an [xkeymap] text that ties keycodes to KEY_*
 * numbers by place on the keyboard. read_key_names collects keycode and name pairs;
 * key_places_section looks the names up in kPlaces and writes a line for each match. The table's
 * own keycodes stand in when nothing matched.
 */
#include "KeyPlaces.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {
struct Place {
    const char* name;
    int us_key; // the library's KEY_* number; this library cannot include its header
    int evdev_keycode;
};

// KEY_A is 1 ... KEY_Z 26, KEY_0 27 ... KEY_9 36.
const Place kPlaces[] = {
    {"TLDE", 60, 49}, {"AE01", 28, 10}, {"AE02", 29, 11}, {"AE03", 30, 12}, {"AE04", 31, 13},
    {"AE05", 32, 14}, {"AE06", 33, 15}, {"AE07", 34, 16}, {"AE08", 35, 17}, {"AE09", 36, 18},
    {"AE10", 27, 19}, {"AE11", 61, 20}, {"AE12", 62, 21},

    {"AD01", 17, 24}, {"AD02", 23, 25}, {"AD03", 5, 26},  {"AD04", 18, 27}, {"AD05", 20, 28},
    {"AD06", 25, 29}, {"AD07", 21, 30}, {"AD08", 9, 31},  {"AD09", 15, 32}, {"AD10", 16, 33},
    {"AD11", 65, 34}, {"AD12", 66, 35},

    {"AC01", 1, 38},  {"AC02", 19, 39}, {"AC03", 4, 40},  {"AC04", 6, 41},  {"AC05", 7, 42},
    {"AC06", 8, 43},  {"AC07", 10, 44}, {"AC08", 11, 45}, {"AC09", 12, 46}, {"AC10", 68, 47},
    {"AC11", 69, 48}, {"BKSL", 70, 51},

    {"LSGT", 71, 94}, {"AB01", 26, 52}, {"AB02", 24, 53}, {"AB03", 3, 54},  {"AB04", 22, 55},
    {"AB05", 2, 56},  {"AB06", 14, 57}, {"AB07", 13, 58}, {"AB08", 72, 59}, {"AB09", 73, 60},
    {"AB10", 74, 61},
};

const Place* place_named(const std::string& name) {
    for (const Place& p : kPlaces)
        if (name == p.name) return &p;
    return nullptr;
}
} // namespace

std::vector<KeyName> read_key_names() {
    std::vector<KeyName> names;
    Display* display = XOpenDisplay(nullptr);
    // An empty list is a usable answer: key_places_section then falls back on the table's
    // keycodes.
    if (!display) return names;
    int opcode, event, error, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(display, &opcode, &event, &error, &major, &minor)) {
        // Asks for no map components: the description only carries the keycode range and the names
        // fetched next.
        XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
        if (keyboard && XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success &&
            keyboard->names && keyboard->names->keys) {
            for (int code = keyboard->min_key_code; code <= keyboard->max_key_code; ++code) {
                const char* name = keyboard->names->keys[code].name;
                // XKB names are four bytes, padded with NULs but not terminated when full, as
                // "AE01" is, so the length is bounded.
                std::string text(name, strnlen(name, XkbKeyNameLength));
                if (!text.empty()) names.push_back({code, std::move(text)});
            }
        }
        if (keyboard) XkbFreeKeyboard(keyboard, 0, True);
    }
    XCloseDisplay(display);
    return names;
}

std::string key_places_section(const std::vector<KeyName>& names) {
    std::vector<std::pair<int, int>> pins; // keycode, KEY_*
    for (const KeyName& key : names)
        if (const Place* p = place_named(key.name)) pins.emplace_back(key.keycode, p->us_key);
    // All or nothing: one matched name is enough to keep every table keycode out. In the fallback,
    // AD01 gives "keycode24 = 17".
    if (pins.empty())
        for (const Place& p : kPlaces)
            pins.emplace_back(p.evdev_keycode, p.us_key);
    std::sort(pins.begin(), pins.end());

    std::string text = "[xkeymap]\n";
    for (const auto& [keycode, us_key] : pins)
        text += "keycode" + std::to_string(keycode) + " = " + std::to_string(us_key) + "\n";
    return text;
}
