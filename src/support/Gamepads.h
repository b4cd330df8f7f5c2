#pragma once

#include <atomic>

// Pads beside the keyboard (--gamepads), through SDL's game controller
// layer. A thread of their own lays them over the library's key[] as the
// keys their player or the menus read, the way the keyboard's thread does:
// the game's loops read key[] and nothing else, whenever they like.

// Four keys, one a direction.
struct DirectionKeys {
    int up, down, right, left;
};

// The keys the game reads, from its own table (the game's Controls.h): the
// keys the pads press.
struct ControlScheme {
    DirectionKeys menus;      // every pad's directions in the menus
    DirectionKeys players[2]; // pad n's directions in play
    int choose, back;         // the south button; the east one, and Start in play
};

// Set from the command line before the library starts, with the game's
// control scheme; off, nothing below makes an SDL call.
void use_gamepads(bool on, const ControlScheme& controls);

// After install_keyboard: starts the pads' thread and returns once it has
// read the pads found at start. A failure leaves the game as it is without
// the option.
void start_gamepads();

// Whether a pad holds the library's key `scancode` now: a key the keyboard
// has let go of elsewhere is not to be let go of while a pad holds it.
bool pad_holds_key(int scancode);

// From each frame's end: where the pads have no thread of their own (the
// page), they are read here; elsewhere it does nothing.
void read_pads_at_frame_end();

// The screen the game shows, which decides what a pad's buttons mean.
enum class PadScreen { root, credits, dialog, play };

// For the lifetime of one screen's loop; on the way out the screen before
// it is back, at once, before the caller reads a key.
class PadScreenScope {
  public:
    explicit PadScreenScope(PadScreen shown);
    ~PadScreenScope();
    PadScreenScope(const PadScreenScope&) = delete;
    PadScreenScope& operator=(const PadScreenScope&) = delete;

  private:
    PadScreen previous_;
};

// One pad as the game needs it, read through the controller's mapping.
struct PadState {
    bool up = false, down = false, right = false, left = false;
    bool south = false, east = false, start = false;
};

// A stick's two axes (SDL's -32768..32767, y down) added to the directions;
// a stick counts beyond a quarter of its travel.
void steer_by_stick(PadState& pad, int x, int y);

// The keys the pads hold on one screen. Directions count wherever they are
// held; a button counts only on the screen where it was pressed, so one
// press never does two things: held on into the next screen it is let go
// there until pressed again.
class PadKeys {
  public:
    static constexpr int kKeys = 127; // the size of key[]
    static constexpr int kPads = 8;   // pads past these are not read

    explicit PadKeys(const ControlScheme& controls) : controls_(controls) {}

    // A new screen: the buttons held now stop counting.
    void enter(PadScreen shown);
    PadScreen screen() const { return screen_; }
    // The keys `count` pads, in the order they were found, hold (kKeys
    // entries, cleared first).
    void wanted(const PadState* pads, int count, bool* keys);
    // Pad n is gone: those after it move up a place, with what they hold.
    void removed(int n);

  private:
    ControlScheme controls_;
    PadScreen screen_ = PadScreen::root;
    PadState held_[kPads];
    PadState stale_[kPads]; // held across a change of screen
};

// Pads' wishes laid over key[] without fighting the keyboard: a key the pads
// let go is cleared only if the keyboard does not hold it, as the keyboard's
// own events say.
class KeyMerge {
  public:
    static constexpr int kKeys = PadKeys::kKeys;

    explicit KeyMerge(volatile char* keys) : keys_(keys) {}
    // The keys held before the callback was in place.
    void take_keys_as_held();
    // From the keyboard driver's low-level callback: scancode, top bit set
    // on release.
    void keyboard_event(int scancode);
    // The keys the pads hold now (kKeys entries).
    void apply(const bool* wanted);
    // Whether the pads hold key k (the keyboard may too).
    bool pads_hold(int k) const { return k >= 0 && k < kKeys && pads_[k]; }

  private:
    volatile char* keys_;
    std::atomic<bool> keyboard_[kKeys] = {}; // written on the library's thread
    bool pads_[kKeys] = {};
    bool recheck_[kKeys] = {};
};
