// One whole session, short enough to run under valgrind: start, all three
// screens, the dialog answered no and yes, a second game, leave.

#include "Harness.h"

#include <gtest/gtest.h>

#include <set>

using namespace harness;
using namespace runner;

namespace {

TEST(Journey, WholeSessionReleasesAllButTheSixLongLivedPictures) {
    Game game;
    game.script({
        Step("play", {KEY_ENTER}, on(Screen::Level1)),
        Step("walk", {KEY_DOWN, KEY_D}, frames(5)),
        cross("to screen 2", Screen::Level1, Screen::Level2),
        cross("to screen 3", Screen::Level2, Screen::Level3),
        Step("fish swim", {}, frames(5)),
        cross("back to screen 2", Screen::Level3, Screen::Level2),
        cross("back to screen 1", Screen::Level2, Screen::Level1),
        Step("escape", {KEY_ESC}, on(Screen::Dialog)),
        Step("no", {KEY_ENTER}, on(Screen::Level1)),
        Step("escape again", {KEY_ESC}, on(Screen::Dialog)),
        Step("yes", {}, on(Screen::Root)).mouse(150, 480, 1),
        Step("second game", {KEY_ENTER}, on(Screen::Level1)).mouse(0, 0, 0),
        cross("to screen 2 again", Screen::Level1, Screen::Level2),
        Step("escape", {KEY_ESC}, on(Screen::Dialog)),
        Step("yes and leave", {KEY_ESC}, frames(100)).mouse(150, 480, 1),
    });
    ASSERT_TRUE(game.play()) << game.stopped_by;

    std::multiset<std::string> kept = game.kept();
    EXPECT_EQ(kept, long_lived());
    EXPECT_EQ(game.bad_destroys, 0);
    // Every other bitmap made was released once: loads plus the buffer.
    std::size_t made = game.of(Call::Load).size() + game.of(Call::Create).size();
    EXPECT_EQ(game.of(Call::Destroy).size(), made - kept.size());
    EXPECT_EQ(game.loads["Praia1.bmp"], 4);
    EXPECT_EQ(game.loads["Barreira1.bmp"], 4);
}

} // namespace
