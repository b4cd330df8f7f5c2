/*
 * Builds a config section that ties X keycodes to keys by physical position and hands it to the
 * library. pin_key_places drives it: read_key_names lists the X server's keycodes with their
 * names, key_places_section matches those names against the kPlaces table and writes the text, and
 * the result overrides the library's config. An unreachable server yields an empty list, which
 * leads to the table's own keycodes.
 */
#include "KeyPlaces.h"

#include "../KeyPlaces.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <allegro.h>
#include <cstring>
#include <utility>

namespace {
struct Place {
    const char* name;
    int us_key; // the library's KEY_* of the US key there
    int evdev_keycode;
};

// Each name must be unique, since place_named returns the first match. The keycode column is read
// only by the fallback in key_places_section.
const Place kPlaces[] = {
    {"TLDE", KEY_TILDE, 49},      {"AE01", KEY_1, 10},         {"AE02", KEY_2, 11},
    {"AE03", KEY_3, 12},          {"AE04", KEY_4, 13},         {"AE05", KEY_5, 14},
    {"AE06", KEY_6, 15},          {"AE07", KEY_7, 16},         {"AE08", KEY_8, 17},
    {"AE09", KEY_9, 18},          {"AE10", KEY_0, 19},         {"AE11", KEY_MINUS, 20},
    {"AE12", KEY_EQUALS, 21},

    {"AD01", KEY_Q, 24},          {"AD02", KEY_W, 25},         {"AD03", KEY_E, 26},
    {"AD04", KEY_R, 27},          {"AD05", KEY_T, 28},         {"AD06", KEY_Y, 29},
    {"AD07", KEY_U, 30},          {"AD08", KEY_I, 31},         {"AD09", KEY_O, 32},
    {"AD10", KEY_P, 33},          {"AD11", KEY_OPENBRACE, 34}, {"AD12", KEY_CLOSEBRACE, 35},

    {"AC01", KEY_A, 38},          {"AC02", KEY_S, 39},         {"AC03", KEY_D, 40},
    {"AC04", KEY_F, 41},          {"AC05", KEY_G, 42},         {"AC06", KEY_H, 43},
    {"AC07", KEY_J, 44},          {"AC08", KEY_K, 45},         {"AC09", KEY_L, 46},
    {"AC10", KEY_COLON, 47},      {"AC11", KEY_QUOTE, 48},     {"BKSL", KEY_BACKSLASH, 51},

    {"LSGT", KEY_BACKSLASH2, 94}, {"AB01", KEY_Z, 52},         {"AB02", KEY_X, 53},
    {"AB03", KEY_C, 54},          {"AB04", KEY_V, 55},         {"AB05", KEY_B, 56},
    {"AB06", KEY_N, 57},          {"AB07", KEY_M, 58},         {"AB08", KEY_COMMA, 59},
    {"AB09", KEY_STOP, 60},       {"AB10", KEY_SLASH, 61},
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
    if (!display) return names;
    // The version numbers go in as the ones compiled against and come back as the server's, so
    // they must be set before the query.
    int opcode, event, error, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(display, &opcode, &event, &error, &major, &minor)) {
        XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
        if (keyboard && XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success &&
            keyboard->names && keyboard->names->keys) {
            for (int code = keyboard->min_key_code; code <= keyboard->max_key_code; ++code) {
                const char* name = keyboard->names->keys[code].name;
                // A name fills up to four bytes with no terminator when full, as "AD02" does, so
                // the length has to be bounded.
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
    for (const KeyName& named : names)
        if (const Place* p = place_named(named.name)) pins.emplace_back(named.keycode, p->us_key);
    // One matched name is enough to skip this fallback: the two keycode sources are never mixed.
    if (pins.empty())
        for (const Place& p : kPlaces)
            pins.emplace_back(p.evdev_keycode, p.us_key);
    std::sort(pins.begin(), pins.end());

    std::string text = "[xkeymap]\n";
    // A server that names keycode 25 "AD02" gets the line "keycode25 = " followed by KEY_W's
    // number.
    for (const auto& [keycode, us_key] : pins)
        text += "keycode" + std::to_string(keycode) + " = " + std::to_string(us_key) + "\n";
    return text;
}

void pin_key_places() {
    // The driver is null until the library is initialised, so an earlier call pins nothing.
    if (!system_driver || system_driver->id != SYSTEM_XWINDOWS) return;
    const std::string section = key_places_section(read_key_names());
    override_config_data(section.data(), static_cast<int>(section.size()));
}
