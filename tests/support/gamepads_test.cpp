// What a pad's state means on each screen, and the merge of the pads' keys
// with the keyboard's: no SDL, no device.

#include "Controls.h"
#include "Gamepads.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string held(const bool* keys) {
    const struct {
        int key;
        const char* name;
    } names[] = {{KEY_UP, "Up"},       {KEY_DOWN, "Down"}, {KEY_RIGHT, "Right"}, {KEY_LEFT, "Left"},
                 {KEY_W, "W"},         {KEY_S, "S"},       {KEY_D, "D"},         {KEY_A, "A"},
                 {KEY_ENTER, "Enter"}, {KEY_ESC, "Escape"}};
    std::string out;
    int unnamed = 0;
    for (int k = 0; k < PadKeys::kKeys; ++k)
        unnamed += keys[k];
    for (const auto& n : names) {
        if (!keys[n.key]) continue;
        out += std::string(out.empty() ? "" : " ") + n.name;
        --unnamed;
    }
    if (unnamed) out += " and " + std::to_string(unnamed) + " more";
    return out.empty() ? "none" : out;
}

PadState pad(const char* what) {
    PadState p;
    const std::string w = what;
    p.up = w.find('u') != std::string::npos;
    p.down = w.find('d') != std::string::npos;
    p.right = w.find('r') != std::string::npos;
    p.left = w.find('l') != std::string::npos;
    p.south = w.find('S') != std::string::npos;
    p.east = w.find('E') != std::string::npos;
    p.start = w.find('T') != std::string::npos;
    return p;
}

TEST(Gamepads, SticksCountBeyondAQuarterOfTheirTravel) {
    const struct {
        int x, y;
        const char* want;
    } cases[] = {
        {0, 0, "none"},     {8192, 0, "none"},     {8193, 0, "r"},
        {-8192, 0, "none"}, {-8193, 0, "l"},       {0, -8193, "u"},
        {0, 8193, "d"},     {32767, -32768, "ur"}, {-32768, 32767, "dl"},
    };
    for (const auto& c : cases) {
        PadState p;
        steer_by_stick(p, c.x, c.y);
        std::string got;
        if (p.up) got += 'u';
        if (p.down) got += 'd';
        if (p.right) got += 'r';
        if (p.left) got += 'l';
        EXPECT_EQ(got.empty() ? "none" : got, c.want) << c.x << ", " << c.y;
    }
}

TEST(Gamepads, WhatPadsHoldOnEachScreen) {
    const struct {
        const char* what;
        PadScreen screen;
        std::vector<const char*> pads;
        const char* want;
    } cases[] = {
        {"menus: every pad is the arrows", PadScreen::root, {"u", "r"}, "Up Right"},
        {"dialog: the arrows too", PadScreen::dialog, {"", "l"}, "Left"},
        {"menus: down", PadScreen::root, {"d"}, "Down"},
        {"menus: left", PadScreen::credits, {"l"}, "Left"},
        {"play: a lone pad is player 1's", PadScreen::play, {"u"}, "Up"},
        {"play: pad 1 down", PadScreen::play, {"d", ""}, "Down"},
        {"play: pad 1 right", PadScreen::play, {"r", ""}, "Right"},
        {"play: pad 1 left", PadScreen::play, {"l", ""}, "Left"},
        {"play: pad 2 up is player 2's", PadScreen::play, {"", "u"}, "W"},
        {"play: pad 2 down", PadScreen::play, {"", "d"}, "S"},
        {"play: pad 2 right", PadScreen::play, {"", "r"}, "D"},
        {"play: pad 2 left", PadScreen::play, {"", "l"}, "A"},
        {"play: both pads at once", PadScreen::play, {"r", "u"}, "Right W"},
        {"play: a third pad steers no boat", PadScreen::play, {"", "", "u"}, "none"},
        {"south is Enter everywhere", PadScreen::credits, {"S"}, "Enter"},
        {"south in play", PadScreen::play, {"", "S"}, "Enter"},
        {"back does nothing in the root menu", PadScreen::root, {"E"}, "none"},
        {"nor does start", PadScreen::root, {"T"}, "none"},
        {"back leaves the credits", PadScreen::credits, {"E"}, "Escape"},
        {"start does not", PadScreen::credits, {"T"}, "none"},
        {"back in the dialog", PadScreen::dialog, {"E"}, "Escape"},
        {"start in the dialog does nothing", PadScreen::dialog, {"T"}, "none"},
        {"start in play opens the dialog", PadScreen::play, {"T"}, "Escape"},
        {"back in play too", PadScreen::play, {"", "E"}, "Escape"},
    };
    for (const auto& c : cases) {
        PadKeys keys(kControls);
        keys.enter(c.screen);
        std::vector<PadState> pads;
        for (const char* p : c.pads)
            pads.push_back(pad(p));
        bool wanted[PadKeys::kKeys];
        keys.wanted(pads.data(), static_cast<int>(pads.size()), wanted);
        EXPECT_EQ(held(wanted), c.want) << c.what;
    }
}

// One pad through a script: a screen's letter (R root, C credits, D dialog,
// P play) enters it, any other word is the pad's state for a pass (as
// pad() reads it, "-" for nothing held), and the keys after each pass.
TEST(Gamepads, AButtonCountsOnlyOnTheScreenWhereItWasPressed) {
    const struct {
        const char* what;
        std::vector<const char*> script;
        std::vector<const char*> want;
    } cases[] = {
        {"back held from the credits into the root menu, and pressed again there",
         {"C", "E", "R", "E", "-", "E"},
         {"Escape", "none", "none", "none"}},
        {"south held from the dialog's yes into the root menu",
         {"D", "S", "R", "S", "S", "-", "S"},
         {"Enter", "none", "none", "none", "Enter"}},
        {"start held from play into the dialog and back",
         {"P", "T", "D", "T", "P", "T", "-", "T"},
         {"Escape", "none", "none", "none", "Escape"}},
        {"let go and pressed again on the new screen",
         {"C", "E", "-", "R", "E", "D", "E"},
         {"Escape", "none", "none", "none"}},
        {"directions go on across screens", {"R", "uS", "P", "uS"}, {"Up Enter", "Up"}},
        {"the same screen again changes nothing", {"P", "T", "P", "T"}, {"Escape", "Escape"}},
    };
    for (const auto& c : cases) {
        PadKeys keys(kControls);
        std::vector<std::string> seen;
        for (const std::string step : c.script) {
            if (step == "R" || step == "C" || step == "D" || step == "P") {
                keys.enter(step == "R"   ? PadScreen::root
                           : step == "C" ? PadScreen::credits
                           : step == "D" ? PadScreen::dialog
                                         : PadScreen::play);
                continue;
            }
            const PadState p = pad(step.c_str());
            bool wanted[PadKeys::kKeys];
            keys.wanted(&p, 1, wanted);
            seen.push_back(held(wanted));
        }
        std::vector<std::string> want(c.want.begin(), c.want.end());
        EXPECT_EQ(seen, want) << c.what;
    }
}

TEST(Gamepads, APadPulledOutTakesItsHeldButtonsAlong) {
    // Pad 2 holds back from the credits into the root menu; pad 1 goes, and
    // pad 2, first now, is still let go until it presses back again.
    PadKeys keys(kControls);
    keys.enter(PadScreen::credits);
    PadState two[] = {pad("-"), pad("E")};
    bool wanted[PadKeys::kKeys];
    keys.wanted(two, 2, wanted);
    EXPECT_EQ(held(wanted), "Escape");
    keys.enter(PadScreen::dialog);
    keys.removed(0);
    const PadState one[] = {pad("E")};
    keys.wanted(one, 1, wanted);
    EXPECT_EQ(held(wanted), "none") << "the held press moved with its pad";
    const PadState none[] = {pad("-")};
    keys.wanted(none, 1, wanted);
    keys.wanted(one, 1, wanted);
    EXPECT_EQ(held(wanted), "Escape");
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

} // namespace
