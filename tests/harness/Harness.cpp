/*
 * Stands between the game and Allegro 4: link-time wrappers take the game's library calls, report
 * them to the Game that `running` points to, and mostly pass them on to the real function. Sprite
 * and stretch draws gather in that Game until a blit to `screen` presents the frame; the frame is
 * then named from its draws, and the test's callback or script reacts to it. `screen` is a plain
 * memory bitmap, so no display is needed. With `running` null the wrappers record nothing, so a
 * Game must have called play() or watch() before its calls count.
 */
#include "Harness.h"

#include "Principal.h"
#include "Probe.h"
#include "Scratch.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" {
// The linker's wrap option binds these names to the library's own functions and sends the game's
// calls to the `__wrap_` versions below. Code here that must not be recorded calls the `__real_`
// names directly.
int __real__install_allegro_version_check(int, int*, int (*)(void (*)(void)), int);
int __real_set_gfx_mode(int, int, int, int, int);
BITMAP* __real_create_bitmap(int, int);
BITMAP* __real_load_bitmap(const char*, RGB*);
void __real_destroy_bitmap(BITMAP*);
void __real_blit(BITMAP*, BITMAP*, int, int, int, int, int, int);
void __real_masked_stretch_blit(BITMAP*, BITMAP*, int, int, int, int, int, int, int, int);
void __real_clear_bitmap(BITMAP*);
// The name holds the mangled signature of a function without parameters; if the signature changes,
// this name and its wrapper must change with it.
void __real__Z10pace_framev();
}

namespace harness {

using namespace runner;

namespace {
// Not owned. play() sets it for the length of one run, watch() until the watching Game is
// destroyed.
Game* running = nullptr;
// The real library is started once per process; later runs only rebuild the patched driver.
bool library_up = false;
SYSTEM_DRIVER* original_driver = nullptr;
SYSTEM_DRIVER patched_driver;
// The driver's depth query takes no argument, so the depth to answer has to sit in a variable of
// this file.
int fake_depth = 0;
int answer_depth() { return fake_depth; }

// The back buffer gets a copy of its vtable whose sprite entries record the
// call: draw_sprite is inline and cannot be wrapped at link time.
GFX_VTABLE recording_vtable;
// The library's own table of the bitmap watched last. The hooks draw through it, because going
// through the bitmap's current table would lead back into the hook.
GFX_VTABLE* plain_vtable = nullptr;

// Records the draw as unstretched, the whole sprite at its own size, then performs it. The inline
// draw_sprite picks the 256-colour entry for 8-bit sprites, so `paletted` keeps that choice.
void record_sprite(BITMAP* dst, BITMAP* sprite, int x, int y, bool paletted) {
    if (running) {
        Draw d{false,     sprite,   running->name_of(sprite), 0, 0, sprite->w, sprite->h, x, y,
               sprite->w, sprite->h};
        running->on_draw(d);
    }
    if (paletted)
        plain_vtable->draw_256_sprite(dst, sprite, x, y);
    else
        plain_vtable->draw_sprite(dst, sprite, x, y);
}
void sprite_hook(BITMAP* d, BITMAP* s, int x, int y) { record_sprite(d, s, x, y, false); }
void sprite256_hook(BITMAP* d, BITMAP* s, int x, int y) { record_sprite(d, s, x, y, true); }

void watch_draws(BITMAP* b) {
    plain_vtable = b->vtable;
    // A copy, because the library shares one table among bitmaps of the same depth; changing that
    // table would hook them as well.
    recording_vtable = *b->vtable;
    recording_vtable.draw_sprite = sprite_hook;
    recording_vtable.draw_256_sprite = sprite256_hook;
    b->vtable = &recording_vtable;
}

// Prints only when the process exits in the middle of a run: exit() does not unwind the stack, so
// the Game is still there. After a run that returned, `running` is null and nothing is printed.
void at_exit_summary() {
    if (running && running->options().echo) {
        std::fprintf(stderr, "harness: loads=%zu presents=%ld\n", running->loaded_files().size(),
                     running->presents);
    }
}

std::string base_name(const char* path) {
    std::string p = path ? path : "";
    auto slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}
} // namespace

RunOptions fast_options() {
    RunOptions o;
    o.fast = true;
    return o;
}

std::function<bool(Game&)> on(Screen s) {
    return [s](Game& game) { return game.showing() == s; };
}

// A variable that is set but empty counts as not set.
std::string source_dir() {
    const char* root = std::getenv("RUMO_TEST_ROOT");
    return root && *root ? root : RUMO_SOURCE_DIR;
}

// A multiset, because Objeto1b.bmp is loaded twice, for player 1 and for the cursor, and both
// bitmaps must be counted.
const std::multiset<std::string>& long_lived() {
    static const std::multiset<std::string> six = {"Objeto1b.bmp",     "Objeto1b.bmp",
                                                   "Objeto2b.bmp",     "Menuraiz.bmp",
                                                   "Menucreditos.bmp", "Menusair.bmp"};
    return six;
}

std::multiset<std::string> Game::kept() const {
    std::multiset<std::string> out;
    for (auto& [b, name] : alive)
        out.insert(name);
    return out;
}

void play_and_exit(const RunOptions& options, std::function<void(Game&)> on_frame) {
    {
        // The inner block destroys the Game before std::exit, which would not run the destructors
        // of locals.
        Game game(options);
        game.on_frame = std::move(on_frame);
        game.play();
    }
    std::exit(0);
}

// Builds a directory with the same layout as source_dir(). The pictures named in `own` are real
// copies a test may alter; the rest are links to the source files, so writing through those would
// change the originals.
std::string copy_pictures(const std::vector<std::string>& own) {
    const fs::path from = fs::path(source_dir()) / "Arquivos" / "Imagens";
    const std::string dir = scratch::make_dir("pictures");
    const fs::path to = fs::path(dir) / "Arquivos" / "Imagens";
    fs::create_directories(to);
    for (const fs::directory_entry& e : fs::directory_iterator(from)) {
        const std::string name = e.path().filename().string();
        // Link targets are made absolute, since a relative one would be resolved from the new
        // directory.
        if (std::find(own.begin(), own.end(), name) != own.end())
            fs::copy_file(e.path(), to / name);
        else
            fs::create_symlink(fs::absolute(e.path()), to / name);
    }
    return dir;
}

Game::Game(RunOptions options) : options_(std::move(options)) {
    if (options_.workdir.empty()) options_.workdir = source_dir();
}

// Gives recording back to the Game that had it before watch(). Nested watchers must therefore end
// in reverse order, or `running` could be set to a Game already destroyed.
Game::~Game() {
    if (running == this) running = watching_ ? watching_before_ : nullptr;
}

void Game::watch() {
    if (started()) throw std::logic_error("a Game that plays records its own run");
    // Saved on the first call only; a second call would save this Game as its own predecessor.
    if (!watching_) watching_before_ = running;
    watching_ = true;
    running = this;
}

std::string Game::where() const { return std::string(" (showing ") + screen_name(screen_) + ")"; }

Step cross(std::string what, Screen from, Screen to) {
    const ExitLine& line = exit_line(from, to);
    // The first test only places the players on the exit line and answers "not done"; later tests
    // look for the target screen. The flag lives in the closure, so each step places the players
    // once.
    return Step(std::move(what), line.keys(), [line, placed = false](Game& game) mutable {
        if (!placed) {
            place_players(game, line.p1, line.p2);
            placed = true;
            return false;
        }
        return game.showing() == line.to;
    });
}

// Player 1 goes up and player 2 down; at one pixel a frame, 100 frames open a gap of up to 200
// rows before both walk right.
std::vector<Step> opening_walk() {
    return {
        Step("play", {KEY_ENTER}, on(Screen::Level1)),
        Step("move apart", {KEY_UP, KEY_S}, frames(100)),
        Step("right to screen 2", {KEY_RIGHT, KEY_D}, on(Screen::Level2)),
    };
}

std::vector<Step> operator+(std::vector<Step> a, std::vector<Step> b) {
    for (Step& s : b)
        a.push_back(std::move(s));
    return a;
}

// Counts the picture's pixels that `screen` does not show with its corner at x, y. Pixels off the
// screen, in the mask colour or under a rectangle in `covered` are skipped, so 0 can also mean
// that nothing was compared. Raw colour values are compared, so both bitmaps need the same depth.
long pixels_unlike(BITMAP* picture, int x, int y, const std::vector<Draw>& covered) {
    const int mask = bitmap_mask_color(picture);
    long unlike = 0;
    for (int py = 0; py < picture->h; ++py) {
        int sy = y + py;
        if (sy < 0 || sy >= screen->h) continue;
        for (int px = 0; px < picture->w; ++px) {
            int sx = x + px;
            if (sx < 0 || sx >= screen->w) continue;
            int want = getpixel(picture, px, py);
            if (want == mask) continue;
            bool hidden = false;
            // The right and bottom edges are exclusive: dx 10 and dw 5 hide columns 10 to 14. The
            // whole rectangle counts, even where the covering sprite is transparent.
            for (const Draw& d : covered)
                hidden =
                    hidden || (sx >= d.dx && sx < d.dx + d.dw && sy >= d.dy && sy < d.dy + d.dh);
            if (!hidden && getpixel(screen, sx, sy) != want) ++unlike;
        }
    }
    return unlike;
}

std::function<void(Game&, unsigned)> at_nested_menu_pause(std::function<void(Game&, int)> act) {
    // A yes raises the level's start flag before it opens the root menu; the
    // dialog's own pauses come while the flag is down.
    return [act = std::move(act), seen = 0](Game& game, unsigned ms) mutable {
        // The root menu pauses before its first present, so the screen last named is still the
        // dialog. `act` gets 1 at the first such pause, 2 at the second.
        if (ms == 200 && game.showing() == Screen::Dialog && Probe::inicio(game.mapa()))
            act(game, ++seen);
    };
}

void Game::note(Call c, const std::string& name, BITMAP* b, int value) {
    // Without `record` the event list stays empty, and so do of(), loaded_files() and
    // rests_in_order(); counters such as `loads` and `rests` go on.
    if (options_.record) events.push_back(Event{c, name, b, value, frame()});
}

std::vector<Event> Game::of(Call c) const {
    std::vector<Event> out;
    for (const Event& e : events)
        if (e.call == c) out.push_back(e);
    return out;
}

std::vector<std::string> Game::loaded_files() const {
    std::vector<std::string> out;
    for (const Event& e : events)
        if (e.call == Call::Load) out.push_back(e.name);
    return out;
}

std::vector<unsigned> Game::rests_in_order() const {
    std::vector<unsigned> out;
    for (const Event& e : events)
        if (e.call == Call::Rest) out.push_back(static_cast<unsigned>(e.value));
    return out;
}

// `screen` is tested apart because it is made with the real create function and never enters
// `alive`.
std::string Game::name_of(BITMAP* b) const {
    if (b == screen) return "screen";
    auto it = alive.find(b);
    return it == alive.end() ? "?" : it->second;
}

void Game::on_draw(const Draw& d) {
    frame_draws_.push_back(d);
    if (on_drawn) on_drawn(*this, d);
}

// Names the frame by its last background picture and the enemies drawn.
void Game::classify() {
    screen_ = Screen::None;
    bool tank = false, fish = false;
    for (const Draw& d : frame_draws_) {
        if (d.stretch && d.name == "Tanque1.bmp") tank = true;
        if (d.stretch && d.name == "Aquatico1.bmp") fish = true;
        // Backgrounds are unstretched sprites, so a stretched draw can only count as an enemy.
        if (d.stretch) continue;
        if (d.name == "Menuraiz.bmp")
            screen_ = Screen::Root;
        else if (d.name == "Menucreditos.bmp")
            screen_ = Screen::Credits;
        else if (d.name == "Menusair.bmp")
            screen_ = Screen::Dialog;
        else if (d.name == "Barreira1.bmp")
            screen_ = Screen::Level1;
        else if (d.name == "Praia1.bmp")
            screen_ = Screen::Level2;
        // A beach drawn later covers what came before, so only enemies drawn after the last one
        // count.
        if (d.name == "Praia1.bmp") tank = fish = false;
    }
    // Levels 2 and 3 share Praia1.bmp: fish without a tank means level 3; a tank, or no enemy at
    // all, leaves level 2.
    if (screen_ == Screen::Level2 && fish && !tank) screen_ = Screen::Level3;
}

// The order matters: the frame is named from its draws before they move to `shown_draws_`, and
// `on_frame` comes last so that it sees the finished frame's count, screen and draws.
void Game::at_present() {
    ++presents;
    classify();
    shown_draws_.swap(frame_draws_);
    frame_draws_.clear();
    note(Call::Present);
    if (frame() > options_.max_frames)
        stop("more than " + std::to_string(options_.max_frames) + " frames");
    if (on_frame) on_frame(*this);
}

// Takes over `on_frame`, so a callback set earlier is lost and one set afterwards stops the script
// from advancing.
void Game::script(std::vector<Step> steps) {
    script_ = Script<Game>(std::move(steps));
    on_frame = [this](Game&) { script_.advance(*this); };
}

bool Game::play() {
    if (started()) throw std::logic_error("a Game plays once");
    running = this;
    // Input is cleared before the script starts, because the first step's keys must already be
    // down when the root menu first reads them: a run can end there without presenting a frame.
    hold({});
    pointer(0, 0, 0);
    script_.start(*this);
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) saved_cwd_ = cwd;
    if (chdir(options_.workdir.c_str()) != 0)
        throw std::runtime_error("cannot enter " + options_.workdir);
    // Registered before the run, since the game may end the process inside it.
    if (options_.echo) std::atexit(at_exit_summary);

    run();

    if (!saved_cwd_.empty() && chdir(saved_cwd_.c_str()) != 0) std::perror("chdir");
    // Freed with the real function so that it does not appear among the game's own destroys, and
    // set to null so that the next run's mode change does not free it again.
    if (screen) {
        __real_destroy_bitmap(screen);
        screen = nullptr;
    }
    hold({});
    pointer(0, 0, 0);
    running = nullptr;
    // True when nothing called stop(), that is, when the game came to its own end.
    return stopped_by.empty();
}

} // namespace harness

using harness::Call;
using harness::running;

extern "C" {

int __wrap__install_allegro_version_check(int, int* errno_ptr, int (*atexit_ptr)(void (*)(void)),
                                          int version) {
    if (running) running->note(Call::Init);
    if (running && running->options().fail_init) return -1;
    if (!harness::library_up) {
        // SYSTEM_NONE replaces the system the caller asked for, so start-up works without a
        // display.
        if (__real__install_allegro_version_check(SYSTEM_NONE, errno_ptr, atexit_ptr, version) != 0)
            return -1;
        harness::library_up = true;
        harness::original_driver = system_driver;
    }
    // Copied afresh for each start, which drops the depth faked by an earlier run. A negative
    // `desktop_depth` keeps the driver's own answer; 0 is a value to fake.
    harness::patched_driver = *harness::original_driver;
    if (running && running->options().desktop_depth >= 0) {
        harness::fake_depth = running->options().desktop_depth;
        harness::patched_driver.desktop_color_depth = harness::answer_depth;
    }
    system_driver = &harness::patched_driver;
    return 0;
}

int __wrap_set_gfx_mode(int card, int w, int h, int vw, int vh) {
    (void)vw;
    (void)vh;
    if (running) {
        // The value recorded is the colour depth the game chose before asking for the mode.
        running->note(Call::SetGfx, card == GFX_AUTODETECT_WINDOWED ? "windowed" : "other", nullptr,
                      get_color_depth());
        if (running->options().fail_gfx) {
            ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE, running->options().gfx_error.c_str());
            return -1;
        }
    }
    if (screen) __real_destroy_bitmap(screen);
    screen = __real_create_bitmap(w, h);
    __real_clear_bitmap(screen);
    // The corners are inclusive, so this leaves only the pixel at 0, 0 drawable. Fast runs save
    // the drawing work but cannot be used to compare pixels.
    if (running && running->options().fast) set_clip_rect(screen, 0, 0, 0, 0);
    return 0;
}

int __wrap_install_timer() {
    if (running) running->note(Call::Timer);
    return 0;
}

int __wrap_install_keyboard() {
    if (running) running->note(Call::Keyboard);
    return 0;
}

int __wrap_install_mouse() {
    if (running) running->note(Call::Mouse);
    // Allegro returns the number of buttons, or -1 on failure.
    return running && running->options().fail_mouse ? -1 : 3;
}

// Opens no box. Text beyond 4095 characters is cut, and the echoed brackets show where the message
// ends, even after a newline.
void __wrap_allegro_message(const char* fmt, ...) {
    char text[4096];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (running) {
        running->note(Call::Message, text);
        if (running->options().echo) std::fprintf(stderr, "allegro_message: [%s]\n", text);
    }
}

void __wrap_clear_keybuf() {
    if (running) running->note(Call::ClearKeybuf);
}

void __wrap_show_mouse(BITMAP* b) {
    if (running) running->note(Call::ShowMouse, b == screen ? "screen" : "other", b);
}

BITMAP* __wrap_create_bitmap(int w, int h) {
    if (running && running->options().fail_buffer) {
        running->note(Call::Create, "failed", nullptr, w);
        return nullptr;
    }
    BITMAP* b = __real_create_bitmap(w, h);
    if (running && b) {
        harness::watch_draws(b);
        if (running->options().fast) set_clip_rect(b, 0, 0, 0, 0);
        running->alive[b] = "buffer";
        running->note(Call::Create, "buffer", b, w);
    }
    return b;
}

BITMAP* __wrap_load_bitmap(const char* path, RGB* pal) {
    std::string name = harness::base_name(path);
    BITMAP* b;
    // Fast runs put a 1 x 1 bitmap in place of these two backgrounds without opening the file. It
    // keeps the picture's name, which is what names the frame.
    if (running && running->options().fast && (name == "Barreira1.bmp" || name == "Praia1.bmp"))
        b = __real_create_bitmap(1, 1);
    else
        b = __real_load_bitmap(path, pal);
    if (running) {
        if (running->options().echo) std::fprintf(stderr, "load_bitmap: %s\n", path);
        running->loads[name]++;
        // A failed load is still counted and noted, with a null bitmap, but does not enter
        // `alive`.
        if (b) running->alive[b] = name;
        running->note(Call::Load, name, b);
        if (running->on_load) running->on_load(*running, name);
    }
    return b;
}

void __wrap_destroy_bitmap(BITMAP* b) {
    if (running && b) {
        // A bitmap not in `alive` was not handed out during this run or has already been released;
        // it is counted in `bad_destroys`.
        auto it = running->alive.find(b);
        if (it == running->alive.end()) {
            running->bad_destroys++;
            running->note(Call::Destroy, "?", b);
        } else {
            running->note(Call::Destroy, it->second, b);
            running->alive.erase(it);
        }
        running->destroys++;
        // The library gets the bitmap back with its own table.
        if (b->vtable == &harness::recording_vtable) b->vtable = harness::plain_vtable;
    }
    __real_destroy_bitmap(b);
}

void __wrap_blit(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h) {
    // The copy comes first, so that callbacks run by the present find the new frame in `screen`.
    __real_blit(src, dst, sx, sy, dx, dy, w, h);
    if (running && dst == screen) running->presented();
}

void __wrap_masked_stretch_blit(BITMAP* s, BITMAP* d, int sx, int sy, int sw, int sh, int dx,
                                int dy, int dw, int dh) {
    if (running)
        running->on_draw(
            harness::Draw{true, s, running->name_of(s), sx, sy, sw, sh, dx, dy, dw, dh});
    __real_masked_stretch_blit(s, d, sx, sy, sw, sh, dx, dy, dw, dh);
}

void __wrap_clear_bitmap(BITMAP* b) {
    if (running) running->note(Call::Clear, running->name_of(b), b);
    __real_clear_bitmap(b);
}

// pace_frame(), wrapped by its C++ name.
void __wrap__Z10pace_framev() {
    if (running) running->paced.push_back(running->frame());
    __real__Z10pace_framev();
}

// Does not sleep, so runs go at full speed. `on_rest` stands in for the pause and may change the
// held keys before the game reads them again.
void __wrap_rest(unsigned int ms) {
    if (running) {
        running->rests[ms]++;
        running->note(Call::Rest, "", nullptr, static_cast<int>(ms));
        if (running->on_rest) running->on_rest(*running, ms);
    }
}
}

#if defined(__SANITIZE_ADDRESS__)
// The game keeps six pictures until the process ends, by design; the tests
// check the bitmaps' lifetimes themselves.
extern "C" const char* __lsan_default_suppressions() { return "leak:liballeg.so\n"; }
#endif
