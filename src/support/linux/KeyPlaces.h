#pragma once

#include <string>
#include <vector>

// The library's X keyboard driver gives each X keycode the KEY_* of the
// symbol that the layout puts there, so under AZERTY, Dvorak or a Cyrillic
// layout KEY_W is some other key than the one at the W place. Its
// [xkeymap] section (keycode<N> = <KEY_* number>) pins a keycode instead.

// One key of the X server: its keycode and its XKB name ("AD02" is the key
// at the W place of a US keyboard).
struct KeyName {
    int keycode;
    std::string name;
};

// The key names of the X server in DISPLAY, read on a connection of its
// own that is closed before returning. Empty when the server cannot be
// reached or gives no names.
std::vector<KeyName> read_key_names();

// The [xkeymap] section that pins every key of the typing block (the
// letters, the digit row and the punctuation around them) to the KEY_* the
// US layout has at its place, so that no layout puts a letter on two keys.
// Keys are found by name; when no name is one of theirs, by the standard
// evdev keycodes (Xorg, Xwayland, Xvfb).
std::string key_places_section(const std::vector<KeyName>& names);
