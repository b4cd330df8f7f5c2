#pragma once

#include <cstddef>

// Runs body(arg) on a thread with a stack of `bytes` bytes and waits for it.
// Every screen passage nests one more call that only unwinds when the run
// ends, so a long session needs far more than the usual 8 MiB.
void run_on_big_stack(void (*body)(void*), void* arg, std::size_t bytes);

constexpr std::size_t kBigStackBytes = std::size_t{1} << 30;
