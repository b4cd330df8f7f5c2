/*
 * Builds the game on a separate stack and feeds it input from a list of steps. play() installs the
 * present hook and starts body(), which constructs and destroys the game; at_present() then runs
 * the current step at each present. The steps share the library's global key and mouse state,
 * which they write directly.
 */
#include "Driver.h"

#include "Bench.h"
#include "BigStack.h"
#include "Probe.h"
#include "Seam.h"

#include <memory>
#include <new>
#include <string>

namespace bench {

Step act(std::function<void()> f) {
    return [f] {
        f();
        return true;
    };
}

void hold(std::initializer_list<int> keys) {
    for (int i = 0; i < KEY_MAX; ++i)
        key[i] = 0;
    // Everything was released first, so no key from an earlier call stays down.
    for (int k : keys)
        key[k] = 1;
}

void pointer(int x, int y, int buttons) {
    mouse_x = x;
    mouse_y = y;
    mouse_b = buttons;
}

Mapa1& Driver::mapa() { return Probe::mapa(app()); }
Jogador& Driver::p1() { return Probe::jogador1(app()); }
Jogador& Driver::p2() { return Probe::jogador2(app()); }
BITMAP* Driver::overlay() { return Probe::img(Probe::fundo(mapa())); }

void Driver::teleport(short x1, short y1, short x2, short y2) {
    Probe::x(p1()) = x1;
    Probe::y(p1()) = y1;
    Probe::x(p2()) = x2;
    Probe::y(p2()) = y2;
}

Step Driver::walk_to_next_screen(std::initializer_list<int> keys) {
    std::vector<int> k(keys);
    auto from = std::make_shared<BITMAP*>(nullptr);
    return [this, k, from] {
        if (!*from) *from = overlay();
        if (overlay() != *from) {
            hold({});
            return true;
        }
        // hold() takes an initializer_list, which cannot be made from a vector, so its loops are
        // repeated here.
        for (int i = 0; i < KEY_MAX; ++i)
            key[i] = 0;
        for (int c : k)
            key[c] = 1;
        return false;
    };
}

void Driver::unwinding(int menus) {
    for (int i = 0; i < menus; ++i)
        add(act([] {}));
}

std::size_t Driver::stack_depth() const {
    char here;
    // The stack grows downwards, so the address noted in body() is the higher one.
    return static_cast<std::size_t>(stack_top_ - &here);
}

void Driver::at_present() {
    if (step_now_ >= steps_.size()) die("the game presented a frame after the script ended");
    // Counts the presents of the current step only; a step may still finish on its 200000th.
    if (++step_frames_ > 200000) die("step " + std::to_string(step_now_) + " did not finish");
    if (steps_[step_now_]()) {
        ++step_now_;
        step_frames_ = 0;
    }
}

void Driver::body(void* self) {
    Driver& d = *static_cast<Driver*>(self);
    char top;
    // Set before construction, because presents can arrive while the constructor is still running.
    // For the same reason app() goes through storage_ and not through p.
    d.stack_top_ = &top;
    Principal* p = new (d.storage_) Principal();
    p->~Principal();
}

void Driver::play() {
    hold({});
    pointer(760, 50, 0);
    seam::on_present = [this] { at_present(); };
    run_on_big_stack(body, this, kBigStackBytes);
    seam::on_present = nullptr;
    if (step_now_ != steps_.size()) die("the game ended before the script did");
}

} // namespace bench
