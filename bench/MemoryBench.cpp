/*
 * Measures how resident memory, heap and stack grow while the game nests screen upon screen.
 * script() builds steps that first walk the route between screens and then repeat the exit dialog
 * and a new game, storing samples in the MemoryRun; print() turns those into figures after play()
 * returns. The steps capture this, so the object has to stay alive and in place during the run.
 */
#include "MemoryBench.h"

#include "Bench.h"
#include "Probe.h"
#include "Resident.h"

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace bench {

namespace {

// Blocks that malloc maps separately are not in uordblks, so hblkhd is added; large bitmaps could
// otherwise go uncounted.
long heap_kb() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

// Nothing here allocates during the run: the heap figures are the game's.
class MemoryRun {
  public:
    explicit MemoryRun(const MemoryOptions& opt) : opt_(opt) {}

    std::vector<Step> script();
    void print() const;

  private:
    void entered(Runner& game, int screen_now);

    // Held by reference: the options must outlive the run.
    const MemoryOptions& opt_;
    long rss_start_ = 0, heap_start_ = 0;
    std::vector<long> rss_, heap_; // every 100 passages; room reserved before the run
    std::size_t depth_first_ = 0, depth_last_ = 0;
    // 0 until the first screen is entered, which has no earlier depth to compare with.
    int screen_last_ = 0;
    // Indexed by from * 4 + to with screens 1 to 3: 1 to 2 is slot 6, and the highest, 3 to 3, is
    // slot 15.
    long kind_sum_[16] = {}, kind_count_[16] = {};
    std::vector<std::size_t> replay_depth_; // screen 1 after each yes and play
    long passages_ = 0;
};

// The chain's depth at the first present in a screen just entered.
void MemoryRun::entered(Runner& game, int screen_now) {
    std::size_t d = game.stack_depth();
    if (screen_last_) {
        std::size_t kind = static_cast<std::size_t>(screen_last_ * 4 + screen_now);
        // The subtraction is unsigned; the cast to long lets a shallower stack count as a negative
        // step.
        kind_sum_[kind] += static_cast<long>(d - depth_last_);
        kind_count_[kind]++;
    } else {
        depth_first_ = d;
    }
    depth_last_ = d;
    screen_last_ = screen_now;
}

std::vector<Step> MemoryRun::script() {
    // One sample per 100 passages: 1,000 passages give 10 samples, within the 11 places reserved.
    rss_.reserve(static_cast<std::size_t>(opt_.passages / 100 + 1));
    heap_.reserve(static_cast<std::size_t>(opt_.passages / 100 + 1));
    replay_depth_.reserve(static_cast<std::size_t>(opt_.replays));
    std::vector<Step> steps;
    steps.push_back(act([this](Runner& game) {
        // Both baselines are read before the click on "play", so they describe the game at its
        // first root menu.
        rss_start_ = rss_kb();
        heap_start_ = heap_kb();
        // Clipped to one pixel, a frame costs microseconds; every rule still runs.
        set_clip_rect(Probe::buffer(game.app()), 0, 0, 0, 0);
        set_clip_rect(screen, 0, 0, 0, 0);
        game.pointer(300, 300, 1);
    }));
    // The route 1, 2, 3, 2, 1, ...: each passage takes one frame.
    struct Route {
        BITMAP* seen = nullptr;
        int where = 1, came_from = 0;
    };
    auto r = std::make_shared<Route>();
    steps.push_back(until([this, r](Runner& game) {
        // The first present inside the game: the button is released and screen 1 is recorded, but
        // this is not yet a passage.
        if (!r->seen) {
            game.pointer(760, 50, 0);
            r->seen = overlay(game);
            entered(game, 1);
        } else if (overlay(game) != r->seen) {
            r->seen = overlay(game);
            // Screens 1 and 3 lead to 2; from 2 the route goes on, away from where it came. With
            // where 2 and came_from 1 it goes to 3, then back to 2 with came_from 3, then to 1.
            int to = r->where == 1 ? 2 : r->where == 3 ? 2 : r->came_from == 1 ? 3 : 1;
            r->came_from = r->where;
            r->where = to;
            ++passages_;
            entered(game, to);
            if (passages_ % 100 == 0) {
                rss_.push_back(rss_kb());
                heap_.push_back(heap_kb());
            }
        }
        // Tested after counting, so the route stops at the passage asked for, or at once in screen
        // 1 when that is 0. ESC opens the dialog that the next steps answer.
        if (passages_ >= opt_.passages) {
            game.hold({KEY_ESC});
            return true;
        }
        // Straight over the next line on the route, from one step short of it.
        const runner::Screen levels[] = {runner::Screen::None, runner::Screen::Level1,
                                         runner::Screen::Level2, runner::Screen::Level3};
        // The same rule as for "to" above, and the two must agree: a changed overlay is taken to
        // be the screen aimed at here, without a check.
        int next = r->where == 2 ? (r->came_from == 1 ? 3 : 1) : 2;
        const runner::ExitLine& line = runner::exit_line(levels[r->where], levels[next]);
        place_players(game, line.p1, line.p2);
        game.hold({line.key1, line.key2});
        return false;
    }));
    // Yes in the exit dialog, then play: the exit flow, a root menu and a new
    // game nest on the chain each time.
    for (int i = 0; i < opt_.replays; ++i) {
        // The dialog was opened by the ESC that ended the route, or by the one at the end of the
        // previous round.
        steps.push_back(act([](Runner& game) {
            game.hold({});
            game.pointer(150, 480, 1);
        }));                                                                   // dialog: yes
        steps.push_back(act([](Runner& game) { game.pointer(300, 300, 1); })); // root menu: play
        steps.push_back(act([this](Runner& game) {                             // screen 1
            game.pointer(760, 50, 0);
            replay_depth_.push_back(game.stack_depth());
            game.hold({KEY_ESC});
        }));
    }
    // The last dialog is also answered yes, but ESC follows in place of "play", so the nested
    // games can return.
    steps.push_back(act([](Runner& game) {
        game.hold({});
        game.pointer(150, 480, 1);
    }));
    steps.push_back(act([](Runner& game) {
        game.pointer(760, 50, 0);
        game.hold({KEY_ESC});
    }));
    // One menu started the first game and one more each replay: 50 replays leave 51 to finish.
    for (Step& s : unwinding(1 + opt_.replays))
        steps.push_back(std::move(s));
    return steps;
}

void MemoryRun::print() const {
    std::printf(
        "Memory and stack, headless: %ld passages (route 1-2-3-2-1...), then %d x (yes, play)\n",
        passages_, opt_.replays);
    std::printf("  resident after start-up (first frame)    %7ld KiB  (heap in use %ld KiB)\n",
                rss_start_, heap_start_);
    // Index 9 is the sample at 1,000 passages. Rows appear for 1,000, 2,000 and 3,000, then every
    // 5,000, and for the last sample if it falls on a full 1,000.
    for (std::size_t i = 9; i < rss_.size(); i += 10)
        if (i < 30 || i + 1 == rss_.size() || (i + 1) % 50 == 0)
            std::printf(
                "  after %6zu passages                    %7ld KiB  (heap in use %ld KiB)\n",
                (i + 1) * 100, rss_[i], heap_[i]);
    // From 1,000 passages on, by a least-squares line: the resident size
    // swings by an overlay's worth with where the allocator put the last one.
    std::vector<double> at, rss, heap;
    // x is in thousands of passages, so the slope comes out directly as KiB per 1,000.
    for (std::size_t i = 9; i < rss_.size(); ++i) {
        at.push_back(static_cast<double>((i + 1) * 100) / 1000.0);
        rss.push_back(static_cast<double>(rss_[i]));
        heap.push_back(static_cast<double>(heap_[i]));
    }
    // A line needs two points, so runs below 1,100 passages print no growth.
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
            // Pairs off the route, such as 1 to 3, have no count and are skipped, which also
            // avoids dividing by 0.
            if (kind_count_[k])
                std::printf(
                    "    screen %d -> screen %d                 %6.1f bytes (%ld passages)\n", from,
                    to, static_cast<double>(kind_sum_[k]) / static_cast<double>(kind_count_[k]),
                    kind_count_[k]);
        }
    // The steps between first and last depth add up, so two depths are enough: 1,000 growing to
    // 1,800 over 2 passages is 400 each. The replays do not call entered(), so this depth is the
    // one at the route's end.
    if (passages_ > 0)
        std::printf("    mean per passage                       %6.1f bytes (chain %zu bytes deep "
                    "at the end)\n",
                    static_cast<double>(depth_last_ - depth_first_) /
                        static_cast<double>(passages_),
                    depth_last_);
    // The first sample already follows one replay, so 50 samples span 49 rounds; a single sample
    // has nothing to compare with.
    if (replay_depth_.size() > 1)
        std::printf("    yes + play (screen 1 to a new screen 1) %5.1f bytes\n",
                    static_cast<double>(replay_depth_.back() - replay_depth_.front()) /
                        static_cast<double>(replay_depth_.size() - 1));
}

} // namespace

void memory_bench(runner::ScriptedRunner& game, const MemoryOptions& opt) {
    MemoryRun run(opt);
    play(game, run.script());
    run.print();
}

} // namespace bench
