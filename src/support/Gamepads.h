#pragma once

#include <atomic>

// Two pads beside the keyboard (--gamepads). Each pad is merged once a frame
// into the library's key[], as the keys its player or the menus read: the
// game's loops read key[] and nothing else.

struct JOYSTICK_INFO;

// Four keys, one a direction.
struct DirectionKeys {
    int up, down, right, left;
};

// The keys the game reads, from its own table (the game's Controls.h): the
// keys the pads press.
struct ControlScheme {
    DirectionKeys menus;      // every pad's directions in the menus
    DirectionKeys players[2]; // pad n's directions in play
    int choose, back;         // every pad's first and second buttons
};

// Set from the command line before the library starts, with the game's
// control scheme; off, nothing below makes a joystick call.
void use_gamepads(bool on, const ControlScheme& controls);

// After install_keyboard: opens the pads and follows the keyboard. No pad,
// or a failure, leaves the game as it is without the option.
void start_gamepads();

// What the frame's keys serve: the menus (every pad as the menus' keys) or
// the boats (pad n as player n's).
enum class PadUse { menus, boats };

// Once a frame, where it is presented: polls the pads and merges them.
void merge_gamepads(PadUse use);

struct PadDirections {
    bool up = false, down = false, right = false, left = false;
};

// One pad's sticks to directions. A stick counts beyond a quarter of its
// travel. A throttle never steers, nor does an axis found off centre at the
// first reading: a trigger pairs with a stick axis in the library and rests
// at one end.
class PadReader {
  public:
    static constexpr int kDeadZone = 32; // of 127

    PadDirections read(const JOYSTICK_INFO& pad);

  private:
    static constexpr int kSticks = 5, kAxes = 3; // the library's own limits
    bool first_ = true;
    bool at_rest_off_centre_[kSticks][kAxes] = {};
};

// Pads' wishes laid over key[] without fighting the keyboard: a key the pads
// let go is cleared only if the keyboard does not hold it, as the keyboard's
// own events say.
class KeyMerge {
  public:
    static constexpr int kKeys = 127; // the size of key[]

    explicit KeyMerge(volatile char* keys) : keys_(keys) {}
    // The keys held before the callback was in place.
    void take_keys_as_held();
    // From the keyboard driver's low-level callback: scancode, top bit set
    // on release.
    void keyboard_event(int scancode);
    // The keys the pads hold this frame (kKeys entries).
    void apply(const bool* wanted);

  private:
    volatile char* keys_;
    std::atomic<bool> keyboard_[kKeys] = {}; // written on the library's thread
    bool pads_[kKeys] = {};
    bool recheck_[kKeys] = {};
};
