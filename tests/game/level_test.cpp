// Play through the level's three screens, frame by frame, as two players
// would: passages, placements, overlays, the exit dialog and the unwinding.

#include "Harness.h"
#include "Probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace harness;
using namespace runner;

namespace {

// What stood when a screen was entered: taken at its overlay load, which
// comes after the entry's placement and before its first frame.
struct Entry {
    std::string file;
    Spot p1, p2;
    short sea_RV, tank_y;
    int fish_A;
    long frame;
};

// Straight to screen 1's exit line and over it: for tests of what happens
// after the passage, walking there is covered elsewhere.
Step to_screen_2() { return cross("over the line to screen 2", Screen::Level1, Screen::Level2); }
Step to_screen_3() { return cross("over the line to screen 3", Screen::Level2, Screen::Level3); }

// Ends a run that went as scripted.
Step stop_here() {
    return Step("stop here", {}, [](Game& game) -> bool { game.stop("done"); });
}

struct Level : ::testing::Test {
    std::vector<Entry> entries;

    // A load hook that notes each screen entry.
    std::function<void(Game&, const std::string&)> entries_at_load() {
        return [this](Game& game, const std::string& file) {
            if (game.loaded_files().size() <= 12) return; // start-up
            Mapa1& m = game.mapa();
            entries.push_back(Entry{file, spot(game.p1()), spot(game.p2()),
                                    Probe::RV(Probe::mar(m)), Probe::tanque(m).gety(),
                                    Probe::peixe(m, 1).getA(), game.frame()});
        };
    }
    static int overlays(Game& game) {
        int n = 0;
        for (auto& [b, name] : game.alive)
            n += name == "Barreira1.bmp" || name == "Praia1.bmp";
        return n;
    }
};

TEST_F(Level, BothPlayersThroughEveryPassage) {
    Game game(fast_options());
    game.on_load = entries_at_load();
    game.script(opening_walk() +
                std::vector<Step>{
                    Step("left to screen 1", {KEY_LEFT, KEY_A}, on(Screen::Level1)),
                    Step("right to screen 2 again", {KEY_RIGHT, KEY_D}, on(Screen::Level2)),
                    Step("player 1 aside", {KEY_RIGHT}, frames(200)),
                    Step("up to screen 3", {KEY_UP, KEY_W}, on(Screen::Level3)),
                    Step("down to screen 2", {KEY_DOWN, KEY_S}, on(Screen::Level2)),
                    Step("leave", {KEY_ESC}, on(Screen::Dialog)),
                    Step("yes by the mouse", {KEY_ESC}, on(Screen::Root)).mouse(150, 480, 1),
                    Step("escape ends the run", {KEY_ESC}, frames(1000)).mouse(0, 0, 0),
                });
    ASSERT_TRUE(game.play()) << game.stopped_by;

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
    std::vector<unsigned> rests = game.rests_in_order();
    std::vector<unsigned> tail(rests.end() - 5, rests.end());
    EXPECT_EQ(tail, (std::vector<unsigned>{100, 100, 100, 100, 10}));
    EXPECT_EQ(game.bad_destroys, 0);
}

TEST_F(Level, EveryPresentGoesThroughThePacer) {
    // Each present is followed by one pacer call before the next, in the menus
    // and on each screen: a present without it runs unpaced under --fps.
    Game game(fast_options());
    game.script({
        Step("root menu", {}, on(Screen::Root)),
        Step("play", {KEY_ENTER}, on(Screen::Level1)),
        Step("walk", {KEY_DOWN, KEY_D}, frames(5)),
        cross("to screen 2", Screen::Level1, Screen::Level2),
        cross("to screen 3", Screen::Level2, Screen::Level3),
        Step("fish swim", {}, frames(5)),
        cross("back to screen 2", Screen::Level3, Screen::Level2),
        Step("escape", {KEY_ESC}, on(Screen::Dialog)),
        Step("yes and leave", {KEY_ESC}, frames(100)).mouse(150, 480, 1),
    });
    std::vector<Screen> shown; // by present, from the first
    game.on_frame = [&shown, advance = game.on_frame](Game& g) {
        shown.push_back(g.showing());
        advance(g);
    };
    ASSERT_TRUE(game.play()) << game.stopped_by;

    std::vector<int> paces(shown.size() + 1, 0); // by the presents made before
    for (long before : game.paced)
        ++paces.at(static_cast<std::size_t>(before));
    EXPECT_EQ(paces[0], 0) << "paced before the first present";
    struct Count {
        int presents = 0, unpaced = 0, twice = 0;
    };
    std::map<Screen, Count> counts;
    for (std::size_t k = 1; k <= shown.size(); ++k) {
        Count& c = counts[shown[k - 1]];
        ++c.presents;
        c.unpaced += paces[k] == 0;
        c.twice += paces[k] > 1;
    }
    for (Screen s :
         {Screen::Root, Screen::Level1, Screen::Level2, Screen::Level3, Screen::Dialog}) {
        const Count& c = counts[s];
        EXPECT_GT(c.presents, 0) << screen_name(s);
        EXPECT_EQ(c.unpaced, 0) << screen_name(s) << ": presents left unpaced, of " << c.presents;
        EXPECT_EQ(c.twice, 0) << screen_name(s) << ": paced twice, of " << c.presents;
    }
}

TEST_F(Level, OneOverlayAliveAndEachEntryLoadsItsOwn) {
    Game game(fast_options());
    int most = 0, least = 99;
    long loads_in_frames = 0;
    Screen before_load = Screen::None;
    game.script(opening_walk() + std::vector<Step>{
                                     Step("left", {KEY_LEFT, KEY_A}, on(Screen::Level1)),
                                     Step("right", {KEY_RIGHT, KEY_D}, on(Screen::Level2)),
                                     stop_here(),
                                 });
    auto scripted = game.on_frame;
    game.on_frame = [&, scripted](Game&) {
        int n = overlays(game);
        most = std::max(most, n);
        least = std::min(least, n);
        if (before_load != Screen::None && game.showing() == before_load) ++loads_in_frames;
        before_load = Screen::None;
        scripted(game);
    };
    // Files are read only on the way into a screen: the next frame shows
    // another screen than the one before the load.
    game.on_load = [&](Game&, const std::string&) {
        if (game.frame() > 0) before_load = game.showing();
    };
    game.play();
    EXPECT_EQ(game.stopped_by, "done");
    EXPECT_EQ(most, 1);
    EXPECT_EQ(least, 1);
    EXPECT_EQ(game.loads["Praia1.bmp"], 2);
    EXPECT_EQ(game.loads["Barreira1.bmp"], 3) << "set-up, first entry, return from screen 2";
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
        Game game(fast_options());
        game.script({Step("play", {KEY_ENTER}, on(Screen::Level1)), to_screen_2(),
                     Step("place", {KEY_A},
                          [&game, c, row2](Game&) {
                              Jogador& p1 = game.p1();
                              p1.seth(c.h);
                              p1.setl(c.h == 65 ? 177 : 65);
                              p1.setorientacao(c.h == 65 ? 2 : 1);
                              place_players(game, {-195, c.y}, {-189, row2});
                              return true;
                          }),
                     Step("cross", {KEY_A}, frames(10))});
        Spot p1{}, p2{};
        game.on_load = [&](Game&, const std::string& file) {
            if (file == "Barreira1.bmp" && game.frame() > 2) {
                p1 = spot(game.p1());
                p2 = spot(game.p2());
                game.stop("entered");
            }
        };
        game.play();
        ASSERT_EQ(game.stopped_by, "entered") << "y " << c.y;
        EXPECT_EQ(p1, (Spot{750, c.want})) << "y " << c.y << " h " << c.h;
        EXPECT_EQ(p2, (Spot{750, row2}));
    }
}

TEST_F(Level, NoPassageIsTakenAgainOnArrival) {
    // Each arrival place lies inside the new screen's lines: the first frame
    // after a passage, with the same keys still held, stays on the new screen.
    Game game(fast_options());
    game.script(opening_walk() +
                std::vector<Step>{
                    Step("keep right", {KEY_RIGHT, KEY_D}, frames(1),
                         [&game](Game&) { EXPECT_EQ(game.showing(), Screen::Level2); }),
                    Step("left", {KEY_LEFT, KEY_A}, on(Screen::Level1)),
                    Step("keep left", {KEY_LEFT, KEY_A}, frames(1),
                         [&game](Game&) { EXPECT_EQ(game.showing(), Screen::Level1); }),
                    Step("right", {KEY_RIGHT, KEY_D}, on(Screen::Level2)),
                    Step("aside", {KEY_RIGHT}, frames(200)),
                    Step("up", {KEY_UP, KEY_W}, on(Screen::Level3)),
                    Step("keep up", {KEY_UP, KEY_W}, frames(1),
                         [&game](Game&) { EXPECT_EQ(game.showing(), Screen::Level3); }),
                    Step("down", {KEY_DOWN, KEY_S}, on(Screen::Level2)),
                    Step("keep down", {KEY_DOWN, KEY_S}, frames(1),
                         [&game](Game&) {
                             EXPECT_EQ(game.showing(), Screen::Level2);
                             EXPECT_EQ(game.p1().gety(), -175) << "arrived at -177, two steps down";
                         }),
                    stop_here(),
                });
    game.play();
    EXPECT_EQ(game.stopped_by, "done");
}

TEST_F(Level, LeftLineWinsOverTopLineOnScreen2) {
    Game game(fast_options());
    game.script({Step("play", {KEY_ENTER}, on(Screen::Level1)), to_screen_2(),
                 Step("both corners", {},
                      [&game](Game&) {
                          // Past the top line already, one step from the left line.
                          place_players(game, {-189, -195}, {-189, -195});
                          return true;
                      }),
                 Step("which screen", {KEY_LEFT, KEY_A}, frames(1), [&game](Game&) {
                     EXPECT_EQ(game.showing(), Screen::Level1);
                     game.stop("done");
                 })});
    game.play();
    EXPECT_EQ(game.stopped_by, "done");
    EXPECT_EQ(game.loads["Praia1.bmp"], 1) << "screen 3 never entered";
}

TEST_F(Level, DialogNoChangesNothingAndEscapeHeldReopensIt) {
    Game game(fast_options());
    Spot before1{}, before2{};
    short sea = 0;
    game.script({
        Step("play", {KEY_ENTER}, on(Screen::Level1)),
        Step("walk", {KEY_RIGHT, KEY_S}, frames(30)),
        Step("escape", {KEY_ESC}, on(Screen::Dialog),
             [&](Game&) {
                 before1 = spot(game.p1());
                 before2 = spot(game.p2());
                 sea = Probe::RV(Probe::mar(game.mapa()));
                 // The dialog opens on option 2: its cursor is at (550, 509).
                 ASSERT_FALSE(game.draws().empty());
                 EXPECT_EQ(game.draws().back().dx, 550);
             }),
        Step("no, escape still held", {KEY_ENTER, KEY_ESC}, frames(1),
             [&](Game&) {
                 // The no-frame presents what the dialog left in the buffer.
                 EXPECT_EQ(game.showing(), Screen::Dialog);
                 EXPECT_EQ(spot(game.p1()), before1);
                 EXPECT_EQ(spot(game.p2()), before2);
             }),
        Step("escape alone", {KEY_ESC}, frames(1),
             [&](Game&) {
                 // Reopened at once by the level's next Escape test.
                 EXPECT_EQ(game.showing(), Screen::Dialog);
                 EXPECT_EQ(Probe::RV(Probe::mar(game.mapa())), (sea + 1) % 1000);
             }),
        Step("no", {KEY_ENTER}, frames(2),
             [&game](Game&) { EXPECT_EQ(game.showing(), Screen::Level1); }),
        stop_here(),
    });
    game.play();
    EXPECT_EQ(game.stopped_by, "done");
    EXPECT_EQ(game.rests[200], 1) << "only the root menu's entry pause";
}

TEST_F(Level, DialogYesResetsPlayersAndNewGameStartsThere) {
    Game game(fast_options());
    bool checked_menu = false;
    game.script(opening_walk() +
                std::vector<Step>{
                    Step("escape", {KEY_ESC}, on(Screen::Dialog)),
                    Step("yes by keys", {KEY_LEFT}, frames(1)),
                    Step("confirm and let go", {KEY_ENTER}, on(Screen::Root),
                         [&](Game&) {
                             checked_menu = true;
                             for (auto [j, x] : {std::pair<Jogador*, short>{&game.p1(), 250},
                                                 {&game.p2(), 450}}) {
                                 EXPECT_EQ(spot(*j), (Spot{x, 250}));
                                 EXPECT_EQ(j->getl(), 65);
                                 EXPECT_EQ(j->geth(), 177);
                                 EXPECT_EQ(j->getsx(), 11);
                                 EXPECT_EQ(j->getsy(), 5);
                                 EXPECT_EQ(j->getvx(), 1);
                                 EXPECT_EQ(j->getvy(), 1);
                                 EXPECT_EQ(j->getorientacao(), 1);
                             }
                             EXPECT_TRUE(Probe::inicio(game.mapa()));
                         }),
                    Step("new game", {KEY_ENTER}, on(Screen::Level1),
                         [&](Game&) {
                             EXPECT_FALSE(Probe::inicio(game.mapa()));
                             EXPECT_EQ(game.p1().getx(), 250) << "not moved to x 750";
                             EXPECT_NE(Probe::y(Probe::mar(game.mapa())), -1200 + 1)
                                 << "the sea was not reset";
                         }),
                    Step("leave", {KEY_ESC}, on(Screen::Dialog)),
                    Step("yes by the mouse", {KEY_ESC}, frames(1000)).mouse(100, 480, 1),
                });
    // Enter confirms the dialog; let it go during the nested menu's pause so
    // that the menu shows instead of starting a game at once.
    game.on_rest = at_nested_menu_pause([&game](Game&, int nth) {
        if (nth == 1) game.hold({});
    });
    ASSERT_TRUE(game.play()) << game.stopped_by;
    EXPECT_TRUE(checked_menu);
    // Out: nested menu left by Escape; the first nested game was started by
    // Enter (10 ms); one screen 2 on the chain (100 ms); the top menu (10 ms).
    std::vector<unsigned> rests = game.rests_in_order();
    std::vector<unsigned> tail(rests.end() - 3, rests.end());
    EXPECT_EQ(tail, (std::vector<unsigned>{10, 100, 10}));
    EXPECT_EQ(game.of(Call::ShowMouse).size(), 1u);
}

// The way to a screen from the top root menu, straight over each line.
std::vector<Step> route_to(Screen s) {
    std::vector<Step> steps = {Step("play", {KEY_ENTER}, on(Screen::Level1))};
    if (s != Screen::Level1) steps.push_back(to_screen_2());
    if (s == Screen::Level3) steps.push_back(to_screen_3());
    return steps;
}

// A player ready to move along one axis: lying for left and right, upright
// for up and down, so that no turn shifts it on the way.
void pose(Jogador& j, bool lying) {
    j.setl(lying ? 177 : 65);
    j.seth(lying ? 65 : 177);
    j.setsx(lying ? 348 : 11);
    j.setsy(lying ? 154 : 5);
    j.setorientacao(lying ? 2 : 1);
}

const int kArrows[] = {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT};
const int kWasd[] = {KEY_W, KEY_S, KEY_D, KEY_A};
enum Way { Up, Down, Right, Left };
const char* const kWays[] = {"up", "down", "right", "left"};

TEST_F(Level, AHeldKeyStopsOneStepPastTheScreensBound) {
    struct Case {
        Screen screen;
        Way way;
        Spot from, to; // of the moving player
        Spot other;    // the other player, out of the way and holding no key
    };
    // clang-format off
    const Case cases[] = {
        // screen 1: left 91, right 1000, top 92, bottom 502
        {Screen::Level1, Left,  {121, 100},  {90, 100},   {500, 300}},
        {Screen::Level1, Right, {793, 100},  {824, 100},  {500, 300}},
        {Screen::Level1, Up,    {100, 122},  {100, 91},   {500, 300}},
        {Screen::Level1, Down,  {100, 295},  {100, 326},  {500, 300}},
        // screen 2: left -200, right 600, top -200, bottom 600
        {Screen::Level2, Left,  {-170, -150}, {-201, -150}, {300, 300}},
        {Screen::Level2, Right, {393, -150},  {424, -150},  {300, 300}},
        {Screen::Level2, Up,    {-150, -170}, {-150, -201}, {300, 300}},
        {Screen::Level2, Down,  {-150, 393},  {-150, 424},  {300, 300}},
        // screen 3: left 0, right 600, top 0, bottom 900
        {Screen::Level3, Left,  {30, 20},    {-1, 20},    {400, 300}},
        {Screen::Level3, Right, {393, 20},   {424, 20},   {400, 300}},
        {Screen::Level3, Up,    {20, 30},    {20, -1},    {400, 300}},
        {Screen::Level3, Down,  {20, 693},   {20, 724},   {400, 300}},
    };
    // clang-format on
    for (Screen screen : {Screen::Level1, Screen::Level2, Screen::Level3}) {
        SCOPED_TRACE(screen_name(screen));
        std::vector<Step> steps = route_to(screen);
        for (const Case& c : cases) {
            if (c.screen != screen) continue;
            for (int player : {1, 2}) {
                std::string what = std::string(kWays[c.way]) + ", player " + std::to_string(player);
                steps.push_back(Step("place: " + what, {}, [c, player](Game& game) {
                    Jogador& mover = player == 1 ? game.p1() : game.p2();
                    Jogador& other = player == 1 ? game.p2() : game.p1();
                    pose(mover, c.way == Left || c.way == Right);
                    pose(other, false);
                    if (player == 1)
                        place_players(game, c.from, c.other);
                    else
                        place_players(game, c.other, c.from);
                    return true;
                }));
                // Thirty steps reach the bound; the rest must leave the player there.
                steps.push_back(Step("hold: " + what, {(player == 1 ? kArrows : kWasd)[c.way]},
                                     frames(60), [c, player, what, screen](Game& game) {
                                         Jogador& mover = player == 1 ? game.p1() : game.p2();
                                         Jogador& other = player == 1 ? game.p2() : game.p1();
                                         EXPECT_EQ(spot(mover), c.to) << what;
                                         EXPECT_EQ(spot(other), c.other) << what;
                                         EXPECT_EQ(game.showing(), screen) << what;
                                     }));
            }
        }
        steps.push_back(stop_here());
        Game game(fast_options());
        game.script(steps);
        game.play();
        EXPECT_EQ(game.stopped_by, "done");
    }
}

TEST_F(Level, EachExitLineNeedsBothPlayersOverIt) {
    // Each line with one player a step short and holding no key while the
    // other walks over it: the screen stays. Then both a step short, both
    // walking: the very next frame shows the next screen.
    ASSERT_EQ(exit_lines().size(), 4u);
    for (const ExitLine& e : exit_lines()) {
        SCOPED_TRACE(std::string(screen_name(e.from)) + " to " + screen_name(e.to));
        std::vector<Step> steps = route_to(e.from);
        auto place = [e](Game& game) {
            place_players(game, e.p1, e.p2);
            return true;
        };
        const int k1 = e.key1, k2 = e.key2;
        for (auto [held_back, keys] : {std::pair<int, int>{1, k2}, {2, k1}}) {
            steps.push_back(Step("place", {}, place));
            steps.push_back(Step("player " + std::to_string(held_back) + " held back", {keys},
                                 frames(5), [e, held_back](Game& game) {
                                     EXPECT_EQ(game.showing(), e.from)
                                         << "player " << held_back << " held back";
                                     Jogador& waiting = held_back == 1 ? game.p1() : game.p2();
                                     EXPECT_EQ(spot(waiting), held_back == 1 ? e.p1 : e.p2);
                                 }));
        }
        steps.push_back(Step("place", {}, place));
        // The very next frame: one step takes both over.
        steps.push_back(Step("both over", {k1, k2}, frames(1),
                             [e](Game& game) { EXPECT_EQ(game.showing(), e.to) << "both over"; }));
        steps.push_back(stop_here());
        Game game(fast_options());
        game.script(steps);
        game.play();
        EXPECT_EQ(game.stopped_by, "done");
    }
}

// One drawing call as text: file, the sheet rectangle for the characters,
// and where it lands.
std::string drawn(const Draw& d) {
    std::string out = d.name;
    if (d.stretch)
        out += " " + std::to_string(d.sx) + "," + std::to_string(d.sy) + " " +
               std::to_string(d.sw) + "x" + std::to_string(d.sh);
    out += " at " + std::to_string(d.dx) + "," + std::to_string(d.dy);
    if (d.stretch) out += " " + std::to_string(d.dw) + "x" + std::to_string(d.dh);
    return out;
}
// The frame's last pass, from its sea on: a passage's frame is drawn but
// never presented, so its calls come first in the next frame's record.
std::vector<std::string> drawn(const std::vector<Draw>& draws) {
    std::vector<std::string> out;
    for (const Draw& d : draws) {
        if (d.name == "mar.bmp") out.clear();
        out.push_back(drawn(d));
    }
    return out;
}

TEST_F(Level, FirstFramesShowTheSetUpAndTheFishKeepTheirPace) {
    Game game;
    std::vector<std::string> screen1, screen2, screen3;
    // Frame of screen 3, counted from its first, at which each fish first shows another frame.
    long first_change[3] = {-1, -1, -1};
    long on_screen3 = 0;
    long overlay_unlike = -1;
    std::string tank_next;
    // Each passage's check runs at the first frame of the screen it enters.
    Step into2 = to_screen_2(), into3 = to_screen_3();
    into2.check = [&](Game&) { screen2 = drawn(game.draws()); };
    into3.check = [&](Game&) { screen3 = drawn(game.draws()); };
    game.script({
        Step("play", {KEY_ENTER}, on(Screen::Level1),
             [&](Game&) {
                 screen1 = drawn(game.draws());
                 std::vector<Draw> players;
                 for (const Draw& d : game.draws())
                     if (d.stretch) players.push_back(d);
                 overlay_unlike =
                     pixels_unlike(Probe::img(Probe::fundo(game.mapa())), 0, 0, players);
             }),
        std::move(into2),
        Step("second frame of screen 2", {}, frames(1),
             [&](Game&) { tank_next = drawn(game.draws()).back(); }),
        std::move(into3),
        Step("the fish swim", {},
             [&](Game&) {
                 ++on_screen3;
                 for (const Draw& d : game.draws()) {
                     if (d.name != "Aquatico1.bmp") continue;
                     int n = d.dx == 50 ? 0 : d.dx == 210 ? 1 : 2;
                     if (d.sx != 3 && first_change[n] < 0) first_change[n] = on_screen3;
                 }
                 return on_screen3 >= 300;
             })
            .within(400),
        stop_here(),
    });
    game.play();
    ASSERT_EQ(game.stopped_by, "done");
    // The sea, then the barrier, then the players where they start.
    EXPECT_EQ(screen1, (std::vector<std::string>{
                           "mar.bmp at 0,-1200",
                           "Barreira1.bmp at 0,0",
                           "Objeto1b.bmp 11,5 130x354 at 250,250 65x177",
                           "Objeto2b.bmp 11,5 130x354 at 450,250 65x177",
                       }));
    EXPECT_EQ(overlay_unlike, 0) << "the barrier's pixels where it belongs, under the players";
    // The tank over the players, where it starts, first frame doubled.
    ASSERT_EQ(screen2.size(), 5u);
    EXPECT_EQ(screen2[1], "Praia1.bmp at 0,0");
    EXPECT_EQ(screen2[4], "Tanque1.bmp 0,0 31x31 at 670,470 62x62");
    EXPECT_EQ(tank_next, "Tanque1.bmp 0,0 31x31 at 670,469 62x62") << "turned, one row up";
    // The fish under the players, each at its place, first frame doubled.
    ASSERT_EQ(screen3.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(screen3.begin() + 2, screen3.begin() + 5),
              (std::vector<std::string>{"Aquatico1.bmp 3,0 30x30 at 50,50 60x60",
                                        "Aquatico1.bmp 3,0 30x30 at 210,110 60x60",
                                        "Aquatico1.bmp 3,0 30x30 at 355,178 60x60"}));
    // The first frame shows the start frame, then 50, 100 and 250 steps show it too.
    EXPECT_EQ(first_change[0], 51);
    EXPECT_EQ(first_change[1], 101);
    EXPECT_EQ(first_change[2], 251);
}

// The sea the level sets up: a pixel a step, seven steps moving and eight
// resting from the first frame of play.
TEST_F(Level, TheSeaStartsOnItsRhythmAtAPixelAStep) {
    Game game;
    std::vector<int> ys;
    auto sea_y = [&](Game&) {
        for (const Draw& d : game.draws())
            if (d.name == "mar.bmp") ys.push_back(d.dy);
    };
    game.script({
        Step("play", {KEY_ENTER}, on(Screen::Level1), sea_y),
        Step("the sea's first frames", {},
             [&](Game& g) {
                 sea_y(g);
                 return ys.size() >= 31;
             })
            .within(40),
        stop_here(),
    });
    game.play();
    ASSERT_EQ(game.stopped_by, "done");
    ASSERT_EQ(ys.front(), -1200);
    std::string steps;
    for (std::size_t i = 1; i < ys.size(); ++i)
        steps += std::to_string(ys[i] - ys[i - 1]);
    EXPECT_EQ(steps, "111111100000000111111100000000");
}

} // namespace
