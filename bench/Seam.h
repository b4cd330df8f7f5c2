#pragma once

// A minimal headless seam for benchmarks: the game's calls that need a
// display, input or time are wrapped at link time (see CMakeLists.txt), the
// library runs as SYSTEM_NONE and `screen` is a memory bitmap. Unlike the
// test harness it records nothing, so a frame costs what the library makes
// it cost.

namespace seam {

// Called after every blit to `screen` (a present), except while `quiet`.
extern void (*on_present)();
// Bare loops set this so that their own presents do not reach on_present.
extern bool quiet;
// Pauses the game asked for (they are not slept).
extern long rests;

} // namespace seam
