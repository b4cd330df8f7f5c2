// The pads' thread: SDL's game controller layer, polled a few hundred times
// a second, laid over key[] through KeyMerge. SDL is started on this thread
// and only touched here.

#include "Gamepads.h"

#include <SDL.h>
#include <allegro.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Short beside a frame at the players' pace (5 ms at --fps 200), and a
// fraction of a per cent of a core at rest (bench/pads).
constexpr auto kPass = std::chrono::milliseconds(4);

struct Pad {
    SDL_JoystickID id;
    SDL_GameController* controller;
};

struct Pads {
    explicit Pads(const ControlScheme& controls) : keys(controls) {}

    std::mutex lock; // over keys, merge and key[]'s writes from here
    PadKeys keys;
    KeyMerge merge{key};
    PadState states[PadKeys::kPads];
    int count = 0;

    std::mutex started_lock;
    std::condition_variable started_signal;
    bool started = false;

    // The keys for the pads' last states on the current screen, laid over key[].
    void apply_locked() {
        bool wanted[PadKeys::kKeys];
        keys.wanted(states, count, wanted);
        merge.apply(wanted);
    }
};

bool wanted_on = false;
ControlScheme scheme{};
// Made once and never freed: the thread may still run while the process
// ends, after static objects are gone.
Pads* pads = nullptr;

void follow_keyboard(int scancode) { pads->merge.keyboard_event(scancode); }

PadState read_pad(SDL_GameController* c) {
    PadState s;
    auto held = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
    auto axis = [c](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(c, a); };
    s.up = held(SDL_CONTROLLER_BUTTON_DPAD_UP);
    s.down = held(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    s.right = held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    s.left = held(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    // The triggers are axes of their own here, and never steer.
    steer_by_stick(s, axis(SDL_CONTROLLER_AXIS_LEFTX), axis(SDL_CONTROLLER_AXIS_LEFTY));
    steer_by_stick(s, axis(SDL_CONTROLLER_AXIS_RIGHTX), axis(SDL_CONTROLLER_AXIS_RIGHTY));
    s.south = held(SDL_CONTROLLER_BUTTON_A);
    s.east = held(SDL_CONTROLLER_BUTTON_B);
    s.start = held(SDL_CONTROLLER_BUTTON_START);
    return s;
}

void announce_started() {
    std::lock_guard<std::mutex> hold(pads->started_lock);
    pads->started = true;
    pads->started_signal.notify_all();
}

int run_pads(void*) {
    // The game's own end handlers stay: SDL would turn SIGINT and SIGTERM
    // into quit events nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
        announce_started();
        return 0;
    }
    std::vector<Pad> open; // in the order they were found
    bool first = true;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_CONTROLLERDEVICEADDED) {
                SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
                if (!c) continue;
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                bool known = false;
                for (const Pad& p : open)
                    known |= p.id == id;
                if (known)
                    SDL_GameControllerClose(c); // opened twice: SDL counts the opens
                else
                    open.push_back({id, c});
            } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
                for (std::size_t n = 0; n < open.size(); ++n) {
                    if (open[n].id != e.cdevice.which) continue;
                    SDL_GameControllerClose(open[n].controller);
                    open.erase(open.begin() + static_cast<long>(n));
                    std::lock_guard<std::mutex> hold(pads->lock);
                    pads->keys.removed(static_cast<int>(n));
                    break;
                }
            }
        }
        PadState states[PadKeys::kPads];
        const int count =
            open.size() < PadKeys::kPads ? static_cast<int>(open.size()) : PadKeys::kPads;
        for (int n = 0; n < count; ++n)
            states[n] = read_pad(open[static_cast<std::size_t>(n)].controller);
        {
            std::lock_guard<std::mutex> hold(pads->lock);
            for (int n = 0; n < PadKeys::kPads; ++n)
                pads->states[n] = states[n];
            pads->count = count;
            pads->apply_locked();
        }
        if (first) {
            first = false;
            announce_started();
        }
        std::this_thread::sleep_for(kPass);
    }
}
} // namespace

void use_gamepads(bool on, const ControlScheme& controls) {
    wanted_on = on;
    scheme = controls;
}

void start_gamepads() {
    if (!wanted_on || pads) return;
    pads = new Pads(scheme);
    {
        std::lock_guard<std::mutex> hold(pads->lock);
        pads->merge.take_keys_as_held();
        keyboard_lowlevel_callback = follow_keyboard;
    }
    // SDL's own thread, for its name, which the benchmark looks for.
    SDL_Thread* thread = SDL_CreateThread(run_pads, "rumo-pads", nullptr);
    if (!thread) return;
    SDL_DetachThread(thread);
    std::unique_lock<std::mutex> wait(pads->started_lock);
    pads->started_signal.wait(wait, [] { return pads->started; });
}

// The thread keeps key[] current: nothing waits for a frame's end.
void read_pads_at_frame_end() {}

bool pad_holds_key(int scancode) {
    if (!pads) return false;
    std::lock_guard<std::mutex> hold(pads->lock);
    return pads->merge.pads_hold(scancode);
}

PadScreenScope::PadScreenScope(PadScreen shown) : previous_(PadScreen::root) {
    if (!pads) return;
    std::lock_guard<std::mutex> hold(pads->lock);
    previous_ = pads->keys.screen();
    pads->keys.enter(shown);
    pads->apply_locked();
}

PadScreenScope::~PadScreenScope() {
    if (!pads) return;
    std::lock_guard<std::mutex> hold(pads->lock);
    pads->keys.enter(previous_);
    pads->apply_locked();
}
