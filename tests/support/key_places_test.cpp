// The [xkeymap] section that puts player 2 on the W A S D places whatever
// the layout, read back through the library's own configuration reader.

#include "linux/KeyPlaces.h"

#include <allegro.h>
#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

struct Key {
    int keycode;
    std::string name;
    int us_key; // 0: a key that keeps what the layout gives it
};
using Keys = std::vector<Key>;

// A row of the typing block: <row>01, <row>02 ... on keycodes from `first`.
Keys row(const std::string& prefix, int first, const std::vector<int>& us_keys) {
    Keys keys;
    for (std::size_t i = 0; i < us_keys.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        keys.push_back({first + int(i), prefix + (i < 9 ? "0" : "") + n, us_keys[i]});
    }
    return keys;
}

Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What an evdev server (Xorg, Xwayland, Xvfb) names: the typing block, and
// keys around it that stay the layout's.
const Keys kEvdev =
    row("AE", 10,
        {KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9, KEY_0, KEY_MINUS,
         KEY_EQUALS}) +
    row("AD", 24,
        {KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O, KEY_P, KEY_OPENBRACE,
         KEY_CLOSEBRACE}) +
    row("AC", 38,
        {KEY_A, KEY_S, KEY_D, KEY_F, KEY_G, KEY_H, KEY_J, KEY_K, KEY_L, KEY_COLON, KEY_QUOTE}) +
    row("AB", 52,
        {KEY_Z, KEY_X, KEY_C, KEY_V, KEY_B, KEY_N, KEY_M, KEY_COMMA, KEY_STOP, KEY_SLASH}) +
    Keys{{49, "TLDE", KEY_TILDE},
         {51, "BKSL", KEY_BACKSLASH},
         {94, "LSGT", KEY_BACKSLASH2},
         {9, "ESC", 0},
         {36, "RTRN", 0},
         {65, "SPCE", 0},
         {111, "UP", 0},
         {113, "LEFT", 0},
         {97, "AB11", 0},
         {132, "AE13", 0}};

// A Sun type 6 server: the W place is 62, and evdev's W number 25 is F9.
const Keys kSun = row("AD", 61, {KEY_Q, KEY_W}) + row("AC", 84, {KEY_A, KEY_S, KEY_D}) +
                  row("AB", 107, {KEY_Z}) + Keys{{25, "FK09", 0}, {27, "UP", 0}, {96, "RTRN", 0}};

std::vector<KeyName> names_of(const Keys& keys) {
    std::vector<KeyName> names;
    for (const Key& k : keys)
        names.push_back({k.keycode, k.name});
    return names;
}

std::map<int, int> pins_of(const Keys& keys) {
    std::map<int, int> pins;
    for (const Key& k : keys)
        if (k.us_key) pins[k.keycode] = k.us_key;
    return pins;
}

// Every keycode the library would take from the section.
std::map<int, int> read_back(const std::string& section) {
    override_config_data(section.data(), static_cast<int>(section.size()));
    std::map<int, int> pins;
    for (int code = 0; code < 256; ++code) {
        const std::string option = "keycode" + std::to_string(code);
        if (int key = get_config_int("xkeymap", option.c_str(), 0)) pins[code] = key;
    }
    return pins;
}

struct KeyPlaces : ::testing::Test {
    static void SetUpTestSuite() {
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, std::atexit), 0);
        // A developer's own allegro.cfg says nothing here.
        set_config_data("", 0);
    }
};

TEST_F(KeyPlaces, PinEveryKeyOfTheTypingBlockToTheUsKeyAtItsPlace) {
    const struct {
        const char* server;
        std::vector<KeyName> names;
        std::map<int, int> pins;
    } cases[] = {
        {"evdev", names_of(kEvdev), pins_of(kEvdev)},
        {"Sun type 6", names_of(kSun), pins_of(kSun)},
        {"no names: the evdev numbers", {}, pins_of(kEvdev)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        EXPECT_EQ(read_back(key_places_section(c.names)), c.pins);
    }
}

} // namespace
