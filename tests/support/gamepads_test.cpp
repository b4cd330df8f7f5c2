// Pads to directions from a hand-set joy[] entry, and the merge of the pads'
// keys with the keyboard's: no library call, no device.

#include "Controls.h"
#include "Gamepads.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Push {
    int stick, axis, pos;
};

// The library's joydev layout of an eight-axis pad (left stick, a trigger
// paired with the right stick's x, the right stick's y with the other
// trigger, the d-pad), with an odd ninth axis as its throttle.
JOYSTICK_INFO pad_with(const std::vector<Push>& pushes) {
    JOYSTICK_INFO pad = {};
    pad.flags = JOYFLAG_ANALOGUE;
    pad.num_sticks = 5;
    pad.num_buttons = 11;
    for (int s = 0; s < 4; ++s) {
        pad.stick[s].flags = JOYFLAG_ANALOGUE | JOYFLAG_SIGNED;
        pad.stick[s].num_axis = 2;
    }
    pad.stick[4].flags = JOYFLAG_ANALOGUE | JOYFLAG_UNSIGNED;
    pad.stick[4].num_axis = 1;
    for (const Push& p : pushes)
        pad.stick[p.stick].axis[p.axis].pos = p.pos;
    return pad;
}

std::string text(const PadDirections& d) {
    std::string out;
    if (d.up) out += "up ";
    if (d.down) out += "down ";
    if (d.right) out += "right ";
    if (d.left) out += "left ";
    return out.empty() ? "none" : out.substr(0, out.size() - 1);
}

TEST(Gamepads, SticksToDirections) {
    const struct {
        const char* what;
        std::vector<Push> at_start, now;
        const char* want;
    } cases[] = {
        {"centred", {}, {}, "none"},
        {"left stick right", {}, {{0, 0, 127}}, "right"},
        {"left stick left", {}, {{0, 0, -127}}, "left"},
        {"left stick up", {}, {{0, 1, -127}}, "up"},
        {"left stick down", {}, {{0, 1, 127}}, "down"},
        {"a diagonal gives both, as two keys would", {}, {{0, 0, 90}, {0, 1, -90}}, "up right"},
        {"d-pad, the fourth stick, up", {}, {{3, 1, -127}}, "up"},
        {"d-pad left", {}, {{3, 0, -127}}, "left"},
        {"right stick down", {}, {{2, 1, 127}}, "down"},
        {"two sticks at once", {}, {{0, 0, 127}, {3, 1, 127}}, "down right"},
        {"throttle pushed", {}, {{4, 0, 127}}, "none"},
        {"throttle at its other end", {}, {{4, 0, -127}}, "none"},
        {"inside the dead zone, right", {}, {{0, 0, 32}}, "none"},
        {"just beyond it, right", {}, {{0, 0, 33}}, "right"},
        {"inside the dead zone, left", {}, {{0, 0, -32}}, "none"},
        {"just beyond it, left", {}, {{0, 0, -33}}, "left"},
        {"inside the dead zone, up", {}, {{0, 1, -32}}, "none"},
        {"just beyond it, down", {}, {{0, 1, 33}}, "down"},
        {"a trigger resting at one end", {{1, 0, -127}}, {{1, 0, -127}}, "none"},
        {"a trigger pressed", {{1, 0, -127}}, {{1, 0, 127}}, "none"},
        {"a stick beside a resting trigger", {{1, 0, -127}}, {{1, 0, -127}, {1, 1, 127}}, "down"},
        {"pushed at start, beyond the dead zone", {{0, 0, 40}}, {{0, 0, 127}}, "none"},
        {"pushed at start, inside it", {{0, 0, 32}}, {{0, 0, 127}}, "right"},
    };
    for (const auto& c : cases) {
        PadReader reader;
        reader.read(pad_with(c.at_start));
        EXPECT_EQ(text(reader.read(pad_with(c.now))), c.want) << c.what;
    }
}

// One key followed through a script of events, one letter each:
//   K the keyboard presses it (the driver sets key[], then calls back)
//   k the keyboard lets go (the driver calls back, then clears key[])
//   D the driver sets key[] and has not called back yet; C its call back
//   x the library clears key[] with no call back (the window lost focus)
//   P a frame with a pad holding the key, p a frame without
//   T the keys held when the pads start
// and the key's state after each letter.
TEST(Gamepads, MergeNeverClearsAKeyTheKeyboardHolds) {
    const struct {
        const char* what;
        const char* script;
        const char* want;
    } cases[] = {
        {"the pad alone", "pPpP p", "01010"},
        {"the keyboard alone: frames do not touch it", "pKpkp", "01100"},
        {"pad let go while the key is held", "KPpp", "1111"},
        {"key let go while the pad holds", "PKkPp", "11010"},
        {"key held before the pads start", "TPp", "111"},
        {"key pressed between the driver and its call back", "PDpCp", "11001"},
        {"focus lost while both are held", "KPxPp", "11010"},
        {"focus lost while the key alone is held", "Kxpp", "1000"},
    };
    const int k = KEY_UP;
    for (const auto& c : cases) {
        volatile char keys[KeyMerge::kKeys] = {};
        KeyMerge merge(keys);
        bool pad[KeyMerge::kKeys] = {}, none[KeyMerge::kKeys] = {};
        pad[k] = true;
        std::string seen;
        for (const char* s = c.script; *s; ++s) {
            switch (*s) {
            case 'K':
                keys[k] = 1;
                merge.keyboard_event(k);
                break;
            case 'k':
                merge.keyboard_event(k | 0x80);
                keys[k] = 0;
                break;
            case 'D':
                keys[k] = 1;
                break;
            case 'C':
                merge.keyboard_event(k);
                break;
            case 'x':
                keys[k] = 0;
                break;
            case 'P':
                merge.apply(pad);
                break;
            case 'p':
                merge.apply(none);
                break;
            case 'T':
                keys[k] = 1;
                merge.take_keys_as_held();
                break;
            default:
                continue;
            }
            seen += keys[k] ? '1' : '0';
        }
        EXPECT_EQ(seen, c.want) << c.what << " (" << c.script << ")";
    }
}

// The pads as the game merges them each frame: which keys each pad's
// directions and buttons stand for, by the pads there are and what the frame
// serves, under the game's own control scheme. The driver is the test's:
// joy[] is set by hand.
TEST(Gamepads, EachPadAndButtonToItsKeys) {
    use_gamepads(true, kControls);
    num_joysticks = 2;
    start_gamepads();
    const struct {
        const char* what;
        int pads;
        PadUse use;
        int pad;          // the pad pushed or pressed
        int buttons;      // the buttons it says it has
        Push push;        // a stick's push, or stick -1
        int button;       // a button pressed, or -1
        std::string want; // the keys held, by name
    } cases[] = {
        {"a lone pad steers player 1", 1, PadUse::boats, 0, 11, {0, 0, 127}, -1, "right"},
        {"pad 1 of two steers player 1", 2, PadUse::boats, 0, 11, {0, 1, -127}, -1, "up"},
        {"pad 2 steers player 2", 2, PadUse::boats, 1, 11, {0, 0, 127}, -1, "D"},
        {"pad 2 up", 2, PadUse::boats, 1, 11, {0, 1, -127}, -1, "W"},
        {"pad 2 down", 2, PadUse::boats, 1, 11, {0, 1, 127}, -1, "S"},
        {"pad 2 left", 2, PadUse::boats, 1, 11, {0, 0, -127}, -1, "A"},
        {"pad 2 in the menus is the arrows", 2, PadUse::menus, 1, 11, {0, 0, -127}, -1, "left"},
        {"a third pad is left alone", 3, PadUse::boats, 2, 11, {0, 0, 127}, -1, ""},
        {"the first button is Enter", 1, PadUse::menus, 0, 11, {-1, 0, 0}, 0, "Enter"},
        {"the second button is Escape", 1, PadUse::menus, 0, 11, {-1, 0, 0}, 1, "Escape"},
        {"pad 2's second button too", 2, PadUse::boats, 1, 11, {-1, 0, 0}, 1, "Escape"},
        {"the third button is nothing", 1, PadUse::menus, 0, 11, {-1, 0, 0}, 2, ""},
        // What the driver leaves past a pad's last button is no press.
        {"a one-button pad has no Escape", 1, PadUse::menus, 0, 1, {-1, 0, 0}, 1, ""},
        {"a pad without buttons has no Enter", 1, PadUse::menus, 0, 0, {-1, 0, 0}, 0, ""},
    };
    const struct {
        int key;
        const char* name;
    } names[] = {{KEY_UP, "up"},       {KEY_DOWN, "down"}, {KEY_RIGHT, "right"}, {KEY_LEFT, "left"},
                 {KEY_W, "W"},         {KEY_S, "S"},       {KEY_D, "D"},         {KEY_A, "A"},
                 {KEY_ENTER, "Enter"}, {KEY_ESC, "Escape"}};
    for (const auto& c : cases) {
        for (int n = 0; n < 3; ++n) {
            joy[n] = pad_with({});
            joy[n].num_buttons = n == c.pad ? c.buttons : 11;
        }
        num_joysticks = c.pads;
        // Centred first, so that no reader takes the push for an axis at rest.
        merge_gamepads(c.use);
        if (c.push.stick >= 0) joy[c.pad].stick[c.push.stick].axis[c.push.axis].pos = c.push.pos;
        if (c.button >= 0) joy[c.pad].button[c.button].b = 1;
        merge_gamepads(c.use);
        std::string held;
        for (const auto& k : names)
            if (key[k.key]) held += std::string(held.empty() ? "" : " ") + k.name;
        EXPECT_EQ(held, c.want) << c.what;
        // Let go, and the frame after, which rechecks what was let go.
        for (int n = 0; n < 3; ++n)
            joy[n] = pad_with({});
        merge_gamepads(c.use);
        merge_gamepads(c.use);
    }
}

} // namespace

// The joystick driver, in the test's hands.
extern "C" int __wrap_install_joystick(int) { return 0; }
extern "C" int __wrap_poll_joystick() { return 0; }
