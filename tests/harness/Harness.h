#pragma once

// The tests' recording seam over the headless runner (Runner.h): the real
// game code against the real Allegro library.
//
// The game is linked with GNU ld's --wrap for the library calls that touch
// hardware, files or time. The library itself starts with SYSTEM_NONE, the
// screen is a memory bitmap, and every blit to the screen ends a frame: the
// test's frame hook runs there, sets keys and mouse for the next frame and
// inspects state. Pauses are recorded, not slept.

#include "Runner.h"

#include <allegro.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace harness {

enum class Call {
    Init,
    SetGfx,
    Timer,
    Keyboard,
    Mouse,
    Message,
    ClearKeybuf,
    Create,
    Load,
    Destroy,
    Present,
    Clear,
    Rest,
    ShowMouse,
};

struct Event {
    Call call;
    std::string name; // file name of a load, name of a destroyed bitmap, message text
    BITMAP* bmp = nullptr;
    int value = 0;  // rest: milliseconds; set_gfx_mode: colour depth; create: width
    long frame = 0; // frames presented before this call
};

// One drawing call into the back buffer.
struct Draw {
    bool stretch; // masked_stretch_blit, else draw_sprite
    BITMAP* src;
    std::string name; // file the source came from
    int sx, sy, sw, sh, dx, dy, dw, dh;
};

struct RunOptions {
    bool fail_init = false; // allegro_init reports failure
    int desktop_depth = -1; // what desktop_color_depth answers; -1: the library's own (0 headless)
    bool fail_gfx = false;  // set_gfx_mode fails with gfx_error
    std::string gfx_error = "Unable to open an 800x600 window";
    bool fail_mouse = false;  // install_mouse fails
    bool fail_buffer = false; // create_bitmap fails
    // Clip all drawing to one pixel and hand out 1 x 1 overlays: a frame then
    // costs microseconds, for runs of millions of frames.
    bool fast = false;
    bool record = true;       // keep the event log (off for very long runs)
    bool echo = false;        // print loads and messages on stderr (for death tests)
    long max_frames = 200000; // a run that presents more is aborted
    std::string workdir;      // where the game runs; default: the source tree
};

// Options for a run whose checks read no pixels and no picture sizes.
RunOptions fast_options();

class Game;
using Step = runner::BasicStep<Game>;

// Steps that end when the frame just presented shows this screen.
std::function<bool(Game&)> on(runner::Screen s);

// The runner with the recording seam: every library call the game makes is
// noted, and each frame is named by the screen it shows.
class Game : public runner::Runner {
  public:
    explicit Game(RunOptions options = {});
    ~Game() override;

    // Called at every present, after the frame reached the screen.
    std::function<void(Game&)> on_frame;
    // Called at every rest(ms) the game makes, before it returns.
    std::function<void(Game&, unsigned)> on_rest;
    // Called after every load_bitmap the game makes, with the file's name.
    std::function<void(Game&, const std::string&)> on_load;
    // Called at every drawing call into the back buffer, before it draws; it
    // may change the input that the rest of the pass reads.
    std::function<void(Game&, const Draw&)> on_drawn;

    // Plays the scripted steps: the first step's input holds from the start.
    void script(std::vector<Step> steps);

    // Runs the whole game: builds the application, which runs until a root
    // menu is left, then destroys it. Returns false when a hook stopped it
    // (the reason is in stopped_by).
    bool play();

    // Instead of play(): records the library calls of code the test runs
    // itself, such as a character it builds, until this Game is destroyed.
    void watch();

    // While the game runs.
    runner::Screen showing() const { return screen_; }
    const std::vector<Draw>& draws() const { return shown_draws_; }
    std::string where() const override;

    // What happened.
    const RunOptions& options() const { return options_; }
    std::vector<Event> events;
    std::map<std::string, int> loads; // per file name
    std::map<unsigned, long> rests;   // per duration
    long presents = 0;
    std::vector<long> paced; // at each pace_frame call, the presents made before it
    long destroys = 0;
    long bad_destroys = 0;                // of a bitmap not alive
    std::map<BITMAP*, std::string> alive; // bitmaps the game made and still holds

    std::vector<Event> of(Call c) const;
    std::vector<std::string> loaded_files() const;
    std::vector<unsigned> rests_in_order() const;
    std::string name_of(BITMAP* b) const;
    // File names of the bitmaps still alive.
    std::multiset<std::string> kept() const;

    // Internal: called by the wrapped library calls.
    void on_draw(const Draw& d);
    void note(Call c, const std::string& name = "", BITMAP* b = nullptr, int value = 0);

  protected:
    void at_present() override;

  private:
    void classify();

    RunOptions options_;
    runner::Screen screen_ = runner::Screen::None;
    std::vector<Draw> frame_draws_, shown_draws_;
    runner::Script<Game> script_;
    std::string saved_cwd_;
    Game* watching_before_ = nullptr;
    bool watching_ = false;
};

// Puts both players one step short of the exit line from `from` to `to`
// once, then holds the keys that take them over until the screen shows
// `to`: straight over a line without walking there.
Step cross(std::string what, runner::Screen from, runner::Screen to);

// The opening walk from the top root menu: play, the players apart (player
// 1 up 100 rows, player 2 down against screen 1's bottom bound), right to
// screen 2.
std::vector<Step> opening_walk();
std::vector<Step> operator+(std::vector<Step> a, std::vector<Step> b);

// Pixels of `picture`, drawn at (x, y), that the presented screen does not
// show: mask-colour pixels, pixels off the screen and pixels inside any of
// the `covered` draws' destinations are not counted.
long pixels_unlike(BITMAP* picture, int x, int y, const std::vector<Draw>& covered = {});

// An on_rest hook that runs `act` at the entry pause (200 ms) of each root
// menu opened by a yes in the exit dialog, with its count (1 for the first):
// there the test changes the keys that the nested menu's first pass sees.
std::function<void(Game&, unsigned)> at_nested_menu_pause(std::function<void(Game&, int)> act);

// What the game keeps until the process ends: the players' sheets, the
// cursor's sheet and the three menu pictures.
const std::multiset<std::string>& long_lived();

// Plays a game with these options and hook in a death test's child, and
// ends the child with status 0 when the game returns.
[[noreturn]] void play_and_exit(const RunOptions& options,
                                std::function<void(Game&)> on_frame = {});

// The repository's root, where the committed pictures live.
std::string source_dir();

// Lays out a fresh scratch folder as the game expects (dir/Arquivos/Imagens)
// and returns dir: the pictures named in `own` are copies a test may damage,
// the others are links to the committed ones.
std::string copy_pictures(const std::vector<std::string>& own);

} // namespace harness
