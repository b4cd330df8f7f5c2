#pragma once

// A minimal headless seam for benchmarks: the game's calls that need a
// display, input or time are wrapped at link time (target_game_seams in
// cmake/Targets.cmake), the library runs as SYSTEM_NONE and `screen` is a
// memory bitmap. Unlike the test harness it records nothing, so a frame
// costs what the library makes it cost; the game's pauses are not slept.

#include <functional>

namespace seam {

// Called after every blit to `screen` (a present), except while `quiet`.
extern std::function<void()> on_present;
// Bare loops set this so that their own presents do not reach on_present.
extern bool quiet;

} // namespace seam
