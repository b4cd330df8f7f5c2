/*
 * Hosts one run of the game: the Principal object is built in raw bytes owned by the Runner, on a
 * separate large stack, and the global key and mouse state serves as its input. Control comes back
 * through presented(), which counts the frame, notes the stack depth and then calls the
 * at_present() hook. A hook ends the run early by throwing Stop, which body() catches at the
 * bottom of the game's stack.
 */
#include "Runner.h"

#include "BigStack.h"
#include "Principal.h"
#include "Probe.h"

#include <cstring>
#include <new>

namespace runner {

const char* screen_name(Screen s) {
    switch (s) {
    case Screen::None:
        return "none";
    case Screen::Root:
        return "root menu";
    case Screen::Credits:
        return "credits";
    case Screen::Dialog:
        return "exit dialog";
    case Screen::Level1:
        return "screen 1";
    case Screen::Level2:
        return "screen 2";
    case Screen::Level3:
        return "screen 3";
    }
    return "?";
}

namespace {
// Allocates nothing: the benchmarks' heap figures are the game's.
void hold_range(const int* first, const int* last) {
    // Releasing the whole table first is what makes the list exact: a key held before and not
    // listed now goes up.
    for (int i = 0; i < KEY_MAX; ++i)
        key[i] = 0;
    for (const int* k = first; k != last; ++k)
        key[*k] = 1;
}
} // namespace

void hold_keys(const std::vector<int>& keys) { hold_range(keys.data(), keys.data() + keys.size()); }

std::ostream& operator<<(std::ostream& os, const Spot& s) {
    return os << "(" << s.x << ", " << s.y << ")";
}

Spot spot(Jogador& j) { return {j.getx(), j.gety()}; }

const std::vector<ExitLine>& exit_lines() {
    // clang-format off
    static const std::vector<ExitLine> lines = {
        {Screen::Level1, Screen::Level2, {809, 100},  {809, 330},  KEY_RIGHT, KEY_D},
        {Screen::Level2, Screen::Level1, {-189, 100}, {-189, 330}, KEY_LEFT,  KEY_A},
        {Screen::Level2, Screen::Level3, {100, -189}, {300, -189}, KEY_UP,    KEY_W},
        {Screen::Level3, Screen::Level2, {100, 629},  {300, 629},  KEY_DOWN,  KEY_S},
    };
    // clang-format on
    return lines;
}

const ExitLine& exit_line(Screen from, Screen to) {
    for (const ExitLine& line : exit_lines())
        if (line.from == from && line.to == to) return line;
    // Only neighbouring screens have a line, so Level1 to Level3 ends here.
    throw std::logic_error(std::string("no exit line from ") + screen_name(from) + " to " +
                           screen_name(to));
}

std::function<bool(Runner&)> frames(long n) {
    return [n, start = -1L](Runner& game) mutable {
        // The first frame asked about counts as one: with n = 3 and a first call at frame 10,
        // start is 9 and the answer turns true at frame 12. The start is kept inside the function
        // object, so each step needs its own.
        if (start < 0) start = game.frame() - 1;
        return game.frame() - start >= n;
    };
}

Runner::Runner() : storage_(new unsigned char[sizeof(Principal)]) {
    std::memset(storage_, 0, sizeof(Principal));
}

// Frees bytes only; the Principal's destructor is body()'s business.
Runner::~Runner() { delete[] storage_; }

Principal& Runner::app() { return *reinterpret_cast<Principal*>(storage_); }
Jogador& Runner::p1() { return Probe::jogador1(app()); }
Jogador& Runner::p2() { return Probe::jogador2(app()); }
Menu& Runner::menu() { return Probe::menu(app()); }
Jogo& Runner::jogo() { return Probe::jogo(app()); }
Mapa1& Runner::mapa() { return Probe::mapa(app()); }

std::size_t Runner::stack_depth() const {
    char here;
    // The stack grows downwards, so depth is the mark's address minus that of a local here. It
    // means something only on the game's stack, once body() has set the mark.
    return static_cast<std::size_t>(stack_top_ - &here);
}

void Runner::hold(std::initializer_list<int> keys) { hold_range(keys.begin(), keys.end()); }

void Runner::hold(const std::vector<int>& keys) { hold_keys(keys); }

void Runner::pointer(int x, int y, int buttons) {
    mouse_x = x;
    mouse_y = y;
    mouse_b = buttons;
}

void Runner::stop(const std::string& why) { throw Stop(why); }

void Runner::presented() {
    ++frames_;
    char here;
    if (stack_top_ > &here) {
        std::size_t depth = static_cast<std::size_t>(stack_top_ - &here);
        if (depth > deepest_stack) deepest_stack = depth;
    }
    at_present();
}

void place_players(Runner& game, Spot p1, Spot p2) {
    game.p1().setx(p1.x);
    game.p1().sety(p1.y);
    game.p2().setx(p2.x);
    game.p2().sety(p2.y);
}

// The first frame on the game's stack: every depth is measured from its mark.
void Runner::body(void* self) {
    Runner* game = static_cast<Runner*>(self);
    char mark;
    game->stack_top_ = &mark;
    Principal* p = &game->app();
    try {
        new (p) Principal();
        // A Stop thrown while the constructor runs skips this call; unwinding destroys the members
        // already built.
        p->~Principal();
    } catch (const Stop& s) {
        game->stopped_by = s.what();
    }
}

bool Runner::run() {
    // The frame count, stack mark and stop reason belong to a single run, so a second call throws,
    // even after a Stop.
    if (started_) throw std::logic_error("a game runs once");
    started_ = true;
    run_on_big_stack(body, this, kBigStackBytes);
    return stopped_by.empty();
}

} // namespace runner
