#pragma once

// Runs the real game headless and feeds it input; what the tests and the
// benchmarks share. A seam (the tests' recording one, or the benchmarks'
// own) wraps the library's hardware calls at link time and calls
// presented() at every blit to `screen`.

#include <allegro.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class Principal;
class Jogador;
class Menu;
class Jogo;
class Mapa1;

namespace runner {

enum class Screen { None, Root, Credits, Dialog, Level1, Level2, Level3 };
const char* screen_name(Screen s);

// Thrown from a hook to end a run early; run() catches it.
struct Stop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Holds exactly these keys (all others up), for the game's next key tests.
void hold_keys(const std::vector<int>& keys);

// A player's place on screen.
struct Spot {
    short x, y;
    bool operator==(const Spot& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Spot& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& os, const Spot& s);
Spot spot(Jogador& j);

// An exit line of the level, with the places where both players stand one
// step short of it and the keys (player 1's, player 2's) that take them over.
struct ExitLine {
    Screen from, to;
    Spot p1, p2;
    int key1, key2;
    std::vector<int> keys() const { return {key1, key2}; }
};
// The level's four exit lines.
const std::vector<ExitLine>& exit_lines();
const ExitLine& exit_line(Screen from, Screen to);

class Runner {
  public:
    Runner();
    virtual ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Builds the game on a stack of its own and runs it until a root menu
    // is left, then destroys it. Returns false when stop() ended it (the
    // reason is in stopped_by).
    bool run();

    // While the game runs.
    Principal& app();
    Jogador& p1();
    Jogador& p2();
    Menu& menu();
    Jogo& jogo();
    Mapa1& mapa();
    bool started() const { return started_; }
    long frame() const { return frames_; }
    // Bytes of the game's stack in use below the caller.
    std::size_t stack_depth() const;

    // Input for the next tests the game makes.
    void hold(std::initializer_list<int> keys);
    void hold(const std::vector<int>& keys);
    void pointer(int x, int y, int buttons = 0);
    [[noreturn]] void stop(const std::string& why);

    std::string stopped_by;
    std::size_t deepest_stack = 0; // bytes of stack used at the deepest present

    // Called by the seam at every present, after the frame reached the screen.
    void presented();

    // What the run shows now, for a message; empty when the runner cannot tell.
    virtual std::string where() const { return ""; }

  protected:
    // The rest of a present: a derived runner's records, steps and hooks.
    virtual void at_present() {}

  private:
    static void body(void* self);

    unsigned char* storage_;
    bool started_ = false;
    long frames_ = 0;
    char* stack_top_ = nullptr;
};

// Puts both players at these places; sizes, frames and poses stay.
void place_players(Runner& game, Spot p1, Spot p2);

// A step of a scripted run: hold these inputs until the condition holds,
// then check and go on with the next step. R is the runner the conditions
// are asked of.
template <class R> struct BasicStep {
    BasicStep(std::string what_, std::vector<int> keys_, std::function<bool(R&)> until_,
              std::function<void(R&)> check_ = {})
        : what(std::move(what_)), keys(std::move(keys_)), until(std::move(until_)),
          check(std::move(check_)) {}
    // The mouse for this step; without it the pointer stays where it is, buttons up.
    BasicStep&& mouse(int x, int y, int buttons = 0) && {
        mx = x;
        my = y;
        mb = buttons;
        return std::move(*this);
    }
    BasicStep&& within(long frames) && {
        max_frames = frames;
        return std::move(*this);
    }
    // Keys and mouse stay as the steps before left them: the condition sets them.
    BasicStep&& input_kept() && {
        keep_input = true;
        return std::move(*this);
    }

    std::string what;
    std::vector<int> keys;
    std::function<bool(R&)> until;
    std::function<void(R&)> check;
    int mx = -1, my = -1, mb = 0;
    long max_frames = 5000;
    bool keep_input = false;
};

// The steps of a run, played one present at a time: a step's condition is
// first asked at the present after the step before it finished.
template <class R> class Script {
  public:
    Script() = default;
    explicit Script(std::vector<BasicStep<R>> steps) : steps_(std::move(steps)) {}

    std::size_t size() const { return steps_.size(); }
    // Steps finished so far.
    std::size_t done() const { return step_; }
    // The first step's input, before the first frame.
    void start(R& game) {
        if (!steps_.empty()) apply(game, steps_[0]);
    }

    // At every present.
    void advance(R& game) {
        while (step_ < steps_.size()) {
            BasicStep<R>& s = steps_[step_];
            if (!s.until || !s.until(game)) {
                if (game.frame() - step_start_ > s.max_frames)
                    game.stop("step '" + s.what + "' did not finish in " +
                              std::to_string(s.max_frames) + " frames" + game.where());
                return;
            }
            if (s.check) s.check(game);
            ++step_;
            step_start_ = game.frame();
            // The next step's condition is first asked after a frame with its input.
            if (step_ < steps_.size()) {
                apply(game, steps_[step_]);
                return;
            }
        }
        game.stop("the script ended while the game still runs" + game.where());
    }

  private:
    static void apply(R& game, const BasicStep<R>& s) {
        if (s.keep_input) return;
        game.hold(s.keys);
        if (s.mx >= 0)
            game.pointer(s.mx, s.my, s.mb);
        else
            mouse_b = s.mb;
    }

    std::vector<BasicStep<R>> steps_;
    std::size_t step_ = 0;
    long step_start_ = 0;
};

// A runner that plays a script over itself, for runs that record nothing.
class ScriptedRunner : public Runner {
  public:
    void script(std::vector<BasicStep<Runner>> steps) {
        script_ = Script<Runner>(std::move(steps));
    }
    // Whether the game ended in the script's last step.
    bool ended_in_last_step() const {
        return script_.size() && script_.done() + 1 == script_.size();
    }

    // Runs the game through the script.
    bool play() {
        script_.start(*this);
        return run();
    }

  protected:
    void at_present() override { script_.advance(*this); }

  private:
    Script<Runner> script_;
};

// Steps that end after n frames.
std::function<bool(Runner&)> frames(long n);

} // namespace runner
