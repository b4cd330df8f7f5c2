// A very long session: a million screen passages and ten thousand returns
// to the root menu with a new game, all on one ever-growing chain of calls.
// Drawing is clipped to one pixel so that frames cost microseconds; every
// rule of play still runs.

#include "BigStack.h"
#include "Harness.h"
#include "Probe.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <pthread.h>

using namespace harness;
using namespace runner;

namespace {

struct Route {
    long passages = 0, target_passages = 0;
    long yes = 0, target_yes = 0;
    long plays = 0;
    int dialog_step = 0;
    bool leaving = false;
    int next_from_2 = 1; // alternates 1 and 3
    long praia = 0;
    long frame_at_escape = -1;
    long early_pauses = 0; // 10 or 100 ms pauses before the run was ending
};

void drive(Game& game, Route& r) {
    switch (game.showing()) {
    case Screen::Dialog:
        if (r.leaving) {
            // Yes by the mouse (Escape is ignored here), then Escape in the root menu.
            game.hold({KEY_ESC});
            game.pointer(150, 480, 1);
        } else if (r.dialog_step++ == 0) {
            game.hold({KEY_LEFT});
        } else {
            game.hold({KEY_ENTER}); // yes; the nested root menu then sees Enter and plays
            r.dialog_step = 0;
            r.yes++;
        }
        return;
    case Screen::Level1:
    case Screen::Level2:
    case Screen::Level3:
        break;
    default:
        game.hold({KEY_ENTER});
        return;
    }
    if (r.passages >= r.target_passages && r.yes >= r.target_yes) {
        if (!r.leaving) r.frame_at_escape = game.frame();
        r.leaving = true;
        game.hold({KEY_ESC});
        return;
    }
    long between = r.target_passages / (r.target_yes + 1);
    if (r.yes < r.target_yes && r.passages >= (r.yes + 1) * between) {
        game.hold({KEY_ESC});
        return;
    }
    Screen to = Screen::Level2;
    if (game.showing() == Screen::Level2) {
        to = r.next_from_2 == 1 ? Screen::Level1 : Screen::Level3;
        r.next_from_2 = 4 - r.next_from_2;
    }
    const ExitLine& line = exit_line(game.showing(), to);
    place_players(game, line.p1, line.p2);
    game.hold(line.keys());
}

void long_run(long passages, long yes) {
    RunOptions o;
    o.fast = true;
    o.record = false;
    o.max_frames = 4 * passages + 10 * yes + 1000;
    Game game(o);
    Route r;
    r.target_passages = passages;
    r.target_yes = yes;
    game.on_frame = [&game, &r](Game&) { drive(game, r); };
    game.on_load = [&game, &r](Game&, const std::string& file) {
        if (game.frame() == 0) return; // start-up
        if (file == "Praia1.bmp") r.praia++;
        if (file == "Praia1.bmp" || file == "Barreira1.bmp") {
            // Entering screen 1 from a root menu starts a game; every other entry is a passage.
            if (file == "Barreira1.bmp" && Probe::inicio(game.mapa()))
                r.plays++;
            else
                r.passages++;
        }
    };
    game.on_rest = [&r](Game&, unsigned ms) {
        if ((ms == 10 || ms == 100) && !r.leaving) r.early_pauses++;
    };
    ASSERT_TRUE(game.play()) << game.stopped_by;
    EXPECT_GE(r.passages, passages);
    EXPECT_EQ(r.yes, yes);
    EXPECT_EQ(r.plays, yes + 1);
    // The unwinding: 100 ms for every call of screen 2 or 3 on the chain,
    // 10 ms for every game started with Enter, nothing before the end.
    EXPECT_EQ(r.early_pauses, 0);
    EXPECT_EQ(game.rests[100], r.praia);
    EXPECT_EQ(game.rests[10], yes + 1);
    EXPECT_EQ(game.presents, r.frame_at_escape + 1) << "nothing presented on the way out";
    EXPECT_EQ(game.bad_destroys, 0);
    std::printf("passages %ld, returns with a new game %ld, frames %ld, deepest stack %zu bytes, "
                "%.1f bytes per passage\n",
                r.passages, r.yes, game.presents, game.deepest_stack,
                static_cast<double>(game.deepest_stack) / static_cast<double>(r.passages));
}

TEST(LongRun, AMillionPassagesAndTenThousandNewGames) { long_run(1000000, 10000); }

// The size of the stack run_on_big_stack gives its body.
std::size_t stack_given(std::size_t bytes) {
    std::size_t size = 0;
    run_on_big_stack(
        [](void* out) {
            pthread_attr_t attributes;
            void* low = nullptr;
            if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
            pthread_attr_getstack(&attributes, &low, static_cast<std::size_t*>(out));
            pthread_attr_destroy(&attributes);
        },
        &size, bytes);
    return size;
}

TEST(LongRun, TheGameRunsOnTheStackItAsksFor) {
    // 16 MiB, the smallest size that gets a thread of its own, is more than
    // a test program's main thread has (8 MiB by default).
    const std::size_t mib = std::size_t{1} << 20;
    EXPECT_GE(stack_given(16 * mib), 16 * mib);
    EXPECT_GE(stack_given(kBigStackBytes), kBigStackBytes);
}

} // namespace
