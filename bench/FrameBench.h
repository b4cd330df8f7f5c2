#pragma once

// Frame costs: the real game's frames on every screen against bare frames
// of the same screen, then a screen entry against the library's decoding.

#include "Runner.h"

namespace bench {

struct FrameOptions {
    long frames = 300; // game frames a batch
    int reps = 9;      // batches a screen
    long warm = 100;   // frames left out on entering a screen
    long long spin_ns = 0;
    int scale = 1; // the window's, --scale
};

// Runs the game through every screen, then prints the figures.
void frame_bench(runner::ScriptedRunner& game, const FrameOptions& opt);

} // namespace bench
