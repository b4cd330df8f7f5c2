/*
 * Gives the benches their clock, statistics and game steps. act() and walk_to_next_screen() are
 * built on until(), whose function is asked again until it returns true. play() hands the steps to
 * the runner and ties seam::on_present to game.presented(), so the game's own blits to the screen
 * move the script forward.
 */
#include "Bench.h"

#include "Probe.h"
#include "Seam.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace bench {

long long now_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

void die(const std::string& why) {
    std::fprintf(stderr, "bench_headless: %s\n", why.c_str());
    std::exit(2);
}

// Sorts its own copy, so the caller's order stays. An empty list gives 0; 1, 2, 3, 4 gives 2.5.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Needs two different xs, or the divisor is 0. For xs 1, 2, 3 and ys 2, 4, 6 it is (3 * 28 - 6 *
// 12) / (3 * 14 - 36) = 2.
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

Step until(std::function<bool(Runner&)> f) {
    return Step("bench step", {}, std::move(f)).input_kept().within(200000);
}

Step act(std::function<void(Runner&)> f) {
    return until([f](Runner& game) {
        f(game);
        return true;
    });
}

BITMAP* overlay(Runner& game) { return Probe::img(Probe::fundo(game.mapa())); }

Step walk_to_next_screen(std::initializer_list<int> keys) {
    std::vector<int> k(keys);
    // Shared, because the step must remember the overlay between calls and the lambda's own
    // captures are const. It is filled at the first call, not when the script is built.
    auto from = std::make_shared<BITMAP*>(nullptr);
    return until([k, from](Runner& game) {
        if (!*from) *from = overlay(game);
        if (overlay(game) != *from) {
            game.hold({});
            return true;
        }
        game.hold(k);
        return false;
    });
}

std::vector<Step> unwinding(int menus) {
    std::vector<Step> steps;
    for (int i = 0; i < menus; ++i)
        steps.push_back(act([](Runner&) {}));
    // Any present after these is one too many.
    steps.push_back(Step("no present after the unwinding", {}, [](Runner&) { return false; })
                        .input_kept()
                        .within(0));
    return steps;
}

void play(runner::ScriptedRunner& game, std::vector<Step> steps) {
    game.hold({});
    game.pointer(760, 50, 0);
    game.script(std::move(steps));
    seam::on_present = [&game] { game.presented(); };
    game.play();
    // The hook refers to game, so it is dropped once the run is over.
    seam::on_present = nullptr;
    if (!game.stopped_by.empty()) die(game.stopped_by);
    if (!game.ended_in_last_step()) die("the game ended before the script did");
}

} // namespace bench
