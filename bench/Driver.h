#pragma once

// Runs the real game headless and drives it one present at a time: a list
// of steps, each called at every present until it returns true; the next
// step then starts at the next present.

#include "Principal.h"

#include <allegro.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <vector>

namespace bench {

using Step = std::function<bool()>;

// A step that sets input once.
Step act(std::function<void()> f);

// Holds exactly these keys.
void hold(std::initializer_list<int> keys);
void pointer(int x, int y, int buttons);

class Driver {
  public:
    Driver() = default;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    void add(Step s) { steps_.push_back(std::move(s)); }

    // Every root menu that started a game by the mouse finishes that pass,
    // present included, when the game returns, before it sees the end flag.
    void unwinding(int menus);

    // Builds the game on its own large stack and runs it through every step;
    // dies if the game and the steps do not end together.
    void play();

    // The game while it runs.
    Principal& app() { return *reinterpret_cast<Principal*>(storage_); }
    Mapa1& mapa();
    Jogador& p1();
    Jogador& p2();
    BITMAP* overlay(); // the level's overlay: replaced at each screen entry

    void teleport(short x1, short y1, short x2, short y2);
    // Walks with these keys held until a screen entry has replaced the overlay.
    Step walk_to_next_screen(std::initializer_list<int> keys);

    // Bytes of the game's stack in use below the caller.
    std::size_t stack_depth() const;

  private:
    static void body(void* self);
    void at_present();

    alignas(Principal) unsigned char storage_[sizeof(Principal)];
    std::vector<Step> steps_;
    std::size_t step_now_ = 0;
    long step_frames_ = 0;
    char* stack_top_ = nullptr;
};

} // namespace bench
