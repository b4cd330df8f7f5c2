// Runs the real game headless and times it against bare loops that make
// only the library calls its frames need; also times a screen entry, and
// follows memory and stack over a long chain of passages.
//
//   bench_headless [--frames N] [--reps R]   frame costs and screen entries
//   bench_headless --memory P [--replays Y]  memory and stack over P passages
//   bench_headless --scale N ...             the frames of a window N times the size,
//                                            scaled copy and all, in game and bare
//   bench_headless --spin NS ...             adds NS of busy work to every game
//                                            frame: shows what the method sees
//
// Prints figures only; nothing here passes or fails.

#include "Bench.h"
#include "FrameBench.h"
#include "MemoryBench.h"
#include "Window.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    using namespace bench;
    FrameOptions frames;
    MemoryOptions memory;
    for (int i = 1; i < argc; ++i) {
        auto next = [&] {
            if (i + 1 >= argc) die(std::string(argv[i]) + " needs a value");
            return std::atol(argv[++i]);
        };
        if (!std::strcmp(argv[i], "--frames"))
            frames.frames = next();
        else if (!std::strcmp(argv[i], "--reps"))
            frames.reps = static_cast<int>(next());
        else if (!std::strcmp(argv[i], "--memory"))
            memory.passages = next();
        else if (!std::strcmp(argv[i], "--replays"))
            memory.replays = static_cast<int>(next());
        else if (!std::strcmp(argv[i], "--spin"))
            frames.spin_ns = next();
        else if (!std::strcmp(argv[i], "--scale"))
            frames.scale = static_cast<int>(next());
        else
            die(std::string("unknown option ") + argv[i]);
    }
    if (frames.frames < 2 || frames.reps < 1)
        die("--frames needs at least 2 and --reps at least 1");
    if (frames.scale < 1 || frames.scale > 4) die("--scale takes 1 to 4");
    set_window_options(false, frames.scale, false);
    const char* root = std::getenv("RUMO_BENCH_ROOT");
    if (chdir(root && *root ? root : RUMO_SOURCE_DIR) != 0)
        die("cannot enter the folder with Arquivos");

    runner::ScriptedRunner game;
    if (memory.passages > 0)
        memory_bench(game, memory);
    else
        frame_bench(game, frames);
    return 0;
}
