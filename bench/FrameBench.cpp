#include "FrameBench.h"

#include "BareFrame.h"
#include "Bench.h"
#include "BmpCheck.h"
#include "Picture.h"
#include "Probe.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace bench {

namespace {

class FrameRun {
  public:
    FrameRun(Runner& game, const FrameOptions& opt) : opt_(opt), bare_(game.app(), opt.scale) {}

    std::vector<Step> script();
    void print() const;

  private:
    struct Result {
        const char* name;
        std::vector<double> game, bare;
    };

    Step measure(const char* name, Where w);

    const FrameOptions& opt_;
    BareFrame bare_;
    std::vector<Result> results_;
};

// Game frames and bare frames alternate one by one: at every present of the
// game one bare frame runs, and the game's next frame is timed from the end
// of it to its own present. Both thus meet the same machine at the same
// moment; this one is shared, and its load comes and goes within seconds.
// Each batch of frames gives the median of each side.
Step FrameRun::measure(const char* name, Where w) {
    struct State {
        long seen = 0;
        long long last = 0;
        std::vector<double> game, bare;
        std::size_t slot = 0;
    };
    auto st = std::make_shared<State>();
    results_.push_back({name, {}, {}});
    st->slot = results_.size() - 1;
    return until([this, st, w](Runner&) {
        Result& r = results_[st->slot];
        long long t = now_ns();
        if (st->seen++ >= opt_.warm) st->game.push_back(static_cast<double>(t - st->last));
        double b = bare_.run(w);
        if (st->seen > opt_.warm) st->bare.push_back(b);
        if (st->game.size() == static_cast<std::size_t>(opt_.frames)) {
            r.game.push_back(median(st->game));
            r.bare.push_back(median(st->bare));
            st->game.clear();
            st->bare.clear();
            if (r.game.size() == static_cast<std::size_t>(opt_.reps)) return true;
        }
        st->last = now_ns();
        // A check of the method: work added to every game frame must show.
        if (opt_.spin_ns > 0)
            while (now_ns() - st->last < opt_.spin_ns) {
            }
        return false;
    });
}

std::vector<Step> FrameRun::script() {
    // The pointer as a scaled window reports it, for a place in the game.
    const int k = opt_.scale;
    std::vector<Step> steps = {
        // The first root menu, option 1 highlighted, the pointer in no zone.
        measure("root menu", Where::Root),
        act([k](Runner& game) { game.pointer(300 * k, 350 * k, 1); }), // click "credits"
        act([k](Runner& game) { game.pointer(760 * k, 50 * k, 0); }),
        measure("credits", Where::Credits),
        act([](Runner& game) { game.hold({KEY_ESC}); }),
        act([](Runner& game) { game.hold({}); }),
        act([k](Runner& game) { game.pointer(300 * k, 300 * k, 1); }), // click "play"
        act([k](Runner& game) { game.pointer(760 * k, 50 * k, 0); }),
        measure("screen 1", Where::Level1),
        // Apart vertically first: side by side they block each other.
        until([](Runner& game) {
            bool up = Probe::y(game.p1()) > 100, down = Probe::y(game.p2()) < 326;
            for (int i = 0; i < KEY_MAX; ++i)
                key[i] = 0;
            key[KEY_UP] = up;
            key[KEY_S] = down;
            return !up && !down;
        }),
        walk_to_next_screen({KEY_RIGHT, KEY_D}),
        measure("screen 2", Where::Level2),
        until([](Runner& game) {
            bool right = Probe::x(game.p2()) < 300;
            game.hold({});
            key[KEY_D] = right;
            return !right;
        }),
        walk_to_next_screen({KEY_UP, KEY_W}),
        // Up into view: screen 3 is entered with both players below its bottom edge.
        until([](Runner& game) {
            bool up = Probe::y(game.p1()) > 300 || Probe::y(game.p2()) > 300;
            game.hold({});
            key[KEY_UP] = Probe::y(game.p1()) > 300;
            key[KEY_W] = Probe::y(game.p2()) > 300;
            return !up;
        }),
        measure("screen 3", Where::Level3),
        act([](Runner& game) { game.hold({KEY_ESC}); }),
        act([](Runner& game) { game.hold({}); }),
        measure("exit dialog", Where::Dialog),
        act([k](Runner& game) { game.pointer(150 * k, 480 * k, 1); }), // yes
        act([k](Runner& game) {
            game.pointer(760 * k, 50 * k, 0);
            game.hold({KEY_ESC});
        }),
    };
    for (Step& s : unwinding(1))
        steps.push_back(std::move(s));
    return steps;
}

void FrameRun::print() const {
    std::printf("Frame cost, headless (memory screen, 32 bits, %d x %d): %d batches of %ld game\n"
                "frames, each followed by one bare frame; per batch the median frame; figures\n"
                "are medians of the batches (ratio: median of the per-batch ratios game / bare)\n",
                800 * opt_.scale, 600 * opt_.scale, opt_.reps, opt_.frames);
    std::printf("  %-12s %14s %14s %8s %17s\n", "screen", "game ns/frame", "bare ns/frame", "ratio",
                "ratio min..max");
    for (const Result& r : results_) {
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
    const char* path = picture_path(Picture::Praia1);
    const int pairs = 60;
    std::vector<double> game, lib, check, ratio;
    for (int i = 0; i < pairs; ++i) {
        double g = 0, l = 0;
        for (int order = 0; order < 2; ++order) {
            long long t0 = now_ns();
            if ((order == 0) == (i % 2 == 0)) {
                destroy_bitmap(load_picture(Picture::Praia1));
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

} // namespace

void frame_bench(runner::ScriptedRunner& game, const FrameOptions& opt) {
    FrameRun run(game, opt);
    play(game, run.script());
    run.print();
    if (opt.scale == 1) entries();
}

} // namespace bench
