// Start-up and end of a run: the library, the window, the twelve pictures,
// the links between objects and the tear-down.

#include "Harness.h"
#include "Probe.h"

#include <gtest/gtest.h>

using namespace harness;
using namespace runner;

namespace {

// Leaves the first root menu at once.
Step leave_at_once() { return Step("escape in the root menu", {KEY_ESC}, on(Screen::Root)); }

struct Start : ::testing::Test {
    // A run that stops at its first presented frame, to look at start-up.
    void start(Game& game) {
        game.on_frame = [&game](Game&) { game.stop("first frame"); };
        game.play();
        ASSERT_EQ(game.stopped_by, "first frame");
    }
};

TEST_F(Start, LoadsTheTwelvePicturesInOrder) {
    Game game;
    start(game);
    EXPECT_EQ(game.loaded_files(),
              (std::vector<std::string>{"mar.bmp", "Barreira1.bmp", "Tanque1.bmp", "Aquatico1.bmp",
                                        "Aquatico1.bmp", "Aquatico1.bmp", "Objeto1b.bmp",
                                        "Objeto2b.bmp", "Menuraiz.bmp", "Menucreditos.bmp",
                                        "Menusair.bmp", "Objeto1b.bmp"}));
}

TEST_F(Start, StartsTheLibraryBeforeAnyBitmap) {
    Game game;
    start(game);
    std::vector<Call> calls;
    for (const Event& e : game.events) {
        if (e.call == Call::Load) break;
        calls.push_back(e.call);
    }
    EXPECT_EQ(calls, (std::vector<Call>{Call::Init, Call::SetGfx, Call::Timer, Call::Keyboard,
                                        Call::Mouse, Call::Create}));
    EXPECT_EQ(game.of(Call::SetGfx).at(0).name, "windowed");
    EXPECT_EQ(game.of(Call::Create).at(0).value, 800);
}

// The check of every picture at start-up reads the files itself: with all
// ten good, the library sees the calls of the start-up steps and nothing else.
TEST_F(Start, MakesNoLibraryCallBeyondItsSteps) {
    Game r;
    start(r);
    std::vector<Call> calls;
    for (const Event& e : r.events) {
        calls.push_back(e.call);
        if (e.call == Call::Present) break;
    }
    std::vector<Call> expected = {Call::Init,     Call::SetGfx, Call::Timer,
                                  Call::Keyboard, Call::Mouse,  Call::Create};
    expected.insert(expected.end(), 12, Call::Load);
    expected.insert(expected.end(), {Call::ShowMouse, Call::Rest, Call::Present});
    EXPECT_EQ(calls, expected);
}

// Where the players are drawn at first is in the level's tests; here, what
// their first steps show of their start values: each answers to its own
// keys only, steps one pixel, and stands upright 65 x 177 (lying down moves
// it 56 rows down, standing up again 56 columns right).
TEST_F(Start, PlayersFirstStepsShowTheirStartValues) {
    Game game;
    game.script({
        Step("play", {KEY_ENTER}, on(Screen::Level1),
             [&game](Game&) {
                 EXPECT_EQ(spot(game.p1()), (Spot{250, 250}));
                 EXPECT_EQ(spot(game.p2()), (Spot{450, 250}));
             }),
        Step("player 1 right", {KEY_RIGHT}, frames(1),
             [&game](Game&) {
                 EXPECT_EQ(spot(game.p1()), (Spot{251, 306}));
                 EXPECT_EQ(spot(game.p2()), (Spot{450, 250}));
             }),
        Step("player 2 right", {KEY_D}, frames(1),
             [&game](Game&) {
                 EXPECT_EQ(spot(game.p1()), (Spot{251, 306}));
                 EXPECT_EQ(spot(game.p2()), (Spot{451, 306}));
             }),
        Step("both up", {KEY_UP, KEY_W}, frames(1),
             [&game](Game&) {
                 EXPECT_EQ(spot(game.p1()), (Spot{307, 305}));
                 EXPECT_EQ(spot(game.p2()), (Spot{507, 305}));
                 game.stop("checked");
             }),
    });
    game.play();
    EXPECT_EQ(game.stopped_by, "checked");
}

TEST_F(Start, EveryDrawingObjectHoldsTheOneBuffer) {
    Game game;
    game.on_frame = [&game](Game&) {
        BITMAP* buffer = game.jogo().getbuffer();
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->w, 800);
        EXPECT_EQ(buffer->h, 600);
        Mapa1& m = game.mapa();
        EXPECT_EQ(Probe::buffer(game.p1()), buffer);
        EXPECT_EQ(Probe::buffer(game.p2()), buffer);
        EXPECT_EQ(Probe::buffer(game.menu()), buffer);
        EXPECT_EQ(m.getbuffer(), buffer);
        EXPECT_EQ(Probe::buffer(Probe::mar(m)), buffer);
        EXPECT_EQ(Probe::buffer(Probe::fundo(m)), buffer);
        EXPECT_EQ(Probe::buffer(Probe::tanque(m)), buffer);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(Probe::buffer(Probe::peixe(m, n)), buffer);
        // The links set at start-up.
        EXPECT_EQ(Probe::jogo(game.menu()), &game.jogo());
        EXPECT_EQ(Probe::menu(game.jogo()), &game.menu());
        EXPECT_EQ(Probe::jogador1(game.jogo()), &game.p1());
        EXPECT_EQ(Probe::jogador2(game.jogo()), &game.p2());
        // The cursor is a bitmap of its own, cut from player 1's file.
        EXPECT_EQ(game.name_of(Probe::cursor(game.menu())), "Objeto1b.bmp");
        EXPECT_NE(Probe::cursor(game.menu()), game.p1().getimg());
        game.stop("checked");
    };
    game.play();
    EXPECT_EQ(game.stopped_by, "checked");
}

TEST(Depth, DesktopDepthIsKeptAndZeroMeans32) {
    struct Case {
        int desktop, window;
    };
    for (Case c : {Case{16, 16}, Case{0, 32}, Case{32, 32}, Case{24, 24}}) {
        RunOptions o;
        o.desktop_depth = c.desktop;
        Game game(o);
        game.on_frame = [&game, c](Game&) {
            // Every bitmap shares the window's depth, as masked drawing needs.
            EXPECT_EQ(bitmap_color_depth(screen), c.window);
            EXPECT_EQ(bitmap_color_depth(game.jogo().getbuffer()), c.window);
            EXPECT_EQ(bitmap_color_depth(game.p2().getimg()), c.window);
            game.stop("first frame");
        };
        game.play();
        ASSERT_EQ(game.stopped_by, "first frame") << "desktop depth " << c.desktop;
        ASSERT_EQ(game.of(Call::SetGfx).size(), 1u);
        EXPECT_EQ(game.of(Call::SetGfx)[0].value, c.window) << "desktop depth " << c.desktop;
    }
}

TEST(Game, LeavingTheRootMenuAtOnceEndsTheRun) {
    Game game;
    game.script({leave_at_once()});
    EXPECT_TRUE(game.play()) << game.stopped_by;
    EXPECT_EQ(game.presents, 0) << "Escape is tested before the first present";
    EXPECT_EQ(game.loaded_files().size(), 12u);
    EXPECT_EQ(game.rests_in_order(), (std::vector<unsigned>{200}));
    ASSERT_EQ(game.of(Call::ShowMouse).size(), 1u);
    EXPECT_EQ(game.of(Call::ShowMouse)[0].name, "screen");
}

TEST(Game, TearDownReleasesTheBufferOnceThenTheLevel) {
    Game game;
    game.script({leave_at_once()});
    ASSERT_TRUE(game.play()) << game.stopped_by;
    std::vector<std::string> after;
    bool cleared = false;
    for (const Event& e : game.events) {
        if (e.call == Call::ClearKeybuf) cleared = true;
        if (cleared && e.call == Call::Destroy) after.push_back(e.name);
    }
    ASSERT_TRUE(cleared);
    // The key buffer is emptied first; then the back buffer, then the level's
    // members in reverse order: three fish, the tank, the overlay, the sea.
    EXPECT_EQ(after,
              (std::vector<std::string>{"buffer", "Aquatico1.bmp", "Aquatico1.bmp", "Aquatico1.bmp",
                                        "Tanque1.bmp", "Barreira1.bmp", "mar.bmp"}));
    EXPECT_EQ(game.bad_destroys, 0);
    EXPECT_EQ(game.kept(), long_lived());
}

TEST(Game, NoMouseStillPlays) {
    RunOptions o;
    o.fail_mouse = true;
    Game game(o);
    game.script({Step("play", {KEY_ENTER}, on(Screen::Level1)),
                 Step("walk down", {KEY_DOWN}, frames(10),
                      [&game](Game&) { EXPECT_EQ(game.p1().gety(), 260); }),
                 Step("escape", {KEY_ESC}, on(Screen::Dialog)),
                 Step("choose yes", {KEY_LEFT}, frames(1)),
                 Step("confirm", {KEY_ENTER}, on(Screen::Level1)),
                 Step("escape again", {KEY_ESC}, on(Screen::Dialog)),
                 Step("leave from the next root menu", {KEY_LEFT}, frames(1)),
                 Step("yes, then escape in the root menu", {KEY_ENTER}, frames(1))});
    // Enter answers yes; the root menu then still sees it and starts a new game. The
    // second time the script swaps Enter for Escape during the root menu's pause.
    game.on_rest = at_nested_menu_pause([&game](Game&, int nth) {
        if (nth == 2) game.hold({KEY_ESC});
    });
    EXPECT_TRUE(game.play()) << game.stopped_by;
    EXPECT_EQ(game.of(Call::Mouse).size(), 1u);
}

// Failures at start-up end the process: run them in a child.
struct Fatal : ::testing::Test {
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(Fatal, EndsWithAMessageAndNoPictureOpened) {
    struct Case {
        const char* what;
        void (*inject)(RunOptions&);
        int status;
        const char* stderr_regex;
    };
    const Case cases[] = {
        {"graphics mode fails: the library's text alone, status -1",
         [](RunOptions& o) {
             o.fail_gfx = true;
             o.gfx_error = "Unable to find a suitable graphics driver";
         },
         255,
         "^allegro_message: \\[Unable to find a suitable graphics driver\\]\nharness: loads=0 "},
        {"the library cannot start: a reason on stderr, no message box",
         [](RunOptions& o) { o.fail_init = true; }, 1,
         "^rumo-a-praia: cannot open the game's window[^\n]*DISPLAY[^\n]*\nharness: loads=0 "},
        {"no memory for the back buffer", [](RunOptions& o) { o.fail_buffer = true; }, 1,
         "^rumo-a-praia: not enough memory for the 800 x 600 back buffer\nallegro_message: \\[not "
         "enough "
         "memory for the 800 x 600 back buffer\n\\]\nharness: loads=0 "},
    };
    for (const Case& c : cases) {
        RunOptions o;
        o.echo = true;
        c.inject(o);
        EXPECT_EXIT(play_and_exit(o), ::testing::ExitedWithCode(c.status), c.stderr_regex)
            << c.what;
    }
}

} // namespace
