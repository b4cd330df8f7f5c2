// Play through the level's three screens, frame by frame, as two players
// would: passages, placements, overlays, the exit dialog and the unwinding.

#include "Harness.h"
#include "Probe.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace harness;

namespace {

struct Spot {
    short x, y;
    bool operator==(const Spot& o) const { return x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& os, const Spot& s) {
    return os << "(" << s.x << ", " << s.y << ")";
}
Spot at(Jogador& j) { return {j.getx(), j.gety()}; }

// What stood when a screen was entered: taken at its overlay load, which
// comes after the entry's placement and before its first frame.
struct Entry {
    std::string file;
    Spot p1, p2;
    short sea_y, sea_RV, tank_y;
    int fish_A;
    long frame;
};

// Straight to screen 1's exit line and over it: for tests of what happens
// after the passage, walking there is covered elsewhere.
Step to_screen_2() {
    return Step("over the line to screen 2", {KEY_RIGHT, KEY_D}, [placed = false](Game& r) mutable {
        if (!placed) {
            Probe::x(r.p1()) = Probe::x(r.p2()) = 809;
            Probe::y(r.p1()) = 100;
            Probe::y(r.p2()) = 330;
            placed = true;
        }
        return r.showing() == Screen::Level2;
    });
}

struct Level : ::testing::Test {
    std::vector<Entry> entries;
    int overlays_alive_max = 0;

    void watch(Game& g) {
        g.on_load = [this](Game& run, const std::string& file) {
            if (run.loaded_files().size() <= 12) return; // start-up
            Mapa1& m = run.mapa();
            entries.push_back(Entry{file, at(run.p1()), at(run.p2()), Probe::y(Probe::mar(m)),
                                    Probe::RV(Probe::mar(m)), Probe::tanque(m).gety(),
                                    Probe::peixe(m, 1).getA(), run.frame()});
        };
    }
    static int overlays(Game& g) {
        int n = 0;
        for (auto& [b, name] : g.alive)
            n += name == "Barreira1.bmp" || name == "Praia1.bmp";
        return n;
    }
};

TEST_F(Level, BothPlayersThroughEveryPassage) {
    Game g(fast_options());
    watch(g);
    int p2_waited = 0; // frames with player 2 past the line and player 1 not
    g.on_frame = nullptr;
    g.script({
        Step("play", {KEY_ENTER}, on(Screen::Level1)),
        Step("move apart", {KEY_UP, KEY_S}, frames(100),
             [](Game& r) {
                 EXPECT_EQ(at(r.p1()), (Spot{250, 150}));
                 EXPECT_EQ(at(r.p2()), (Spot{450, 326})) << "held a pixel past the bottom bound";
             }),
        Step("right to screen 2", {KEY_RIGHT, KEY_D},
             [&p2_waited](Game& r) {
                 if (r.showing() == Screen::Level1 && r.p2().getx() >= 810 && r.p1().getx() < 810)
                     ++p2_waited;
                 return r.showing() == Screen::Level2;
             }),
        Step("left to screen 1", {KEY_LEFT, KEY_A}, on(Screen::Level1)),
        Step("right to screen 2 again", {KEY_RIGHT, KEY_D}, on(Screen::Level2)),
        Step("player 1 aside", {KEY_RIGHT}, frames(200)),
        Step("up to screen 3", {KEY_UP, KEY_W}, on(Screen::Level3)),
        Step("down to screen 2", {KEY_DOWN, KEY_S}, on(Screen::Level2)),
        Step("leave", {KEY_ESC}, on(Screen::Dialog)),
        Step("yes by the mouse", {KEY_ESC}, on(Screen::Root)).mouse(150, 480, 1),
        Step("escape ends the run", {KEY_ESC}, frames(1000)).mouse(0, 0, 0),
    });
    ASSERT_TRUE(g.play()) << g.stopped_by;
    EXPECT_GT(p2_waited, 100) << "one player past the line is not enough";

    std::vector<std::string> files;
    for (auto& e : entries)
        files.push_back(e.file);
    ASSERT_EQ(files, (std::vector<std::string>{"Barreira1.bmp", "Praia1.bmp", "Barreira1.bmp",
                                               "Praia1.bmp", "Praia1.bmp", "Praia1.bmp"}));
    // First entry: the players where they started, not at x 750.
    EXPECT_EQ(entries[0].p1, (Spot{250, 250}));
    EXPECT_EQ(entries[0].p2, (Spot{450, 250}));
    // Into screen 2: x 0, rows kept (lying since the first step right: 150+56, 326+56).
    EXPECT_EQ(entries[1].p1, (Spot{0, 206}));
    EXPECT_EQ(entries[1].p2, (Spot{0, 382}));
    // Back into screen 1: x 750, rows already inside 96 .. 505 - h.
    EXPECT_EQ(entries[2].p1, (Spot{750, 206}));
    EXPECT_EQ(entries[2].p2, (Spot{750, 382}));
    EXPECT_EQ(entries[3].p1.x, 0);
    // Into screen 3: y 600, x kept.
    EXPECT_EQ(entries[4].p1.y, 600);
    EXPECT_EQ(entries[4].p2.y, 600);
    // Both stepped right once on arrival, player 1 200 times more; standing
    // up from lying moves each 56 to the right.
    EXPECT_EQ(entries[4].p1.x, 201 + 56);
    EXPECT_EQ(entries[4].p2.x, 1 + 56);
    // Back into screen 2 from above: y = -h.
    EXPECT_EQ(entries[5].p1.y, -177);
    EXPECT_EQ(entries[5].p2.y, -177);
    EXPECT_EQ(entries[5].p1.x, entries[4].p1.x);

    // The sea, the tank and the fish go on from where they were.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        long frames_between = entries[i].frame - entries[i - 1].frame;
        EXPECT_TRUE(entries[i].sea_RV == (entries[i - 1].sea_RV + frames_between + 1) % 1000 ||
                    entries[i].sea_RV == (entries[i - 1].sea_RV + frames_between) % 1000)
            << "entry " << i;
    }
    EXPECT_NE(entries[3].tank_y, entries[1].tank_y) << "the tank moved on screen 2";
    EXPECT_EQ(entries[4].tank_y, entries[5].tank_y) << "and stood still while away";
    EXPECT_EQ(entries[1].fish_A, 0);
    EXPECT_GT(entries[5].fish_A, 0) << "the fish moved on screen 3";

    // The chain held two screen-2 calls, a screen-3 call and the screen 2
    // reached from it: 100 ms each on the way out, then the top menu's 10 ms.
    std::vector<unsigned> rests = g.rests_in_order();
    std::vector<unsigned> tail(rests.end() - 5, rests.end());
    EXPECT_EQ(tail, (std::vector<unsigned>{100, 100, 100, 100, 10}));
    EXPECT_EQ(g.bad_destroys, 0);
}

TEST_F(Level, OneOverlayAliveAndEachEntryLoadsItsOwn) {
    Game g(fast_options());
    int most = 0, least = 99;
    long loads_in_frames = 0;
    Screen before_load = Screen::None;
    g.on_frame = [&](Game& r) {
        int n = overlays(r);
        most = std::max(most, n);
        least = std::min(least, n);
    };
    auto steps = std::vector<Step>{
        Step("play", {KEY_ENTER}, on(Screen::Level1)),
        Step("apart", {KEY_UP, KEY_S}, frames(100)),
        Step("right", {KEY_RIGHT, KEY_D}, on(Screen::Level2)),
        Step("left", {KEY_LEFT, KEY_A}, on(Screen::Level1)),
        Step("right", {KEY_RIGHT, KEY_D}, on(Screen::Level2)),
        Step("stop here", {}, [](Game& r) -> bool { r.stop("done"); }),
    };
    g.script(steps);
    auto scripted = g.on_frame;
    g.on_frame = [&, scripted](Game& r) {
        int n = overlays(r);
        most = std::max(most, n);
        least = std::min(least, n);
        if (before_load != Screen::None && r.showing() == before_load) ++loads_in_frames;
        before_load = Screen::None;
        scripted(r);
    };
    // Files are read only on the way into a screen: the next frame shows
    // another screen than the one before the load.
    g.on_load = [&](Game& r, const std::string&) {
        if (r.frame() > 0) before_load = r.showing();
    };
    g.play();
    EXPECT_EQ(g.stopped_by, "done");
    EXPECT_EQ(most, 1);
    EXPECT_EQ(least, 1);
    EXPECT_EQ(g.loads["Praia1.bmp"], 2);
    EXPECT_EQ(g.loads["Barreira1.bmp"], 3) << "set-up, first entry, return from screen 2";
    EXPECT_EQ(loads_in_frames, 0);
}

TEST_F(Level, EnteringScreen1FromScreen2BringsPlayersInside) {
    struct Case {
        short y, h;
        short want;
    };
    const Case cases[] = {
        {470, 65, 440}, {441, 65, 440}, {440, 65, 440}, {20, 65, 96},    {95, 65, 96},
        {96, 65, 96},   {300, 65, 300}, {95, 177, 96},  {329, 177, 328}, {328, 177, 328},
    };
    for (const Case& c : cases) {
        // Player 1 already waits past the left line in the pose under test;
        // player 2, on a row of its own, makes the crossing step.
        const short row2 = c.y > 250 ? 100 : 400;
        Game g(fast_options());
        g.script({Step("play", {KEY_ENTER}, on(Screen::Level1)), to_screen_2(),
                  Step("place", {KEY_A},
                       [c, row2](Game& r) {
                           Jogador& p1 = r.p1();
                           p1.setx(-195);
                           p1.sety(c.y);
                           p1.seth(c.h);
                           p1.setl(c.h == 65 ? 177 : 65);
                           p1.setorientacao(c.h == 65 ? 2 : 1);
                           r.p2().setx(-189);
                           r.p2().sety(row2);
                           return true;
                       }),
                  Step("cross", {KEY_A}, frames(10))});
        Spot p1{}, p2{};
        g.on_load = [&](Game& r, const std::string& file) {
            if (file == "Barreira1.bmp" && r.frame() > 2) {
                p1 = at(r.p1());
                p2 = at(r.p2());
                r.stop("entered");
            }
        };
        g.play();
        ASSERT_EQ(g.stopped_by, "entered") << "y " << c.y;
        EXPECT_EQ(p1, (Spot{750, c.want})) << "y " << c.y << " h " << c.h;
        EXPECT_EQ(p2, (Spot{750, row2}));
    }
}

TEST_F(Level, NoPassageIsTakenAgainOnArrival) {
    // Each arrival place lies inside the new screen's lines: the first frame
    // after a passage, with the same keys still held, stays on the new screen.
    Game g(fast_options());
    std::vector<Screen> shown;
    g.script({
        Step("play", {KEY_ENTER}, on(Screen::Level1)),
        Step("apart", {KEY_UP, KEY_S}, frames(100)),
        Step("right", {KEY_RIGHT, KEY_D}, on(Screen::Level2)),
        Step("keep right", {KEY_RIGHT, KEY_D}, frames(1),
             [](Game& r) { EXPECT_EQ(r.showing(), Screen::Level2); }),
        Step("left", {KEY_LEFT, KEY_A}, on(Screen::Level1)),
        Step("keep left", {KEY_LEFT, KEY_A}, frames(1),
             [](Game& r) { EXPECT_EQ(r.showing(), Screen::Level1); }),
        Step("right", {KEY_RIGHT, KEY_D}, on(Screen::Level2)),
        Step("aside", {KEY_RIGHT}, frames(200)),
        Step("up", {KEY_UP, KEY_W}, on(Screen::Level3)),
        Step("keep up", {KEY_UP, KEY_W}, frames(1),
             [](Game& r) { EXPECT_EQ(r.showing(), Screen::Level3); }),
        Step("down", {KEY_DOWN, KEY_S}, on(Screen::Level2)),
        Step("keep down", {KEY_DOWN, KEY_S}, frames(1),
             [](Game& r) {
                 EXPECT_EQ(r.showing(), Screen::Level2);
                 EXPECT_EQ(r.p1().gety(), -175) << "arrived at -177, two steps down";
             }),
        Step("stop", {}, [](Game& r) -> bool { r.stop("done"); }),
    });
    g.play();
    EXPECT_EQ(g.stopped_by, "done");
}

TEST_F(Level, LeftLineWinsOverTopLineOnScreen2) {
    Game g(fast_options());
    g.script({Step("play", {KEY_ENTER}, on(Screen::Level1)), to_screen_2(),
              Step("both corners", {},
                   [](Game& r) {
                       // Past the top line already, one step from the left line.
                       for (Jogador* j : {&r.p1(), &r.p2()}) {
                           j->sety(-195);
                           j->setx(-189);
                       }
                       r.hold({KEY_LEFT, KEY_A});
                       return true;
                   }),
              Step("which screen", {KEY_LEFT, KEY_A}, frames(1), [](Game& r) {
                  EXPECT_EQ(r.showing(), Screen::Level1);
                  r.stop("done");
              })});
    g.play();
    EXPECT_EQ(g.stopped_by, "done");
    EXPECT_EQ(g.loads["Praia1.bmp"], 1) << "screen 3 never entered";
}

TEST_F(Level, DialogNoChangesNothingAndEscapeHeldReopensIt) {
    Game g(fast_options());
    Spot before1{}, before2{};
    short sea = 0;
    g.script({
        Step("play", {KEY_ENTER}, on(Screen::Level1)),
        Step("walk", {KEY_RIGHT, KEY_S}, frames(30)),
        Step("escape", {KEY_ESC}, on(Screen::Dialog),
             [&](Game& r) {
                 before1 = at(r.p1());
                 before2 = at(r.p2());
                 sea = Probe::RV(Probe::mar(r.mapa()));
                 // The dialog opens on option 2: its cursor is at (550, 509).
                 ASSERT_FALSE(r.draws().empty());
                 EXPECT_EQ(r.draws().back().dx, 550);
             }),
        Step("no, escape still held", {KEY_ENTER, KEY_ESC}, frames(1),
             [&](Game& r) {
                 // The no-frame presents what the dialog left in the buffer.
                 EXPECT_EQ(r.showing(), Screen::Dialog);
                 EXPECT_EQ(at(r.p1()), before1);
                 EXPECT_EQ(at(r.p2()), before2);
             }),
        Step("escape alone", {KEY_ESC}, frames(1),
             [&](Game& r) {
                 // Reopened at once by the level's next Escape test.
                 EXPECT_EQ(r.showing(), Screen::Dialog);
                 EXPECT_EQ(Probe::RV(Probe::mar(r.mapa())), (sea + 1) % 1000);
             }),
        Step("no", {KEY_ENTER}, frames(2), [](Game& r) { EXPECT_EQ(r.showing(), Screen::Level1); }),
        Step("stop", {}, [](Game& r) -> bool { r.stop("done"); }),
    });
    g.play();
    EXPECT_EQ(g.stopped_by, "done");
    EXPECT_EQ(g.rests[200], 1) << "only the root menu's entry pause";
}

TEST_F(Level, DialogYesResetsPlayersAndNewGameStartsThere) {
    Game g(fast_options());
    Entry nested{};
    bool checked_menu = false;
    g.script({
        Step("play", {KEY_ENTER}, on(Screen::Level1)),
        Step("apart", {KEY_UP, KEY_S}, frames(100)),
        Step("right", {KEY_RIGHT, KEY_D}, on(Screen::Level2)),
        Step("escape", {KEY_ESC}, on(Screen::Dialog)),
        Step("yes by keys", {KEY_LEFT}, frames(1)),
        Step("confirm and let go", {KEY_ENTER}, on(Screen::Root),
             [&](Game& r) {
                 checked_menu = true;
                 for (auto [j, x] : {std::pair<Jogador*, short>{&r.p1(), 250}, {&r.p2(), 450}}) {
                     EXPECT_EQ(at(*j), (Spot{x, 250}));
                     EXPECT_EQ(j->getl(), 65);
                     EXPECT_EQ(j->geth(), 177);
                     EXPECT_EQ(j->getsx(), 11);
                     EXPECT_EQ(j->getsy(), 5);
                     EXPECT_EQ(j->getvx(), 1);
                     EXPECT_EQ(j->getvy(), 1);
                     EXPECT_EQ(j->getorientacao(), 1);
                 }
                 EXPECT_TRUE(Probe::inicio(r.mapa()));
             }),
        Step("new game", {KEY_ENTER}, on(Screen::Level1),
             [&](Game& r) {
                 EXPECT_FALSE(Probe::inicio(r.mapa()));
                 EXPECT_EQ(r.p1().getx(), 250) << "not moved to x 750";
                 EXPECT_NE(Probe::y(Probe::mar(r.mapa())), -1200 + 1) << "the sea was not reset";
             }),
        Step("leave", {KEY_ESC}, on(Screen::Dialog)),
        Step("yes by the mouse", {KEY_ESC}, frames(1000)).mouse(100, 480, 1),
    });
    // Enter confirms the dialog; let it go during the nested menu's pause so
    // that the menu shows instead of starting a game at once.
    int pauses = 0;
    g.on_rest = [&pauses](Game& r, unsigned ms) {
        if (ms == 200 && key[KEY_ENTER] && r.showing() == Screen::Dialog && ++pauses == 1)
            r.hold({});
    };
    ASSERT_TRUE(g.play()) << g.stopped_by;
    EXPECT_TRUE(checked_menu);
    // Out: nested menu left by Escape; the first nested game was started by
    // Enter (10 ms); one screen 2 on the chain (100 ms); the top menu (10 ms).
    std::vector<unsigned> rests = g.rests_in_order();
    std::vector<unsigned> tail(rests.end() - 3, rests.end());
    EXPECT_EQ(tail, (std::vector<unsigned>{10, 100, 10}));
    EXPECT_EQ(g.of(Call::ShowMouse).size(), 1u);
}

} // namespace
