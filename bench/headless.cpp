// Runs the real game headless and times it against bare loops that make
// only the library calls its frames need; also times a screen entry, and
// follows memory and stack over a long chain of passages.
//
//   bench_headless [--frames N] [--reps R]   frame costs and screen entries
//   bench_headless --memory P [--replays Y]  memory and stack over P passages
//   bench_headless --spin NS ...             adds NS of busy work to every game
//                                            frame: shows what the method sees
//
// Prints figures only; nothing here passes or fails.

#include "BmpCheck.h"
#include "Cenario.h"
#include "Jogador.h"
#include "Jogo.h"
#include "Mapa1.h"
#include "Menu.h"
#include "Peixe.h"
#include "Picture.h"
#include "Principal.h"
#include "Probe.h"
#include "Resident.h"
#include "Seam.h"
#include "Tanque.h"

#include <allegro.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <vector>


namespace {

long long now_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

[[noreturn]] void die(const std::string& why) {
    std::fprintf(stderr, "bench_headless: %s\n", why.c_str());
    std::exit(2);
}

alignas(Principal) unsigned char storage[sizeof(Principal)];
Principal& app() { return *reinterpret_cast<Principal*>(storage); }
Mapa1& mapa() { return Probe::mapa(app()); }
Jogador& p1() { return Probe::jogador1(app()); }
Jogador& p2() { return Probe::jogador2(app()); }
BITMAP* overlay() { return Probe::img(Probe::fundo(mapa())); }
char* stack_top = nullptr;

void hold(std::initializer_list<int> keys) {
    for (int i = 0; i < KEY_MAX; ++i)
        key[i] = 0;
    for (int k : keys)
        key[k] = 1;
}

void pointer(int x, int y, int buttons) {
    mouse_x = x;
    mouse_y = y;
    mouse_b = buttons;
}

void teleport(short x1, short y1, short x2, short y2) {
    Probe::x(p1()) = x1;
    Probe::y(p1()) = y1;
    Probe::x(p2()) = x2;
    Probe::y(p2()) = y2;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// ------------------------------------------------------------ bare frames

enum class Where { Root, Credits, Dialog, Level1, Level2, Level3 };

struct Sprite {
    BITMAP* img;
    int sx, sy, sw, sh, dx, dy, dw, dh;
};

// What one frame of a screen hands to the library, read from the game's own
// objects as they stand: the same bitmaps at the same places, in the same
// order.
struct Scene {
    BITMAP* buffer = nullptr;
    BITMAP* back = nullptr; // sea, or the menu's picture
    int back_x = 0, back_y = 0;
    BITMAP* front = nullptr; // the level's overlay
    std::vector<Sprite> sprites;
};

Sprite player(Personagem& p) {
    int l = Probe::l(p), h = Probe::h(p);
    return {
        Probe::img(p), Probe::sx(p), Probe::sy(p), 2 * l, 2 * h, Probe::x(p), Probe::y(p), l, h};
}

Sprite enemy(Personagem& e) {
    int l = Probe::l(e), h = Probe::h(e);
    return {Probe::img(e), Probe::sx(e), Probe::sy(e), l,    h,
            Probe::x(e),   Probe::y(e),  2 * l,        2 * h};
}

void capture(Where w, Scene& s) {
    s.buffer = Probe::buffer(app());
    s.back_x = s.back_y = 0;
    s.front = nullptr;
    s.sprites.clear();
    Menu& menu = Probe::menu(app());
    auto cursor = [&](int dx, int dy) {
        s.sprites.push_back({Probe::cursor(menu), 348, 154, 354, 130, dx, dy, 111, 40});
    };
    switch (w) {
    case Where::Root:
        s.back = Probe::fundoraiz(menu);
        cursor(153, 275);
        return;
    case Where::Credits:
        s.back = Probe::fundocreditos(menu);
        return;
    case Where::Dialog:
        s.back = Probe::fundosair(menu);
        cursor(550, 509);
        return;
    default:
        break;
    }
    Mapa1& m = mapa();
    s.back = Probe::img(Probe::mar(m));
    s.back_x = Probe::x(Probe::mar(m));
    s.back_y = Probe::y(Probe::mar(m));
    s.front = overlay();
    if (w == Where::Level3)
        for (int n = 1; n <= 3; ++n)
            s.sprites.push_back(enemy(Probe::peixe(m, n)));
    s.sprites.push_back(player(p1()));
    s.sprites.push_back(player(p2()));
    if (w == Where::Level2) s.sprites.push_back(enemy(Probe::tanque(m)));
}

// One bare frame of the screen as the game stands now; returns its ns.
double bare(Where w) {
    static Scene s;
    capture(w, s);
    BITMAP* buf = s.buffer;
    seam::quiet = true;
    long long t0 = now_ns();
    draw_sprite(buf, s.back, s.back_x, s.back_y);
    if (s.front) draw_sprite(buf, s.front, 0, 0);
    for (const Sprite& p : s.sprites)
        masked_stretch_blit(p.img, buf, p.sx, p.sy, p.sw, p.sh, p.dx, p.dy, p.dw, p.dh);
    blit(buf, screen, 0, 0, 0, 0, 800, 600);
    clear_bitmap(buf);
    long long t1 = now_ns();
    seam::quiet = false;
    return static_cast<double>(t1 - t0);
}

// ------------------------------------------------------------ the driver

// One step of a run: called at every present until it returns true; the
// next step then starts at the next present.
using Step = std::function<bool()>;
std::vector<Step> steps;
std::size_t step_now = 0;
long step_frames = 0;
long presents = 0;

void at_present() {
    ++presents;
    if (step_now >= steps.size()) die("the game presented a frame after the script ended");
    if (++step_frames > 200000) die("step " + std::to_string(step_now) + " did not finish");
    if (steps[step_now]()) {
        ++step_now;
        step_frames = 0;
    }
}

// A step that sets input once.
Step act(std::function<void()> f) {
    return [f] {
        f();
        return true;
    };
}

// Holds keys until a screen entry has replaced the level's overlay.
Step walk_to_next_screen(std::initializer_list<int> keys) {
    std::vector<int> k(keys);
    auto from = std::make_shared<BITMAP*>(nullptr);
    return [k, from] {
        if (!*from) *from = overlay();
        if (overlay() != *from) {
            hold({});
            return true;
        }
        for (int i = 0; i < KEY_MAX; ++i)
            key[i] = 0;
        for (int c : k)
            key[c] = 1;
        return false;
    };
}

struct Result {
    const char* name;
    std::vector<double> game, bare;
};
std::vector<Result> results;

struct Settings {
    long frames = 300;
    int reps = 9;
    long warm = 100;
    long long spin_ns = 0;
    long memory = 0;
    int replays = 50;
};
Settings opt;

// Game frames and bare frames alternate one by one: at every present of the
// game one bare frame runs, and the game's next frame is timed from the end
// of it to its own present. Both thus meet the same machine at the same
// moment; this one is shared, and its load comes and goes within seconds.
// Each batch of frames gives the median of each side.
Step measure(const char* name, Where w) {
    struct State {
        long seen = 0;
        long long last = 0;
        std::vector<double> game, bare;
        std::size_t slot = 0;
    };
    auto st = std::make_shared<State>();
    results.push_back({name, {}, {}});
    st->slot = results.size() - 1;
    return [st, w] {
        Result& r = results[st->slot];
        long long t = now_ns();
        if (st->seen++ >= opt.warm) st->game.push_back(static_cast<double>(t - st->last));
        double b = bare(w);
        if (st->seen > opt.warm) st->bare.push_back(b);
        if (st->game.size() == static_cast<std::size_t>(opt.frames)) {
            r.game.push_back(median(st->game));
            r.bare.push_back(median(st->bare));
            st->game.clear();
            st->bare.clear();
            if (r.game.size() == static_cast<std::size_t>(opt.reps)) return true;
        }
        st->last = now_ns();
        // A check of the method: work added to every game frame must show.
        if (opt.spin_ns > 0)
            while (now_ns() - st->last < opt.spin_ns) {
            }
        return false;
    };
}

// Every root menu that started a game by the mouse finishes that pass,
// present included, when the game returns, before it sees the end flag.
void unwinding(int menus) {
    for (int i = 0; i < menus; ++i)
        steps.push_back(act([] {}));
}

void frame_script() {
    // The first root menu, option 1 highlighted, the pointer in no zone.
    steps.push_back(measure("root menu", Where::Root));
    steps.push_back(act([] { pointer(300, 350, 1); })); // click "credits"
    steps.push_back(act([] { pointer(760, 50, 0); }));
    steps.push_back(measure("credits", Where::Credits));
    steps.push_back(act([] { hold({KEY_ESC}); }));
    steps.push_back(act([] { hold({}); }));
    steps.push_back(act([] { pointer(300, 300, 1); })); // click "play"
    steps.push_back(act([] { pointer(760, 50, 0); }));
    steps.push_back(measure("screen 1", Where::Level1));
    // Apart vertically first: side by side they block each other.
    steps.push_back([] {
        bool up = Probe::y(p1()) > 100, down = Probe::y(p2()) < 326;
        for (int i = 0; i < KEY_MAX; ++i)
            key[i] = 0;
        key[KEY_UP] = up;
        key[KEY_S] = down;
        return !up && !down;
    });
    steps.push_back(walk_to_next_screen({KEY_RIGHT, KEY_D}));
    steps.push_back(measure("screen 2", Where::Level2));
    steps.push_back([] {
        bool right = Probe::x(p2()) < 300;
        hold({});
        key[KEY_D] = right;
        return !right;
    });
    steps.push_back(walk_to_next_screen({KEY_UP, KEY_W}));
    // Up into view: screen 3 is entered with both players below its bottom edge.
    steps.push_back([] {
        bool up = Probe::y(p1()) > 300 || Probe::y(p2()) > 300;
        hold({});
        key[KEY_UP] = Probe::y(p1()) > 300;
        key[KEY_W] = Probe::y(p2()) > 300;
        return !up;
    });
    steps.push_back(measure("screen 3", Where::Level3));
    steps.push_back(act([] { hold({KEY_ESC}); }));
    steps.push_back(act([] { hold({}); }));
    steps.push_back(measure("exit dialog", Where::Dialog));
    steps.push_back(act([] { pointer(150, 480, 1); })); // yes
    steps.push_back(act([] {
        pointer(760, 50, 0);
        hold({KEY_ESC});
    }));
    unwinding(1);
}

// ------------------------------------------------------------ memory

long heap_kb() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

std::size_t depth_here() {
    char here;
    return static_cast<std::size_t>(stack_top - &here);
}

// Nothing here allocates during the run: the heap figures are the game's.
struct Memory {
    long rss_start = 0, heap_start = 0;
    std::vector<long> rss, heap; // every 100 passages; room reserved before the run
    std::size_t depth_first = 0, depth_last = 0;
    int screen_last = 0;
    long kind_sum[16] = {}, kind_count[16] = {};
    std::vector<std::size_t> replay_depth; // screen 1 after each yes and play
    long passages = 0;
};
Memory mem;

// The chain's depth at the first present in a screen just entered.
void entered(int screen_now) {
    std::size_t d = depth_here();
    if (mem.screen_last) {
        std::size_t kind = static_cast<std::size_t>(mem.screen_last * 4 + screen_now);
        mem.kind_sum[kind] += static_cast<long>(d - mem.depth_last);
        mem.kind_count[kind]++;
    } else {
        mem.depth_first = d;
    }
    mem.depth_last = d;
    mem.screen_last = screen_now;
}

void memory_script() {
    mem.rss.reserve(static_cast<std::size_t>(opt.memory / 100 + 1));
    mem.heap.reserve(static_cast<std::size_t>(opt.memory / 100 + 1));
    mem.replay_depth.reserve(static_cast<std::size_t>(opt.replays));
    steps.push_back(act([] {
        mem.rss_start = rss_kb();
        mem.heap_start = heap_kb();
        // Clipped to one pixel, a frame costs microseconds; every rule still runs.
        set_clip_rect(Probe::buffer(app()), 0, 0, 0, 0);
        set_clip_rect(screen, 0, 0, 0, 0);
        pointer(300, 300, 1);
    }));
    // The route 1, 2, 3, 2, 1, ...: each passage takes one frame.
    struct Route {
        BITMAP* seen = nullptr;
        int where = 1, came_from = 0;
    };
    auto r = std::make_shared<Route>();
    steps.push_back([r] {
        if (!r->seen) {
            pointer(760, 50, 0);
            r->seen = overlay();
            entered(1);
        } else if (overlay() != r->seen) {
            r->seen = overlay();
            int to = r->where == 1 ? 2 : r->where == 3 ? 2 : r->came_from == 1 ? 3 : 1;
            r->came_from = r->where;
            r->where = to;
            ++mem.passages;
            entered(to);
            if (mem.passages % 100 == 0) {
                mem.rss.push_back(rss_kb());
                mem.heap.push_back(heap_kb());
            }
        }
        if (mem.passages >= opt.memory) {
            hold({KEY_ESC});
            return true;
        }
        switch (r->where) {
        case 1:
            teleport(809, 100, 809, 330);
            hold({KEY_RIGHT, KEY_D});
            break;
        case 3:
            teleport(100, 629, 300, 629);
            hold({KEY_DOWN, KEY_S});
            break;
        default:
            if (r->came_from == 1) {
                teleport(100, -189, 300, -189);
                hold({KEY_UP, KEY_W});
            } else {
                teleport(-189, 100, -189, 330);
                hold({KEY_LEFT, KEY_A});
            }
        }
        return false;
    });
    // Yes in the exit dialog, then play: the exit flow, a root menu and a new
    // game nest on the chain each time.
    for (int i = 0; i < opt.replays; ++i) {
        steps.push_back(act([] {
            hold({});
            pointer(150, 480, 1);
        }));                                                // dialog: yes
        steps.push_back(act([] { pointer(300, 300, 1); })); // root menu: play
        steps.push_back(act([] {                            // screen 1
            pointer(760, 50, 0);
            mem.replay_depth.push_back(depth_here());
            hold({KEY_ESC});
        }));
    }
    steps.push_back(act([] {
        hold({});
        pointer(150, 480, 1);
    }));
    steps.push_back(act([] {
        pointer(760, 50, 0);
        hold({KEY_ESC});
    }));
    unwinding(1 + opt.replays);
}

// ------------------------------------------------------------ running

void body(void*) {
    char top;
    stack_top = &top;
    Principal* p = new (storage) Principal();
    p->~Principal();
}

void play() {
    hold({});
    pointer(760, 50, 0);
    seam::on_present = at_present;
    Principal::NaPilhaGrande(body, nullptr, Principal::PILHA);
    seam::on_present = nullptr;
    if (step_now != steps.size()) die("the game ended before the script did");
}

void print_frames() {
    std::printf("Frame cost, headless (memory screen, 32 bits): %d batches of %ld game frames,\n"
                "each followed by one bare frame; per batch the median frame; figures are\n"
                "medians of the batches (ratio: median of the per-batch ratios game / bare)\n",
                opt.reps, opt.frames);
    std::printf("  %-12s %14s %14s %8s %17s\n", "screen", "game ns/frame", "bare ns/frame", "ratio",
                "ratio min..max");
    for (const Result& r : results) {
        std::vector<double> ratio;
        for (std::size_t i = 0; i < r.game.size() && i < r.bare.size(); ++i)
            ratio.push_back(r.game[i] / r.bare[i]);
        std::printf("  %-12s %14.0f %14.0f %8.3f %8.3f..%.3f\n", r.name, median(r.game),
                    median(r.bare), median(ratio), *std::min_element(ratio.begin(), ratio.end()),
                    *std::max_element(ratio.begin(), ratio.end()));
    }
}

// A screen entry as the game makes it (header check, load, release) against
// the library's decoding alone, one of each in turn.
void entries() {
    const char* path = "Arquivos//Imagens//Praia1.bmp";
    const int pairs = 60;
    std::vector<double> game, lib, check, ratio;
    for (int i = 0; i < pairs; ++i) {
        double g = 0, l = 0;
        for (int order = 0; order < 2; ++order) {
            long long t0 = now_ns();
            if ((order == 0) == (i % 2 == 0)) {
                destroy_bitmap(load_picture(path, 0, 0));
                g = static_cast<double>(now_ns() - t0) / 1e6;
            } else {
                destroy_bitmap(load_bitmap(path, nullptr));
                l = static_cast<double>(now_ns() - t0) / 1e6;
            }
        }
        game.push_back(g);
        lib.push_back(l);
        ratio.push_back(g / l);
        long long t0 = now_ns();
        if (!bmp_file_problem(path).empty()) die("Praia1.bmp fails its check");
        check.push_back(static_cast<double>(now_ns() - t0) / 1e6);
    }
    std::printf(
        "\nScreen entry: Praia1.bmp, 800 x 600 at 24 bits, from the page cache; %d of each,\n"
        "alternating; medians\n",
        pairs);
    std::printf("  game: check + load_bitmap + destroy_bitmap  %8.3f ms\n", median(game));
    std::printf("  bare: load_bitmap + destroy_bitmap          %8.3f ms\n", median(lib));
    std::printf("  ratio (median of the pairs)                 %8.3f\n", median(ratio));
    std::printf("  the header check alone                      %8.3f ms\n", median(check));
}

// Least-squares slope of ys against xs.
double slope(const std::vector<double>& xs, const std::vector<double>& ys) {
    double n = static_cast<double>(xs.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        sx += xs[i];
        sy += ys[i];
        sxx += xs[i] * xs[i];
        sxy += xs[i] * ys[i];
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

void print_memory() {
    std::printf(
        "Memory and stack, headless: %ld passages (route 1-2-3-2-1...), then %d x (yes, play)\n",
        mem.passages, opt.replays);
    std::printf("  resident after start-up (first frame)    %7ld KiB  (heap in use %ld KiB)\n",
                mem.rss_start, mem.heap_start);
    for (std::size_t i = 9; i < mem.rss.size(); i += 10)
        if (i < 30 || i + 1 == mem.rss.size() || (i + 1) % 50 == 0)
            std::printf(
                "  after %6zu passages                    %7ld KiB  (heap in use %ld KiB)\n",
                (i + 1) * 100, mem.rss[i], mem.heap[i]);
    // From 1,000 passages on, by a least-squares line: the resident size
    // swings by an overlay's worth with where the allocator put the last one.
    std::vector<double> at, rss, heap;
    for (std::size_t i = 9; i < mem.rss.size(); ++i) {
        at.push_back(static_cast<double>((i + 1) * 100) / 1000.0);
        rss.push_back(static_cast<double>(mem.rss[i]));
        heap.push_back(static_cast<double>(mem.heap[i]));
    }
    if (at.size() >= 2) {
        auto [lo, hi] = std::minmax_element(rss.begin(), rss.end());
        std::printf("  growth per 1,000 passages (fit from 1,000 on): %.1f KiB resident "
                    "(samples %.0f..%.0f KiB), %.1f KiB heap\n",
                    slope(at, rss), *lo, *hi, slope(at, heap));
    }
    std::printf("  stack per nesting level (first present in each screen entered):\n");
    for (int from = 1; from <= 3; ++from)
        for (int to = 1; to <= 3; ++to) {
            std::size_t k = static_cast<std::size_t>(from * 4 + to);
            if (mem.kind_count[k])
                std::printf(
                    "    screen %d -> screen %d                 %6.1f bytes (%ld passages)\n", from,
                    to,
                    static_cast<double>(mem.kind_sum[k]) / static_cast<double>(mem.kind_count[k]),
                    mem.kind_count[k]);
        }
    if (mem.passages > 0)
        std::printf("    mean per passage                       %6.1f bytes (chain %zu bytes deep "
                    "at the end)\n",
                    static_cast<double>(mem.depth_last - mem.depth_first) /
                        static_cast<double>(mem.passages),
                    mem.depth_last);
    if (mem.replay_depth.size() > 1)
        std::printf("    yes + play (screen 1 to a new screen 1) %5.1f bytes\n",
                    static_cast<double>(mem.replay_depth.back() - mem.replay_depth.front()) /
                        static_cast<double>(mem.replay_depth.size() - 1));
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        auto next = [&] {
            if (i + 1 >= argc) die(std::string(argv[i]) + " needs a value");
            return std::atol(argv[++i]);
        };
        if (!std::strcmp(argv[i], "--frames"))
            opt.frames = next();
        else if (!std::strcmp(argv[i], "--reps"))
            opt.reps = static_cast<int>(next());
        else if (!std::strcmp(argv[i], "--memory"))
            opt.memory = next();
        else if (!std::strcmp(argv[i], "--replays"))
            opt.replays = static_cast<int>(next());
        else if (!std::strcmp(argv[i], "--spin"))
            opt.spin_ns = next();
        else
            die(std::string("unknown option ") + argv[i]);
    }
    if (opt.frames < 2 || opt.reps < 1) die("--frames needs at least 2 and --reps at least 1");
    const char* root = std::getenv("JOGO_BENCH_ROOT");
    if (chdir(root && *root ? root : JOGO_SOURCE_DIR) != 0)
        die("cannot enter the folder with Arquivos");

    if (opt.memory > 0) {
        memory_script();
        play();
        print_memory();
    } else {
        frame_script();
        play();
        print_frames();
        entries();
    }
    return 0;
}
