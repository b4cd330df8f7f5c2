// The root menu, the credits and the exit dialog, driven through the real
// game. Most cases compare a run's story: one token per pause ("+200"), per
// presented frame ("root 3" names the option whose cursor it shows) and
// "end" when the run is over.

#include "Harness.h"
#include "Probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace harness;
using namespace runner;

namespace {

// Input held from one present on.
struct In {
    std::vector<int> keys;
    int x = 0, y = 0, b = 0;
};
In press(std::vector<int> keys) { return In{std::move(keys)}; }
In at(int x, int y, int b = 0, std::vector<int> keys = {}) { return In{std::move(keys), x, y, b}; }

void apply(Game& game, const In& in) {
    game.hold(in.keys);
    game.pointer(in.x, in.y, in.b);
}

// A point well inside a hot zone; (0, 0) lies outside them all.
const In kRoot1 = at(396, 292), kRoot2 = at(401, 359), kRoot3 = at(385, 424);
const In kBack = at(391, 553), kYes = at(169, 481);
In with(In in, int b, std::vector<int> keys = {}) {
    in.b = b;
    in.keys = std::move(keys);
    return in;
}

bool is_cursor(const Draw& d) {
    return d.stretch && d.name == "Objeto1b.bmp" && d.sx == 348 && d.sy == 154 && d.sw == 354 &&
           d.sh == 130 && d.dw == 111 && d.dh == 40;
}

// Where the cursor stands for each option of a menu.
struct OptionCursor {
    Screen screen;
    int option, dx, dy;
};
const OptionCursor kCursors[] = {{Screen::Root, 1, 153, 275},
                                 {Screen::Root, 2, 90, 340},
                                 {Screen::Root, 3, 176, 403},
                                 {Screen::Dialog, 1, 114, 509},
                                 {Screen::Dialog, 2, 550, 509}};

// The option of the last cursor drawn in the frame, if it is one of this screen's.
std::string option_shown(const std::vector<Draw>& draws, Screen screen) {
    for (auto d = draws.rbegin(); d != draws.rend(); ++d) {
        if (!is_cursor(*d)) continue;
        for (const OptionCursor& s : kCursors)
            if (s.screen == screen && s.dx == d->dx && s.dy == d->dy)
                return std::to_string(s.option);
        return "?";
    }
    return "-";
}

// The frame's drawing calls: picture names, and the cursor by its position.
std::vector<std::string> painted(const std::vector<Draw>& draws) {
    std::vector<std::string> out;
    for (const Draw& d : draws) {
        if (is_cursor(d))
            out.push_back("cursor " + std::to_string(d.dx) + "," + std::to_string(d.dy));
        else
            out.push_back(d.name);
    }
    return out;
}

struct Shot {
    Screen screen;
    std::vector<Draw> draws;
    int clears; // buffer clears in the pass, besides the one after the previous present
};

std::string describe(const Shot& s) {
    switch (s.screen) {
    case Screen::Root:
        return "root " + option_shown(s.draws, s.screen);
    case Screen::Dialog:
        return "dialog " + option_shown(s.draws, s.screen);
    case Screen::Credits:
        return "credits";
    case Screen::None:
        return "blank";
    default:
        return "level";
    }
}

// Plays a run: inputs[i] is applied at the i-th present (the first pass runs
// with nothing held and the pointer at 0, 0). The run is stopped two presents
// after the last input was applied, unless it ends before.
struct MenuRun {
    std::vector<In> inputs;
    std::function<void(Game&, unsigned)> on_rest;
    std::function<void(Game&, const Draw&)> on_drawn;

    Game game{fast_options()};
    std::vector<Shot> shots;
    std::vector<std::string> timeline;
    std::vector<std::size_t> shot_at; // index of each present in timeline
    bool ended = false;

    MenuRun& go() {
        std::size_t want = inputs.size() + 2, mark = 0;
        game.on_rest = [this](Game&, unsigned ms) {
            timeline.push_back("+" + std::to_string(ms));
            // Only a game started with Enter pauses 10 ms, and only once the run ends.
            if (ms == 10) {
                EXPECT_TRUE(Probe::fim(game.menu()));
            }
            // A chain of menus and games that never presents would never stop.
            if (timeline.size() > 10000) game.stop("runaway without presents");
            if (on_rest) on_rest(game, ms);
        };
        game.on_drawn = on_drawn;
        game.on_frame = [this, want, &mark](Game&) {
            int clears = shots.empty() ? 0 : -1;
            for (std::size_t i = mark; i + 1 < game.events.size(); ++i)
                if (game.events[i].call == Call::Clear) ++clears;
            mark = game.events.size();
            shots.push_back(Shot{game.showing(), game.draws(), clears});
            shot_at.push_back(timeline.size());
            timeline.push_back(describe(shots.back()));
            if (shots.size() >= want) game.stop("enough");
            if (shots.size() <= inputs.size()) apply(game, inputs[shots.size() - 1]);
        };
        ended = game.play();
        if (ended) timeline.push_back("end");
        return *this;
    }

    // The timeline after the given present (-1: all of it).
    std::string story(int after = -1) const {
        std::size_t from = after < 0 ? 0 : shot_at.at(static_cast<std::size_t>(after)) + 1;
        std::string out;
        for (std::size_t i = from; i < timeline.size(); ++i)
            out += (out.empty() ? "" : ", ") + timeline[i];
        return out;
    }
};

std::vector<In> plus(std::vector<In> a, const std::vector<In>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Into the level with Enter, then Escape: the dialog is the third present.
const std::vector<In> kToDialog = {press({KEY_ENTER}), press({KEY_ESC})};
// The same, then yes with Left and Enter: the next pause is the root menu's entry.
const std::vector<In> kToYes = plus(kToDialog, {press({KEY_LEFT}), press({KEY_ENTER})});

// ---------------------------------------------------------------- zone edges

struct Zone {
    const char* name;
    Screen screen;
    int option, x0, x1, y0, y1;
};
const Zone kZones[] = {
    {"root option 1", Screen::Root, 1, 259, 534, 265, 320},
    {"root option 2", Screen::Root, 2, 199, 603, 334, 384},
    {"root option 3", Screen::Root, 3, 289, 481, 401, 448},
    {"credits back", Screen::Credits, 0, 259, 524, 532, 575},
    {"dialog option 1", Screen::Dialog, 1, 90, 249, 453, 509},
    {"dialog option 2", Screen::Dialog, 2, 509, 688, 441, 514},
};

struct EdgePoint {
    const char* edge;
    int x, y;
    bool in;
};
// Each bound and the pixel past it, the other coordinate mid-zone.
std::vector<EdgePoint> edges(const Zone& z) {
    int mx = (z.x0 + z.x1) / 2, my = (z.y0 + z.y1) / 2;
    return {{"x0", z.x0, my, false}, {"x0+1", z.x0 + 1, my, true},
            {"x1", z.x1, my, true},  {"x1+1", z.x1 + 1, my, false},
            {"y0", mx, z.y0, false}, {"y0+1", mx, z.y0 + 1, true},
            {"y1", mx, z.y1, true},  {"y1+1", mx, z.y1 + 1, false}};
}

// Brings the zone's screen up with another option highlighted than the zone's.
std::vector<In> approach(const Zone& z, int& before) {
    switch (z.screen) {
    case Screen::Root:
        before = z.option == 3 ? 2 : 3;
        return {press({z.option == 3 ? KEY_DOWN : KEY_UP})};
    case Screen::Credits:
        before = 0;
        return {with(kRoot2, 1)};
    default:
        before = z.option == 1 ? 2 : 1;
        return z.option == 1 ? kToDialog : plus(kToDialog, {press({KEY_LEFT})});
    }
}

// The two presents after the probe is applied: the first pass draws the old
// cursor, so a highlight shows in the second.
std::string expected(const Zone& z, const EdgePoint& p, int button, int before) {
    std::string stay = z.screen == Screen::Root ? "root " : "dialog ";
    std::string was = stay + std::to_string(before);
    if (z.screen == Screen::Credits)
        return p.in && button ? "+100, credits, root 2" : "credits, credits";
    if (!p.in) return was + ", " + was;
    if (!button) return was + ", " + stay + std::to_string(z.option);
    if (z.screen == Screen::Root)
        return z.option == 1 ? "level, level" : z.option == 2 ? "credits, credits" : "end";
    return z.option == 1 ? "+200, root 1, root 1" : was + ", level";
}

void check_zone_edges(Screen screen) {
    for (const Zone& z : kZones) {
        if (z.screen != screen) continue;
        for (const EdgePoint& p : edges(z)) {
            for (int button : {0, 1}) {
                SCOPED_TRACE(std::string(z.name) + " at " + p.edge + " (" + std::to_string(p.x) +
                             ", " + std::to_string(p.y) + "), button " + std::to_string(button));
                int before = 0;
                MenuRun r;
                r.inputs = approach(z, before);
                int probed = static_cast<int>(r.inputs.size());
                r.inputs.push_back(at(p.x, p.y, button));
                r.go();
                EXPECT_EQ(r.story(probed), expected(z, p, button, before));
            }
        }
    }
}

TEST(MenuRoot, ZoneEdgesExcludeTheLowerBoundAndIncludeTheUpper) { check_zone_edges(Screen::Root); }
TEST(MenuCredits, BackZoneEdgesExcludeTheLowerBoundAndIncludeTheUpper) {
    check_zone_edges(Screen::Credits);
}
TEST(MenuDialog, ZoneEdgesExcludeTheLowerBoundAndIncludeTheUpper) {
    check_zone_edges(Screen::Dialog);
}

// ---------------------------------------------------------------- root menu

TEST(MenuRoot, ShowsTheMouseOnceThenPausesBeforeTheFirstPass) {
    MenuRun r;
    r.inputs = {press({KEY_ESC})};
    r.go();
    ASSERT_TRUE(r.ended);
    std::vector<std::string> calls;
    for (const Event& e : r.game.events) {
        if (e.call == Call::ShowMouse) calls.push_back("show_mouse " + e.name);
        if (e.call == Call::Rest) calls.push_back("rest " + std::to_string(e.value));
        if (e.call == Call::Present) calls.push_back("present");
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"show_mouse screen", "rest 200", "present"}));
    EXPECT_EQ(painted(r.shots.at(0).draws),
              (std::vector<std::string>{"Menuraiz.bmp", "cursor 153,275"}));
}

TEST(MenuRoot, UpAndDownStepOncePerPassAfterAPause) {
    struct Case {
        const char* name;
        In held;
        const char* story;
    };
    const Case cases[] = {
        {"up wraps from 1 to 3", press({KEY_UP}),
         "+200, root 1, +200, root 3, +200, root 2, +200, root 1"},
        {"down wraps from 3 to 1", press({KEY_DOWN}),
         "+200, root 1, +200, root 2, +200, root 3, +200, root 1"},
        {"up wins over down", press({KEY_UP, KEY_DOWN}),
         "+200, root 1, +200, root 3, +200, root 2, +200, root 1"},
        {"a hovered zone wins, still pausing", with(kRoot3, 0, {KEY_DOWN}),
         "+200, root 1, +200, root 3, +200, root 3, +200, root 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRun r;
        r.inputs = {c.held, c.held, c.held};
        r.go();
        EXPECT_EQ(r.story(0), c.story);
        for (const Shot& s : r.shots) {
            long cursors = std::count_if(s.draws.begin(), s.draws.end(), is_cursor);
            EXPECT_EQ(cursors, 1) << "one cursor per pass";
        }
    }
}

TEST(MenuRoot, EnterActsOnTheOptionTheCursorShowsAtThePassStart) {
    struct Case {
        const char* name;
        std::vector<In> inputs;
        const char* story;
        int acting; // present made by the pass that took Enter; -1: it never presents
        const char* cursor;
    };
    const In down = press({KEY_DOWN}), up = press({KEY_UP});
    const Case cases[] = {
        {"1 with Up", {press({KEY_ENTER, KEY_UP})}, "level, level", 1, "1"},
        // The credits return into the same pass, which then takes Down.
        {"2 with Down",
         {down, press({KEY_ENTER, KEY_DOWN})},
         "+200, root 1, +100, +200, credits, end",
         2,
         "2"},
        {"3 with Down", {up, press({KEY_ENTER, KEY_DOWN})}, "+200, root 1, end", -1, ""},
        {"2 over zone 1",
         {down, with(kRoot1, 0, {KEY_ENTER})},
         "+200, root 1, +100, credits, level",
         2,
         "2"},
        {"3 over zone 1", {up, with(kRoot1, 0, {KEY_ENTER})}, "+200, root 1, end", -1, ""},
        {"1 over zone 3", {with(kRoot3, 0, {KEY_ENTER})}, "level, level", 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRun r;
        r.inputs = c.inputs;
        r.go();
        EXPECT_EQ(r.story(0), c.story);
        if (c.acting >= 0) {
            EXPECT_EQ(
                option_shown(r.shots.at(static_cast<std::size_t>(c.acting)).draws, Screen::Root),
                c.cursor);
        }
    }
}

TEST(MenuRoot, EscapeLeavesAtOnceWithoutAPresent) {
    struct Case {
        const char* name;
        std::vector<In> inputs;
        const char* story;
    };
    const Case cases[] = {
        {"on option 2", {press({KEY_DOWN}), press({KEY_ESC})}, "+200, root 1, end"},
        {"before Up pauses", {press({KEY_UP}), press({KEY_ESC, KEY_UP})}, "+200, root 1, end"},
        {"before the button in zone 1", {with(kRoot1, 1, {KEY_ESC})}, "end"},
        {"before the button in zone 2", {with(kRoot2, 1, {KEY_ESC})}, "end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRun r;
        r.inputs = c.inputs;
        r.go();
        EXPECT_EQ(r.story(0), c.story);
    }
}

// A game started in the top root menu, left through a yes in the dialog to a
// nested root menu, whose input at its entry pause decides how the run ends.
TEST(MenuRoot, ReturnsAfterAGameAccordingToHowItStarted) {
    struct Case {
        const char* name;
        In start;
        In at_entry;          // held from the nested root menu's entry pause
        std::vector<In> then; // from its first present on
        bool release_on_draw; // let go of the keys at the first credits picture drawn
        const char* story;    // after the dialog's last present
    };
    const Case cases[] = {
        // Left with Enter on option 3: the top menu does not go on with its pass.
        {"started with Enter: pause 10, no present",
         press({KEY_ENTER}),
         press({KEY_UP}),
         {press({KEY_ENTER})},
         false,
         "+200, +200, root 1, +10, end"},
        {"started with Enter, left below by the button in zone 3",
         press({KEY_ENTER}),
         with(kRoot3, 1),
         {},
         false,
         "+200, +10, end"},
        {"started with the button: the pass presents once more",
         with(kRoot1, 1),
         press({KEY_ESC}),
         {},
         false,
         "+200, root 1, end"},
        {"started with the button, still down in zone 3",
         with(kRoot1, 1),
         with(kRoot3, 1),
         {},
         false,
         "+200, end"},
        // Enter on option 3 leaves the nested menu; the button held in zone 2
        // then opens the credits in the top menu, which must be left first.
        {"started with the button, now down in zone 2",
         with(kRoot1, 1),
         press({KEY_UP}),
         {with(kRoot2, 1, {KEY_ENTER}), with(kRoot2, 1), press({KEY_ESC})},
         true,
         "+200, +200, root 1, credits, credits, +100, blank, end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRun r;
        r.inputs = plus(plus({c.start}, {press({KEY_ESC}), press({KEY_LEFT}), press({KEY_ENTER})}),
                        c.then);
        bool released = !c.release_on_draw;
        r.on_rest = at_nested_menu_pause([&c](Game& game, int nth) {
            if (nth == 1) apply(game, c.at_entry);
        });
        r.on_drawn = [&](Game& game, const Draw& d) {
            if (!released && d.name == "Menucreditos.bmp") {
                released = true;
                game.hold({});
            }
        };
        r.go();
        EXPECT_EQ(r.story(0).substr(0, 32), "level, dialog 2, +200, dialog 2,");
        EXPECT_EQ(r.story(3), c.story);
        ASSERT_EQ(r.game.of(Call::ShowMouse).size(), 1u) << "a nested root menu shows no mouse";
    }
}

// ---------------------------------------------------------------- credits

TEST(MenuCredits, OpenedWithEnterShowWhileEnterIsHeld) {
    struct Case {
        const char* name;
        std::vector<In> inputs;
        bool release_on_draw; // Enter goes between the root menu's test and the credits'
        const char* story;    // after option 2 is reached
    };
    const In enter = press({KEY_ENTER}), none = press({});
    const Case cases[] = {
        {"held, then released",
         {press({KEY_DOWN}), enter, enter, enter, none},
         false,
         "+100, credits, +100, credits, +100, credits, root 2, root 2"},
        {"released inside the credits' first pass",
         {press({KEY_DOWN}), enter, none, none, enter, none},
         true,
         "credits, credits, credits, +100, credits, root 2, root 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRun r;
        r.inputs = c.inputs;
        bool released = !c.release_on_draw;
        r.on_drawn = [&](Game& game, const Draw& d) {
            if (!released && d.name == "Menucreditos.bmp") {
                released = true;
                game.hold({});
            }
        };
        r.go();
        EXPECT_EQ(r.story(1), c.story);
    }
}

TEST(MenuCredits, StayUntilEscapeEnterOrTheBackButton) {
    struct Case {
        const char* name;
        std::vector<In> inputs;
        bool release_in_pause; // let go of the keys during the credits' closing pause
        const char* story;
    };
    const In open = with(kRoot2, 1);
    const Case cases[] = {
        {"Escape, released in the pause",
         {open, open, press({KEY_ESC})},
         true,
         "credits, credits, +100, blank, root 2"},
        {"Escape, still held at the next Escape test",
         {open, open, press({KEY_ESC})},
         false,
         "credits, credits, +100, blank, end"},
        {"Enter",
         {open, open, press({KEY_ENTER})},
         true,
         "credits, credits, +100, credits, root 2"},
        {"button in the back zone",
         {open, open, with(kBack, 1)},
         false,
         "credits, credits, +100, credits, root 2"},
        {"button outside the back zone",
         {open, open, at(391, 500, 1)},
         false,
         "credits, credits, credits, credits"},
        // Opened by Enter: the root menu's Escape test follows in the same pass.
        {"Escape with the Enter that opens them, released in the pause",
         {press({KEY_DOWN}), press({KEY_ENTER, KEY_ESC})},
         true,
         "+200, root 1, +100, root 2, root 2"},
        {"Escape with the Enter that opens them, still held",
         {press({KEY_DOWN}), press({KEY_ENTER, KEY_ESC})},
         false,
         "+200, root 1, +100, end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRun r;
        r.inputs = c.inputs;
        if (c.release_in_pause)
            r.on_rest = [](Game& game, unsigned ms) {
                if (ms == 100) game.hold({});
            };
        r.go();
        EXPECT_EQ(r.story(0), c.story);
    }
}

// ---------------------------------------------------------------- exit dialog

TEST(MenuDialog, LeftAndRightToggleOncePerPassAfterAPause) {
    struct Case {
        const char* name;
        In held;
        const char* story; // after the dialog's first present
    };
    const Case cases[] = {
        {"Left", press({KEY_LEFT}), "+200, dialog 2, +200, dialog 1, +200, dialog 2"},
        {"Right", press({KEY_RIGHT}), "+200, dialog 2, +200, dialog 1, +200, dialog 2"},
        {"both toggle once", press({KEY_LEFT, KEY_RIGHT}),
         "+200, dialog 2, +200, dialog 1, +200, dialog 2"},
        {"a hovered zone wins, still pausing", with(kYes, 0, {KEY_RIGHT}),
         "+200, dialog 2, +200, dialog 1, +200, dialog 1"},
        {"Escape does nothing", press({KEY_ESC}), "dialog 2, dialog 2, dialog 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRun r;
        r.inputs = plus(kToDialog, {c.held, c.held});
        r.go();
        EXPECT_EQ(r.story(1), "dialog 2, " + std::string(c.story));
    }
}

TEST(MenuDialog, OpensOnNoAndAnswersWithoutAPresent) {
    struct Case {
        const char* name;
        std::vector<In> answer;
        const char* story; // after the dialog's first present
    };
    const Case cases[] = {
        // The level presents the dialog's last pass, then goes on.
        {"Enter at once stays", {press({KEY_ENTER})}, "dialog 2, level"},
        {"Enter with Left stays", {press({KEY_ENTER, KEY_LEFT})}, "dialog 2, level"},
        {"Enter over zone 1 stays", {with(kYes, 0, {KEY_ENTER})}, "dialog 2, level"},
        // Escape still held at the level's next test opens the dialog again.
        {"Enter with Escape reopens", {press({KEY_ENTER, KEY_ESC})}, "dialog 2, dialog 2"},
        // The Enter that said yes starts a new game from the root menu's first pass.
        {"Left, then Enter",
         {press({KEY_LEFT}), press({KEY_ENTER})},
         "+200, dialog 2, +200, level, level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRun r;
        r.inputs = plus(kToDialog, c.answer);
        r.go();
        EXPECT_EQ(r.story(2), c.story);
    }
}

TEST(MenuDialog, YesOpensARootMenuOnOption1AfterItsPause) {
    struct Case {
        const char* name;
        In at_entry;
        const char* story; // after the dialog's last present
    };
    const Case cases[] = {
        {"nothing held", press({}), "+200, root 1, root 1"},
        {"Enter still held starts a game unseen", press({KEY_ENTER}), "+200, level, level"},
        {"Escape held ends the run", press({KEY_ESC}), "+200, +10, end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRun r;
        r.inputs = kToYes;
        r.on_rest = at_nested_menu_pause([&c](Game& game, int nth) {
            if (nth == 1) apply(game, c.at_entry);
        });
        r.go();
        EXPECT_EQ(r.story(3), c.story);
    }
}

// ---------------------------------------------------------------- buffer

// A first pass, and the present after a return, show what earlier passes left
// in the buffer: nothing clears it but the present.
TEST(MenuBuffer, FirstPassesDrawOverWhatIsLeft) {
    struct Case {
        const char* name;
        std::vector<In> inputs;
        std::size_t shot;
        std::vector<std::string> painted;
        bool over_level; // the level's frame comes first
    };
    const Case cases[] = {
        {"credits opened with Enter",
         {press({KEY_DOWN}), press({KEY_ENTER})},
         2,
         {"Menuraiz.bmp", "cursor 90,340", "Menucreditos.bmp"},
         false},
        {"credits opened with the button",
         {with(kRoot2, 1)},
         1,
         {"Menuraiz.bmp", "cursor 153,275", "Menucreditos.bmp"},
         false},
        {"credits left with Enter",
         {with(kRoot2, 1), press({KEY_ENTER})},
         2,
         {"Menucreditos.bmp"},
         false},
        {"credits left with Escape", {with(kRoot2, 1), press({KEY_ESC})}, 2, {}, false},
        {"dialog", kToDialog, 2, {"Menusair.bmp", "cursor 550,509"}, true},
        {"dialog answered no",
         plus(kToDialog, {press({KEY_ENTER})}),
         3,
         {"Menusair.bmp", "cursor 550,509"},
         false},
        {"root menu after yes",
         plus(kToDialog, {with(kYes, 1)}),
         3,
         {"Menusair.bmp", "cursor 550,509", "Menuraiz.bmp", "cursor 153,275"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRun r;
        r.inputs = c.inputs;
        r.go();
        ASSERT_GT(r.shots.size(), c.shot);
        const Shot& s = r.shots[c.shot];
        std::vector<std::string> got = painted(s.draws);
        if (c.over_level) {
            ASSERT_GT(got.size(), c.painted.size());
            std::vector<std::string> level(got.begin(),
                                           got.end() - static_cast<long>(c.painted.size()));
            EXPECT_NE(std::find(level.begin(), level.end(), "Barreira1.bmp"), level.end());
            got.erase(got.begin(), got.end() - static_cast<long>(c.painted.size()));
        }
        EXPECT_EQ(got, c.painted);
        EXPECT_EQ(s.clears, 0);
    }
}

// ---------------------------------------------------------------- pixels

// Pixels of a menu picture that its frame does not show where the picture
// belongs, at (0, 0), under the cursors drawn after it.
long unlike_at_origin(Game& game, const char* name, BITMAP* picture) {
    const std::vector<Draw>& draws = game.draws();
    std::size_t last = draws.size();
    for (std::size_t i = 0; i < draws.size(); ++i)
        if (!draws[i].stretch && draws[i].name == name) last = i;
    if (last == draws.size()) {
        ADD_FAILURE() << name << " not drawn";
        return -1;
    }
    std::vector<Draw> over(draws.begin() + static_cast<long>(last) + 1, draws.end());
    return pixels_unlike(picture, 0, 0, over);
}

TEST(MenuPictures, EachIsShownWholeAtTheTopLeftCorner) {
    Game game;
    long root = -1, credits = -1, dialog = -1;
    game.script({
        Step("root menu", {}, on(Screen::Root),
             [&](Game&) {
                 root = unlike_at_origin(game, "Menuraiz.bmp", Probe::fundoraiz(game.menu()));
             }),
        Step("credits", {}, on(Screen::Credits),
             [&](Game&) {
                 credits =
                     unlike_at_origin(game, "Menucreditos.bmp", Probe::fundocreditos(game.menu()));
             })
            .mouse(kRoot2.x, kRoot2.y, 1),
        Step("back", {}, on(Screen::Root)).mouse(kBack.x, kBack.y, 1),
        Step("play", {}, on(Screen::Level1)).mouse(kRoot1.x, kRoot1.y, 1),
        Step("exit dialog", {KEY_ESC}, on(Screen::Dialog),
             [&](Game&) {
                 dialog = unlike_at_origin(game, "Menusair.bmp", Probe::fundosair(game.menu()));
                 game.stop("done");
             }),
    });
    game.play();
    ASSERT_EQ(game.stopped_by, "done");
    EXPECT_EQ(root, 0);
    EXPECT_EQ(credits, 0);
    EXPECT_EQ(dialog, 0);
}

} // namespace
