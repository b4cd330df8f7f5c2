#pragma once

// Memory and stack over a long chain of passages between screens, then a
// series of (yes, play) through the exit dialog.

#include "Runner.h"

namespace bench {

struct MemoryOptions {
    long passages = 0;
    int replays = 50;
};

// Runs the game along the route, then prints the figures.
void memory_bench(runner::ScriptedRunner& game, const MemoryOptions& opt);

} // namespace bench
