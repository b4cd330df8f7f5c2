#pragma once

#include <cstdint>

// The frame pacer's clock: nanoseconds on the system's monotonic clock, and
// a wait until a time on it that a signal does not cut short.
namespace frame_clock {
using ns = std::int64_t;
constexpr ns kSecond = 1'000'000'000;

ns now();
void sleep_until(ns deadline);

// For a frame that waits for nothing (unpaced, or late): nothing where the
// system runs the game beside everything else; a turn given back where it
// does not (a web page, whose events and repaints come only then).
void no_wait();
} // namespace frame_clock
