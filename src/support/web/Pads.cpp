// The page's pads, through the library's web driver (the Gamepad API's
// standard mapping: stick 0 the left stick, stick 1 the cross, buttons by
// their standard numbers). A page has no thread to spare for them, so they
// are read at each frame's end and whenever the screen changes.

#include "../Gamepads.h"

#include <allegro.h>

namespace {
constexpr int kSouth = 0, kEast = 1, kStart = 9;
constexpr int kPads = 2;

bool wanted_on = false;
bool running = false;
ControlScheme scheme{};
PadKeys* keys = nullptr;
KeyMerge merge(key);

void follow_keyboard(int scancode) { merge.keyboard_event(scancode); }

// The driver's -127..127 in SDL's range, which steer_by_stick reads.
int wide(int pos) { return pos * 258; }

PadState read_pad(const JOYSTICK_INFO& pad) {
    PadState s;
    for (int stick = 0; stick < 2 && stick < pad.num_sticks; ++stick)
        steer_by_stick(s, wide(pad.stick[stick].axis[0].pos), wide(pad.stick[stick].axis[1].pos));
    auto held = [&pad](int b) { return b < pad.num_buttons && pad.button[b].b != 0; };
    s.south = held(kSouth);
    s.east = held(kEast);
    s.start = held(kStart);
    return s;
}

void lay_pads() {
    poll_joystick();
    PadState states[kPads];
    const int count = num_joysticks < kPads ? num_joysticks : kPads;
    for (int n = 0; n < count; ++n)
        states[n] = read_pad(joy[n]);
    bool wanted[PadKeys::kKeys];
    keys->wanted(states, count, wanted);
    merge.apply(wanted);
}
} // namespace

void use_gamepads(bool on, const ControlScheme& controls) {
    wanted_on = on;
    scheme = controls;
}

void start_gamepads() {
    if (!wanted_on || running) return;
    if (install_joystick(JOY_TYPE_AUTODETECT) != 0 || num_joysticks == 0) return;
    keys = new PadKeys(scheme);
    keyboard_lowlevel_callback = follow_keyboard;
    merge.take_keys_as_held();
    running = true;
    lay_pads();
}

void read_pads_at_frame_end() {
    if (running) lay_pads();
}

bool pad_holds_key(int scancode) { return running && merge.pads_hold(scancode); }

PadScreenScope::PadScreenScope(PadScreen shown) : previous_(PadScreen::root) {
    if (!running) return;
    previous_ = keys->screen();
    keys->enter(shown);
    lay_pads();
}

PadScreenScope::~PadScreenScope() {
    if (!running) return;
    keys->enter(previous_);
    lay_pads();
}
