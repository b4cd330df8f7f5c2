// Resident memory of this process, shared by the headless benchmark and the
// preloaded present counter.
#pragma once

#include <unistd.h>

#include <cstdio>

// KiB, or -1 when /proc cannot be read.
inline long rss_kb() {
    long total = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    bool read = std::fscanf(f, "%ld %ld", &total, &resident) == 2;
    std::fclose(f);
    if (!read) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
