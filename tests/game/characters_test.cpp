// The characters and the backdrop layers, rule by rule, on real bitmaps of
// the library started headless.

#include "Cenario.h"
#include "Harness.h"
#include "Jogador.h"
#include "Peixe.h"
#include "Probe.h"
#include "Tanque.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Starts the library without a screen, which is enough for memory bitmaps. The suites declared
// further down as aliases (PlayerMoves, TankPatrol and so on) share this class but have names of
// their own, so googletest runs SetUpTestSuite again for each of those names.
struct Library : ::testing::Test {
    static void SetUpTestSuite() {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        // Set before a test makes a bitmap or a colour: create_bitmap and makecol both follow the
        // current depth, so pixels and expected values agree.
        set_color_depth(32);
    }
    // Held keys outlive a test, so they are let go here; otherwise the next test's first Movimento
    // would still see them.
    void TearDown() override { runner::hold_keys({}); }
    // The library's mask colour at 32 bits: masked drawing skips these pixels.
    static int magenta() { return makecol(255, 0, 255); }
};

// The four blocked ways of a player. Fields stand in the order up, down, right, left, which is
// also the order in which Movimento tries the directions; the brace lists in the tables below
// depend on it.
struct Flags {
    bool up, down, right, left;
    bool operator==(const Flags& o) const {
        return up == o.up && down == o.down && right == o.right && left == o.left;
    }
};
// Lets googletest print the blocked ways by name when a comparison fails; the closing bar keeps an
// empty set visible.
std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << (f.up ? "up " : "") << (f.down ? "down " : "") << (f.right ? "right " : "")
              << (f.left ? "left " : "") << "|";
}
Flags flags(Jogador& j) {
    return {Probe::bloqcima(j), Probe::bloqbaixo(j), Probe::bloqdireita(j), Probe::bloqesquerda(j)};
}
// Probe hands out references to the player's own fields, so these assignments change the player
// directly.
void set_flags(Jogador& j, Flags f) {
    Probe::bloqcima(j) = f.up;
    Probe::bloqbaixo(j) = f.down;
    Probe::bloqdireita(j) = f.right;
    Probe::bloqesquerda(j) = f.left;
}
const Flags NONE{false, false, false, false};

// A player with its start values at (x, y).
void place(Jogador& j, short x, short y, bool lying = false) {
    // Sizes are 65 x 177 upright and the reverse lying, with orientation 1 or 2 to match. The
    // blocked flags are not touched, so a test that needs some sets them itself, and a player
    // placed a second time keeps those it had.
    j.setx(x);
    j.sety(y);
    j.seth(lying ? 65 : 177);
    j.setl(lying ? 177 : 65);
    // One pixel a step, so expected positions are the start plus or minus 1, plus the shift of a
    // turn.
    j.setvx(1);
    j.setvy(1);
    // The sheet frame is (11, 5) for a lying start too. A lying player gets a lying frame from its
    // first step right or left.
    j.setsx(11);
    j.setsy(5);
    j.setorientacao(lying ? 2 : 1);
}

void press(std::initializer_list<int> keys) { runner::hold_keys(keys); }

// What a step can change in a player, apart from the flags: position, size, sheet frame and
// orientation. Width (l) comes before height (h) in the brace lists.
struct Pose {
    short x, y, l, h, sx, sy, orientacao;
    bool operator==(const Pose& o) const {
        return x == o.x && y == o.y && l == o.l && h == o.h && sx == o.sx && sy == o.sy &&
               orientacao == o.orientacao;
    }
};
std::ostream& operator<<(std::ostream& os, const Pose& p) {
    return os << "(" << p.x << ", " << p.y << ") " << p.l << "x" << p.h << " frame (" << p.sx
              << ", " << p.sy << ") orientation " << p.orientacao;
}
Pose pose(Jogador& j) {
    return {j.getx(), j.gety(), j.getl(), j.geth(), j.getsx(), j.getsy(), j.getorientacao()};
}

using PlayerMoves = Library;

// A turn shifts one axis by the difference of the halved sides, in whole numbers: 177/2 - 65/2 =
// 88 - 32 = 56. Lying down adds it to y, standing up adds it to x, and the one-pixel step comes on
// top. So right from (250, 250) upright gives (251, 306), and up from lying gives (306, 249).
TEST_F(PlayerMoves, TurnsAroundItsCentre) {
    struct Case {
        const char* what;
        bool lying;
        std::vector<int> keys;
        Pose after;
    };
    // clang-format off
    const Case cases[] = {
        {"right from upright lies down 56 lower", false, {KEY_RIGHT},         {251, 306, 177, 65, 348, 154, 2}},
        {"left from upright",                     false, {KEY_LEFT},          {249, 306, 177, 65, 349, 3, 2}},
        {"down while upright makes no correction", false, {KEY_DOWN},         {250, 251, 65, 177, 11, 5, 1}},
        {"up while upright",                      false, {KEY_UP},            {250, 249, 65, 177, 173, 5, 1}},
        {"up from lying stands 56 to the right",  true,  {KEY_UP},            {306, 249, 65, 177, 173, 5, 1}},
        {"down from lying",                       true,  {KEY_DOWN},          {306, 251, 65, 177, 11, 5, 1}},
        {"right while lying",                     true,  {KEY_RIGHT},         {251, 250, 177, 65, 348, 154, 2}},
        {"up and right: up comes first",          false, {KEY_UP, KEY_RIGHT}, {250, 249, 65, 177, 173, 5, 1}},
        {"down and left: down comes first",       false, {KEY_LEFT, KEY_DOWN}, {250, 251, 65, 177, 11, 5, 1}},
        {"no key",                                false, {},                  {250, 250, 65, 177, 11, 5, 1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new player for each case, so no flag or size is carried over from the case before.
        Jogador j;
        place(j, 250, 250, c.lying);
        runner::hold_keys(c.keys);
        j.Movimento();
        EXPECT_EQ(pose(j), c.after) << c.what;
    }
}

// Two turns in a row add up instead of cancelling: lying down takes y from 250 to 306, then
// standing up takes x from 251 to 251 + 56 = 307 and y to 305.
TEST_F(PlayerMoves, RightThenUpWorkedExample) {
    Jogador j;
    place(j, 250, 250);
    press({KEY_RIGHT});
    j.Movimento();
    EXPECT_EQ(pose(j), (Pose{251, 306, 177, 65, 348, 154, 2}));
    press({KEY_UP});
    j.Movimento();
    EXPECT_EQ(pose(j), (Pose{307, 305, 65, 177, 173, 5, 1}));
}

// Directions are tried up, down, right, left, and the first that is both pressed and free is
// taken, one a step. With up blocked and up, down and right held, down wins and y goes from 250 to
// 251. When each pressed way is blocked the player stays put, even if an unpressed one is free.
TEST_F(PlayerMoves, BlockedKeyFallsThroughToTheNextDirection) {
    struct Case {
        const char* what;
        Flags blocked;
        std::vector<int> keys;
        short x, y;
    };
    // clang-format off
    const Case cases[] = {
        {"up blocked, right taken",             {true, false, false, false}, {KEY_UP, KEY_RIGHT}, 251, 306},
        {"up and down blocked, left taken",     {true, true, false, false},  {KEY_UP, KEY_DOWN, KEY_LEFT}, 249, 306},
        {"up blocked, down taken before right", {true, false, false, false}, {KEY_UP, KEY_DOWN, KEY_RIGHT}, 250, 251},
        {"every way blocked",                   {true, true, true, true},    {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT}, 250, 250},
        {"only the unpressed way free",         {true, true, true, false},   {KEY_UP, KEY_DOWN, KEY_RIGHT}, 250, 250},
    };
    // clang-format on
    for (const Case& c : cases) {
        Jogador j;
        place(j, 250, 250);
        set_flags(j, c.blocked);
        runner::hold_keys(c.keys);
        j.Movimento();
        EXPECT_EQ(j.getx(), c.x) << c.what;
        EXPECT_EQ(j.gety(), c.y) << c.what;
        EXPECT_EQ(flags(j), c.blocked) << "Movimento only reads the flags: " << c.what;
    }
}

// The player's number picks its keys: 1 has the arrows, 2 has W, A, S and D, and the other numbers
// tried here (3, 0 and -1) answer to neither set.
TEST_F(PlayerMoves, EachPlayerAnswersOnlyToItsKeys) {
    struct Case {
        short num;
        int key;
        bool moves;
    };
    const Case cases[] = {
        {1, KEY_UP, true},  {1, KEY_DOWN, true},  {1, KEY_RIGHT, true},  {1, KEY_LEFT, true},
        {1, KEY_W, false},  {1, KEY_A, false},    {1, KEY_S, false},     {1, KEY_D, false},
        {2, KEY_W, true},   {2, KEY_A, true},     {2, KEY_S, true},      {2, KEY_D, true},
        {2, KEY_UP, false}, {2, KEY_DOWN, false}, {2, KEY_RIGHT, false}, {2, KEY_LEFT, false},
        {3, KEY_UP, false}, {3, KEY_W, false},    {0, KEY_DOWN, false},  {-1, KEY_S, false},
    };
    for (const Case& c : cases) {
        Jogador j(c.num);
        place(j, 250, 250);
        press({c.key});
        j.Movimento();
        // The pose that place() gives. A step in whichever direction changes x or y by at least a
        // pixel, so a pose equal to this one means the key was ignored.
        Pose still{250, 250, 65, 177, 11, 5, 1};
        EXPECT_EQ(pose(j) == still, !c.moves) << "player " << c.num << " key " << c.key;
    }
    // Built without a number, a player is player 1.
    for (auto [k, moves] : {std::pair<int, bool>{KEY_UP, true}, {KEY_W, false}}) {
        Jogador j;
        place(j, 250, 250);
        press({k});
        j.Movimento();
        EXPECT_EQ(j.gety() != 250, moves) << "key " << k;
    }
}

// Positions are 16-bit, and a step past the edge wraps: -32768 - 1 = -32769 is stored as 32767.
TEST_F(PlayerMoves, SumsAreStoredBackAs16Bits) {
    Jogador j;
    place(j, 250, -32768);
    press({KEY_UP});
    j.Movimento();
    EXPECT_EQ(j.gety(), 32767);
    place(j, 32767, 0);
    press({KEY_DOWN});
    // Marked as lying while the sides stay 65 x 177, which makes the shift negative: 65/2 - 177/2
    // = -56. With the sides of a real lying player it would be +56.
    j.setorientacao(2);
    j.Movimento(); // standing up moves x by 65/2 - 177/2 = -56 from a 16-bit edge
    EXPECT_EQ(j.getx(), 32767 + (32 - 88));
}

using PlayerContact = Library;

// Boxes touch when their edges meet or overlap: 0 + 65 reaches a player at 65 but not one at 66.
// On contact a player is blocked up if its y is equal to or greater than the other's, otherwise
// down; and blocked right if its x is equal to or less than the other's, otherwise left. Ties
// therefore block up and right for both players, as in the "same place" case.
TEST_F(PlayerContact, FlagsFromTheOtherPlayer) {
    struct Case {
        const char* what;
        short x1, y1, x2, y2;
        bool lying1, lying2;
        Flags first, second;
    };
    // clang-format off
    const Case cases[] = {
        {"side by side, touching",             0,   0,   65,  0,   false, false, {true, false, true, false},  {true, false, false, true}},
        {"one pixel apart",                    0,   0,   66,  0,   false, false, NONE, NONE},
        {"touching, the first one higher",     65,  0,   0,   100, false, false, {false, true, false, true},  {true, false, true, false}},
        {"same place",                         40,  40,  40,  40,  false, false, {true, false, true, false},  {true, false, true, false}},
        {"one above the other, touching",      0,   0,   0,   177, false, false, {false, true, true, false},  {true, false, true, false}},
        {"one above the other, a pixel apart", 0,   0,   0,   178, false, false, NONE, NONE},
        {"overlapping corners",                100, 100, 150, 250, false, true,  {false, true, true, false},  {true, false, false, true}},
        {"far apart",                          0,   0,   400, 300, false, false, NONE, NONE},
        // Edges that meet exactly touch, on each side and at each corner.
        {"touching, the second one lower",     0,   0,   65,  100, false, false, {false, true, true, false},  {true, false, false, true}},
        {"corners meet, the second lower right", 0, 0,   65,  177, false, false, {false, true, true, false},  {true, false, false, true}},
        {"corners meet, the second lower left", 65, 0,   0,   177, false, false, {false, true, false, true},  {true, false, true, false}},
        {"corners a column apart",             0,   0,   66,  177, false, false, NONE, NONE},
        {"corners a row apart",                0,   0,   65,  178, false, false, NONE, NONE},
        {"a lying boat's end on a side",       0,   0,   177, 0,   true,  false, {true, false, true, false},  {true, false, false, true}},
        {"a lying boat's end a column apart",  0,   0,   178, 0,   true,  false, NONE, NONE},
    };
    // clang-format on
    for (const Case& c : cases) {
        Jogador a, b(2);
        place(a, c.x1, c.y1, c.lying1);
        place(b, c.x2, c.y2, c.lying2);
        // The arguments are the other player, then the left, right, top and bottom bounds. These
        // lie far outside the positions in the table, so the flags can come from the contact
        // alone.
        a.testecolisao(&b, -1000, 1000, -1000, 1000);
        b.testecolisao(&a, -1000, 1000, -1000, 1000);
        EXPECT_EQ(flags(a), c.first) << c.what;
        EXPECT_EQ(flags(b), c.second) << c.what;
    }
}

TEST_F(PlayerContact, ContactKeepsOldFlagsAndOnlyAGapClearsThem) {
    Jogador a, b(2);
    place(a, 0, 0);
    place(b, 65, 0);
    set_flags(a, {false, true, false, true}); // left over from earlier frames
    a.testecolisao(&b, -1000, 1000, -1000, 1000);
    // Equal rows and a smaller x add up and right to the down and left set above, which makes
    // four.
    EXPECT_EQ(flags(a), (Flags{true, true, true, true}));
    // From 65 to 66 the edges no longer meet (0 + 65 < 66), and the next test clears the four
    // flags together, old ones included.
    b.setx(66);
    a.testecolisao(&b, -1000, 1000, -1000, 1000);
    EXPECT_EQ(flags(a), NONE);
}

// Flags from successive contacts pile up. Both players start on the same spot and are blocked up
// and right; once player 1 has moved, player 2 gains down and left as well, and then no key moves
// it while the contact lasts.
TEST_F(PlayerContact, StickyFlagsHoldAPlayerInPlace) {
    Jogador p1, p2(2);
    place(p1, 100, 100);
    place(p2, 100, 100);
    // One frame of play: both contact tests run before either player moves, so each sees the other
    // where the last frame left it.
    auto frame = [&](std::initializer_list<int> keys) {
        p1.testecolisao(&p2, -1000, 1000, -1000, 1000);
        p2.testecolisao(&p1, -1000, 1000, -1000, 1000);
        press(keys);
        p1.Movimento();
        p2.Movimento();
    };
    frame({});
    EXPECT_EQ(flags(p1), (Flags{true, false, true, false}));
    EXPECT_EQ(flags(p2), (Flags{true, false, true, false}));
    frame({KEY_LEFT});
    // Left was still free, so player 1 lies down: x is 100 - 1 = 99 and y is 100 + 56 = 156.
    EXPECT_EQ(pose(p1), (Pose{99, 156, 177, 65, 349, 3, 2}));
    frame({});
    // Player 2 at (100, 100) is now above player 1 and to its right, which adds down and left to
    // the up and right it already had.
    EXPECT_EQ(flags(p2), (Flags{true, true, true, true}));
    frame({KEY_W, KEY_A, KEY_S, KEY_D});
    EXPECT_EQ(p2.getx(), 100);
    EXPECT_EQ(p2.gety(), 100);
}

TEST_F(PlayerContact, ComparesInFullWidthIntegers) {
    // 32600 + 177 does not fit in 16 bits: a 16-bit sum would miss the contact.
    Jogador a, b(2);
    place(a, 32600, 0, true);
    place(b, 32700, 0, true);
    // The bounds lie beyond the 16-bit range, so that they block nothing here: the farther right
    // edge is 32700 + 177 = 32877, still under 40000. In 16 bits 32600 + 177 would come out as
    // -32759, well short of 32700.
    a.testecolisao(&b, -40000, 40000, -40000, 40000);
    EXPECT_TRUE(Probe::bloqdireita(a));
    EXPECT_TRUE(Probe::bloqcima(a));
}

// A player may stand with an edge exactly on a bound; one pixel further blocks the way out. At x =
// 1000 - 64 the right edge is 1001, past 1000, so right is blocked. Bounds are judged one by one,
// so a player past two of them has two ways blocked.
TEST_F(PlayerContact, BoundsAreStrict) {
    struct Case {
        const char* what;
        short x, y;
        Flags want;
    };
    // Bounds 91, 1000, 92, 502 as on the first screen; the other player far away.
    const Case cases[] = {
        {"on the top bound", 200, 92, NONE},
        {"a pixel above it", 200, 91, {true, false, false, false}},
        {"bottom edge on the bound", 200, 502 - 177, NONE},
        {"a pixel below it", 200, 502 - 176, {false, true, false, false}},
        {"on the left bound", 91, 200, NONE},
        {"a pixel left of it", 90, 200, {false, false, false, true}},
        {"right edge on the bound", 1000 - 65, 200, NONE},
        {"a pixel past it", 1000 - 64, 200, {false, false, true, false}},
        {"past two bounds", 90, 91, {true, false, false, true}},
    };
    for (const Case& c : cases) {
        Jogador a, far(2);
        place(a, c.x, c.y);
        // Far enough away that there is no contact: the test clears the flags and what remains
        // comes from the bounds.
        place(far, 5000, 5000);
        a.testecolisao(&far, 91, 1000, 92, 502);
        EXPECT_EQ(flags(a), c.want) << c.what;
    }
}

TEST_F(PlayerContact, HeldOnePixelBeyondTheTopBound) {
    Jogador a, far(2);
    place(a, 200, 92);
    place(far, 5000, 5000);
    press({KEY_UP});
    for (int i = 0; i < 10; ++i) {
        // Testing comes before moving. At 92 the way is free and the first pass steps to 91; from
        // the second pass on 91 < 92 blocks up, and the other nine passes leave y where it is.
        a.testecolisao(&far, 91, 1000, 92, 502);
        a.Movimento();
    }
    EXPECT_EQ(a.gety(), 91);
    EXPECT_TRUE(Probe::bloqcima(a));
}

// A fresh player is upright with no way blocked: its first step right,
// without any contact test, lies it down 56 rows lower. A fresh enemy holds
// no sheet: destroying it releases nothing.
TEST_F(Library, FreshCharacters) {
    {
        Jogador j;
        // Orientation, sheet frame and flags are deliberately left as the constructor made them.
        // The 56-row shift appears only if the player began upright, and the step only if right
        // was free.
        j.setx(250);
        j.sety(250);
        j.seth(177);
        j.setl(65);
        j.setvx(1);
        j.setvy(1);
        press({KEY_RIGHT});
        j.Movimento();
        EXPECT_EQ(pose(j), (Pose{251, 306, 177, 65, 348, 154, 2}));
    }
    harness::Game recorder;
    recorder.watch();
    { Tanque t; }
    // The enemy lived in a block of its own, so its destructor has already run when the calls are
    // looked at.
    EXPECT_TRUE(recorder.of(harness::Call::Destroy).empty());
}

TEST_F(Library, PlayerReleasesNothingEnemyReleasesItsSheet) {
    harness::Game recorder;
    recorder.watch(); // records the destroy_bitmap calls made from here on
    // The test does not destroy this sheet itself: the player leaves it alone and the enemy below
    // releases it, so one more destroy_bitmap would free it twice.
    BITMAP* sheet = create_bitmap(8, 8);
    {
        Jogador j;
        j.setimg(sheet);
    }
    EXPECT_TRUE(recorder.of(harness::Call::Destroy).empty()) << "a player releases nothing";
    clear_to_color(sheet, makecol(1, 2, 3));
    EXPECT_EQ(getpixel(sheet, 0, 0), makecol(1, 2, 3)) << "the sheet is still a valid bitmap";
    {
        Tanque t;
        t.setimg(sheet);
    }
    // An assertion that stops the test, because the next line reads the first recorded call and
    // there must be one.
    ASSERT_EQ(recorder.of(harness::Call::Destroy).size(), 1u) << "an enemy releases its sheet";
    EXPECT_EQ(recorder.of(harness::Call::Destroy)[0].bmp, sheet);
    EXPECT_EQ(recorder.bad_destroys, 0);
}

// Sheet pixels: frame area red, a blue column right outside the frame, and a
// magenta hole inside it, drawn over a green buffer.
struct Drawing : Library {
    BITMAP* buffer = nullptr;
    // A fresh buffer for each test, green all over, so a pixel that was not drawn on can be told
    // from sheet colours and from the mask.
    void SetUp() override {
        buffer = create_bitmap(800, 600);
        clear_to_color(buffer, makecol(0, 255, 0));
    }
    void TearDown() override {
        destroy_bitmap(buffer);
        // This override hides the base one, which must still run to let the keys go.
        Library::TearDown();
    }
    int at(int x, int y) { return getpixel(buffer, x, y); }
    static int red() { return makecol(255, 0, 0); }
    static int green() { return makecol(0, 255, 0); }
};

// For a player l and h are the size on screen, and the sheet frame is twice that: 65 x 177 is read
// from 130 x 354 pixels at (11, 5).
TEST_F(Drawing, PlayersAreDrawnAtHalfTheirSheetFrame) {
    BITMAP* sheet = create_bitmap(703, 359);
    clear_to_color(sheet, magenta());
    // rectfill includes both corners, hence the - 1: the frame covers columns 11 to 140 and rows 5
    // to 358.
    rectfill(sheet, 11, 5, 11 + 130 - 1, 5 + 354 - 1, red());
    rectfill(sheet, 11 + 130, 5, 11 + 135, 5 + 354 - 1, makecol(0, 0, 255)); // just outside
    // Halved on screen, the hole covers 10 x 10 pixels, so the probe at (3, 3) from the player's
    // corner falls inside it.
    rectfill(sheet, 11, 5, 11 + 19, 5 + 19, magenta()); // hole: top-left 20 x 20
    Jogador j;
    j.setimg(sheet);
    j.setbuffer(buffer);
    place(j, 100, 50);
    j.Desenha();
    EXPECT_EQ(at(100 + 32, 50 + 88), red());
    EXPECT_EQ(at(100 + 64, 50 + 176), red()) << "last drawn pixel";
    EXPECT_EQ(at(100 + 65, 50 + 88), green()) << "65 wide";
    EXPECT_EQ(at(100 + 32, 50 + 177), green()) << "177 high";
    EXPECT_EQ(at(99, 50), green());
    EXPECT_EQ(at(100 + 3, 50 + 3), green()) << "mask colour is not drawn";
    for (int x = 100; x < 165; ++x)
        ASSERT_NE(at(x, 50 + 100), makecol(0, 0, 255)) << "read outside the frame at " << x;
    // Partly off the left edge: the library clips what lies left of column 0.
    clear_to_color(buffer, green());
    // 65 columns from -30 end at 34, so 35 must still be green.
    j.setx(-30);
    j.Desenha();
    EXPECT_EQ(at(0, 50 + 88), red());
    EXPECT_EQ(at(34, 50 + 88), red()) << "the frame's last column";
    EXPECT_EQ(at(35, 50 + 88), green());
    destroy_bitmap(sheet);
}

// For an enemy l and h are the size of the sheet frame, and the drawing is twice that: 31 x 31
// becomes 62 x 62. Here they mean the opposite of a player's.
TEST_F(Drawing, EnemiesAreDrawnAtTwiceTheirSheetFrame) {
    BITMAP* sheet = create_bitmap(62, 31);
    clear_to_color(sheet, magenta());
    rectfill(sheet, 0, 0, 30, 30, makecol(0, 0, 255));
    // The second frame covers columns 31 to 61. Its red part ends 29 pixels in, which lands on
    // screen offsets 58 and 59, so 59 is the last red one.
    rectfill(sheet, 32, 1, 60, 29, red()); // second frame, one-pixel magenta border
    Tanque t;
    t.setimg(sheet);
    t.setbuffer(buffer);
    t.setl(31);
    t.seth(31);
    t.setx(670);
    t.sety(100);
    t.setsx(31);
    t.setsy(0);
    t.Desenha();
    EXPECT_EQ(at(670 + 31, 100 + 31), red());
    EXPECT_EQ(at(670 + 59, 100 + 59), red()) << "last drawn pixel";
    EXPECT_EQ(at(670, 100), green()) << "magenta border not drawn";
    EXPECT_EQ(at(670 + 62, 100 + 31), green()) << "62 wide";
    EXPECT_EQ(at(670 + 31, 100 + 62), green()) << "62 high";
    for (int x = 670; x < 732; ++x)
        ASSERT_NE(at(x, 131), makecol(0, 0, 255)) << "first frame read";
    // The enemy would release the sheet in its destructor; it gives it up first because the next
    // line destroys it.
    t.setimg(nullptr);
    destroy_bitmap(sheet);
}

// Every sheet rectangle the characters read while they move through all
// their frames: as many as they have, inside the smallest sheet that their
// layout allows, and never two that overlap.
TEST_F(Library, FramesReadFitTheSheetAndNeverOverlap) {
    // Ordered so that a std::set can hold it: a frame read many times counts once, and the set's
    // size is the number of distinct frames.
    struct Rect {
        int x, y, w, h;
        bool operator<(const Rect& o) const {
            return std::tie(x, y, w, h) < std::tie(o.x, o.y, o.w, o.h);
        }
    };
    std::map<std::string, std::set<Rect>> read;
    harness::Game recorder;
    recorder.watch();
    recorder.on_drawn = [&read](harness::Game&, const harness::Draw& d) {
        read[d.name].insert(Rect{d.sx, d.sy, d.sw, d.sh});
    };
    struct Sheet {
        const char* name;
        int w, h;
        std::size_t frames;
    };
    const Sheet sheets[] = {{"player", 703, 359, 4}, {"tank", 62, 31, 2}, {"fish", 96, 30, 3}};
    BITMAP* buffer = create_bitmap(800, 600);
    std::map<std::string, BITMAP*> sheet;
    for (const Sheet& s : sheets) {
        sheet[s.name] = create_bitmap(s.w, s.h);
        // Naming the sheet in the recorder is what makes its draws arrive in the callback above
        // under that name.
        recorder.alive[sheet[s.name]] = s.name;
    }
    {
        Jogador j;
        j.setimg(sheet["player"]);
        j.setbuffer(buffer);
        place(j, 250, 250);
        // Each direction has its own frame, and the player turns before it is drawn, so the first
        // four keys show the four frames. The last up repeats a frame, which must not add a fifth.
        for (int k : {KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_LEFT, KEY_UP}) {
            press({k});
            j.Movimento();
            j.Desenha();
        }
    }
    Tanque t;
    t.setimg(sheet["tank"]);
    t.setbuffer(buffer);
    t.setl(31);
    t.seth(31);
    t.setx(670);
    t.sety(470);
    t.setvy(1);
    t.setsx(0);
    t.setsy(0);
    Peixe p;
    p.setimg(sheet["fish"]);
    p.setbuffer(buffer);
    p.setl(30);
    p.seth(30);
    p.setx(50);
    p.sety(50);
    p.setsx(3);
    p.setsy(0);
    p.setA(0);
    p.setLA(50);
    // Long enough for a whole patrol of the tank (900 steps) and several turns of the fish's
    // animation. Drawing before moving also catches the start frames.
    for (int i = 0; i < 1000; ++i) {
        t.Desenha();
        t.Movimento();
        p.Desenha();
        p.Movimento();
    }
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.name);
        const std::set<Rect>& frames = read[s.name];
        EXPECT_EQ(frames.size(), s.frames);
        for (const Rect& a : frames) {
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= s.w && a.y + a.h <= s.h)
                << "frame at " << a.x << "," << a.y << " " << a.w << "x" << a.h;
            for (const Rect& b : frames) {
                // The same element, told by its address; without this a frame would count as
                // overlapping itself.
                if (&a == &b) continue;
                // Frames that merely share an edge pass: the tank's first frame ends at 0 + 31,
                // where its second begins, and 31 < 31 is false.
                EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
                             b.y < a.y + a.h)
                    << "frames at " << a.x << "," << a.y << " and " << b.x << "," << b.y;
            }
        }
    }
    destroy_bitmap(sheet["player"]); // a player never releases its sheet
    destroy_bitmap(buffer);
}

using TankPatrol = Library;

// The turn is judged before the step, from the row the tank stands on: at 20 or less, or at 470 or
// more, its speed changes sign. From 21 going up it first moves to 20, and on the next step turns
// and goes to 21. Since the sign is flipped and not set, a tank at 10 with speed 2 turns back on
// each step: 12, 10, 12. Frame 31 goes with the top turn, 0 with the bottom one.
TEST_F(TankPatrol, TurnsOnWhereItStands) {
    struct Case {
        const char* what;
        short y, vy, sx;
        std::vector<std::pair<short, short>> steps; // y and vy after each step
        short sx_after;
    };
    const Case cases[] = {
        {"at 21 going up: no turn yet, then turns", 21, -1, 0, {{20, -1}, {21, 1}}, 31},
        {"at 469 going down: no turn yet, then turns", 469, 1, 31, {{470, 1}, {469, -1}}, 0},
        {"start values turn at once", 470, 1, 0, {{469, -1}, {468, -1}}, 0},
        {"at 10 with speed 2 swings", 10, -2, 0, {{12, 2}, {10, -2}, {12, 2}}, 31},
        {"speed 0 at the top only switches the frame", 20, 0, 0, {{20, 0}, {20, 0}}, 31},
        {"speed 0 at the bottom", 470, 0, 31, {{470, 0}}, 0},
    };
    for (const Case& c : cases) {
        Tanque t;
        t.sety(c.y);
        t.setvy(c.vy);
        t.setsx(c.sx);
        t.setx(670);
        for (auto [y, vy] : c.steps) {
            t.Movimento();
            EXPECT_EQ(t.gety(), y) << c.what;
            EXPECT_EQ(t.getvy(), vy) << c.what;
        }
        EXPECT_EQ(t.getsx(), c.sx_after) << c.what;
        EXPECT_EQ(t.getx(), 670);
    }
}

// The way from 470 to 20 is 450 steps and so is the way back, 900 in all. The first step already
// turns, so ys[0] is 469, row 20 comes at step 450 and row 470 again at step 900.
TEST_F(TankPatrol, CyclesEvery900Frames) {
    Tanque t;
    t.sety(470);
    t.setvy(1);
    t.setsx(0);
    t.setsy(0);
    std::vector<short> ys;
    int low = 1000, high = -1000;
    for (int i = 0; i < 1800; ++i) {
        t.Movimento();
        ys.push_back(t.gety());
        low = std::min<int>(low, t.gety());
        high = std::max<int>(high, t.gety());
        // The frame follows the direction of travel.
        EXPECT_EQ(t.getsx(), t.getvy() > 0 ? 31 : 0) << "step " << i;
    }
    EXPECT_EQ(low, 20);
    EXPECT_EQ(high, 470);
    for (int i = 0; i < 900; ++i)
        ASSERT_EQ(ys[i], ys[i + 900]) << i;
    // Half a cycle apart the rows differ (469 and 21), so the match above is not that of a tank
    // standing still or of a shorter cycle of 450.
    EXPECT_NE(ys[0], ys[450]);
    EXPECT_EQ(t.getsy(), 0);
}

using FishAnimation = Library;

// Run lengths of the frames shown, as (sx, frames).
std::vector<std::pair<short, int>> runs(Peixe& p, int steps) {
    // The frame is read after each step, and equal neighbours are merged into one run, so the last
    // run may be cut short by the end of the steps.
    std::vector<std::pair<short, int>> out;
    for (int i = 0; i < steps; ++i) {
        p.Movimento();
        if (!out.empty() && out.back().first == p.getsx())
            out.back().second++;
        else
            out.emplace_back(p.getsx(), 1);
    }
    return out;
}

// A step calls Animacao once in phase 0, twice in phase 1 and three times in phase 2, and each
// call advances A. With LA 50, phase 0 therefore lasts 50 steps, phase 1 lasts 50/2 = 25, and
// phase 2 takes 17 to use up its 50. The single 66 is the step in which A wraps. It leaves A at 1
// and not 0, so later cycles show frame 3 for 49 steps.
TEST_F(FishAnimation, FrameRunLengths) {
    using R = std::vector<std::pair<short, int>>;
    struct Case {
        int LA;
        R first, cycle;
    };
    const Case cases[] = {
        {50,
         {{3, 50}, {35, 25}, {66, 17}, {35, 24}, {66, 1}},
         {{3, 49}, {35, 25}, {66, 17}, {35, 24}, {66, 1}}},
        {100, {}, {{3, 99}, {35, 50}, {66, 33}, {35, 50}, {66, 1}}},
        {250, {}, {{3, 249}, {35, 125}, {66, 83}, {35, 125}, {66, 1}}},
    };
    for (const Case& c : cases) {
        Peixe p;
        p.setLA(c.LA);
        p.setA(0);
        p.setsx(3);
        p.setx(50);
        p.sety(50);
        int cycle = 0;
        for (auto& [sx, n] : c.cycle)
            cycle += n;
        // The 200 steps to spare cover the longer first cycle and keep the last run compared below
        // complete.
        R got = runs(p, 4 * cycle + 200);
        // An empty list means that the first cycle of this case is not checked.
        if (!c.first.empty()) {
            R head(got.begin(), got.begin() + 5);
            EXPECT_EQ(head, c.first) << "LA " << c.LA;
        }
        // From the second cycle on, the pattern repeats exactly.
        for (int k = 1; k <= 3; ++k) {
            R turn(got.begin() + 5 * k, got.begin() + 5 * k + 5);
            EXPECT_EQ(turn, c.cycle) << "LA " << c.LA << " cycle " << k;
        }
        EXPECT_EQ(p.getx(), 50);
        EXPECT_EQ(p.gety(), 50);
        EXPECT_EQ(p.getsy(), 0);
    }
}

// A is advanced first and judged afterwards. With LA 50 the new value gives phase 0 up to 50,
// phase 1 up to 100, phase 2 up to 150 and phase 1 again up to 200; 201 becomes 0.
TEST_F(FishAnimation, PhasesAndTheWrap) {
    struct Case {
        int A_before, LA, phase, A_after;
    };
    const Case cases[] = {
        {200, 50, 0, 0}, // A reaching more than 4 LA wraps to 0
        {0, 50, 0, 1},     {49, 50, 0, 50},   {50, 50, 1, 51},   {99, 50, 1, 100},
        {100, 50, 2, 101}, {149, 50, 2, 150}, {150, 50, 1, 151}, {199, 50, 1, 200},
    };
    for (const Case& c : cases) {
        Peixe p;
        p.setLA(c.LA);
        p.setA(c.A_before);
        EXPECT_EQ(p.Animacao(), c.phase) << "A " << c.A_before;
        EXPECT_EQ(p.getA(), c.A_after) << "A " << c.A_before;
    }
}

TEST_F(FishAnimation, SingleFrame66ComesFromAWrappingSecondLook) {
    Peixe p;
    p.setLA(50);
    p.setA(199); // next look gives 200 (phase 1), the second wraps to 0 (phase 0)
    p.Movimento();
    EXPECT_EQ(p.getsx(), 66);
    EXPECT_EQ(p.getA(), 1) << "three looks: 200, 0, 1";
}

using SeaScroll = Library;

// A layer without a picture, for tests that only move it. Its row and its step counter RV are read
// back through Probe.
struct Layer {
    Cenario c;
    Layer(short y, short v, short RV) {
        c.setx(0);
        c.sety(y);
        c.setv(v);
        c.setRV(RV);
    }
    short y() { return Probe::y(c); }
    short RV() { return Probe::RV(c); }
};

// The counter decides whether a step moves: in each group of 15 the first 7 move by v and the
// other 8 rest. Thirty steps are two groups, 14 rows in all.
TEST_F(SeaScroll, MovesSevenInFifteen) {
    Layer sea(-1200, 1, 0);
    std::vector<short> ys;
    for (int i = 0; i < 30; ++i) {
        sea.c.Movimento();
        ys.push_back(sea.y());
    }
    std::string moves;
    short before = -1200;
    for (short y : ys) {
        moves += y == before ? '-' : 'v';
        before = y;
    }
    EXPECT_EQ(moves, "vvvvvvv--------vvvvvvv--------");
    EXPECT_EQ(ys.back(), -1200 + 14);
}

// 997 is 7 past 990, a multiple of 15, so 997, 998 and 999 rest. The counter then returns to 0 and
// a full run of 7 moves follows at once; had it gone on to 1000, ten past 990, it would have kept
// resting.
TEST_F(SeaScroll, CounterWrapsAfter999) {
    Layer sea(-1000, 1, 997);
    std::vector<short> moves;
    for (int i = 0; i < 10; ++i) {
        short before = sea.y();
        sea.c.Movimento();
        moves.push_back(static_cast<short>(sea.y() - before));
    }
    EXPECT_EQ(moves, (std::vector<short>{0, 0, 0, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(sea.RV(), 7);
}

// The row is checked after the step, whether that step moved or rested: at -615 or beyond it goes
// back to -1200. From -616 a moving step reaches -615 and jumps, while a resting one stays.
TEST_F(SeaScroll, JumpsBackBeforeReaching615) {
    struct Case {
        const char* what;
        short y, v, RV, y_after;
    };
    const Case cases[] = {
        {"moving step at -616", -616, 1, 0, -1200},
        {"resting step at -616", -616, 1, 7, -616},
        {"still layer at 0 jumps at once", 0, 0, 0, -1200},
        {"still layer at -615", -615, 0, 8, -1200},
        {"a step from -617", -617, 1, 3, -616},
    };
    for (const Case& c : cases) {
        Layer l(c.y, c.v, c.RV);
        l.c.Movimento();
        EXPECT_EQ(l.y(), c.y_after) << c.what;
    }
}

TEST_F(SeaScroll, A469MovesPer1000AndNeverShownAt615) {
    // 1000 steps hold 66 groups of 15 with 7 moves each, 462, and the 10 steps left over add 7
    // more: 469. In 3000 steps that makes 1407 moves, enough to pass through the 585 rows from
    // -1200 to -616 twice.
    Layer sea(-1200, 1, 0);
    std::set<short> shown;
    int moves = 0;
    short before = sea.y();
    for (int i = 0; i < 3000; ++i) {
        shown.insert(sea.y()); // drawn before the step, every frame
        sea.c.Movimento();
        if (sea.y() != before) ++moves;
        before = sea.y();
        if (i == 999) {
            // 469 moves, with the jumps back counted as moves too.
            EXPECT_EQ(moves, 469);
            EXPECT_EQ(sea.RV(), 0);
        }
    }
    EXPECT_EQ(shown.size(), 585u);
    EXPECT_EQ(*shown.begin(), -1200);
    EXPECT_EQ(*shown.rbegin(), -616);
}

TEST_F(Drawing, LayersDrawAtTheirOwnSizeSkippingMask) {
    BITMAP* picture = create_bitmap(800, 600);
    clear_to_color(picture, magenta());
    // Both ends are included, so columns 0 to 90 are red and 91 is the first masked one.
    rectfill(picture, 0, 0, 90, 599, red());
    Cenario layer;
    layer.setbuffer(buffer);
    layer.setimg(picture); // owned by the layer from here
    layer.setx(0);
    layer.sety(0);
    layer.Desenha();
    EXPECT_EQ(at(90, 300), red());
    EXPECT_EQ(at(91, 300), green()) << "mask colour leaves the buffer as it was";
    // Above the top edge: only the picture's last ten rows reach the buffer.
    clear_to_color(buffer, green());
    layer.sety(-590);
    layer.Desenha();
    // The picture's last row, 599, lands on -590 + 599 = 9.
    EXPECT_EQ(at(45, 9), red());
    EXPECT_EQ(at(45, 10), green());
}

} // namespace
