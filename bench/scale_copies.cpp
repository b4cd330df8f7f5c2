// The ways to copy an 800 x 600 frame to a window N times its size, timed
// against each other in a real window: the library's stretch_blit, and the
// game's row widening written line by line into the screen, into a whole
// scaled bitmap, or into one row a block (the rows of a block sharing it)
// before one blit. Each is checked exact over the whole window.
//
//   bench_scale_copies [FRAMES]     (default 300 a way and scale)

#include "WideRows.h"

#include <allegro.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

long long now_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

int bytes(BITMAP* b) { return (bitmap_color_depth(b) + 7) / 8; }

void by_lines(BITMAP* frame, int n) {
    acquire_bitmap(screen);
    for (int y = 0; y < 600; ++y)
        for (int k = 0; k < n; ++k)
            widen_row(frame->line[y], reinterpret_cast<void*>(bmp_write_line(screen, y * n + k)),
                      800, bytes(frame), n);
    bmp_unwrite_line(screen);
    release_bitmap(screen);
}

void through(BITMAP* frame, BITMAP* wide, int n, bool shared) {
    for (int y = 0; y < 600; ++y) {
        widen_row(frame->line[y], wide->line[y * n], 800, bytes(frame), n);
        if (!shared)
            for (int k = 1; k < n; ++k)
                std::copy(wide->line[y * n], wide->line[y * n] + wide->w * bytes(frame),
                          wide->line[y * n + k]);
    }
    blit(wide, screen, 0, 0, 0, 0, wide->w, wide->h);
}

long wrong_pixels(BITMAP* frame, int n) {
    long wrong = 0;
    for (int y = 0; y < 600 * n; ++y)
        for (int x = 0; x < 800 * n; ++x)
            wrong += getpixel(screen, x, y) != getpixel(frame, x / n, y / n);
    return wrong;
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    if (allegro_init() != 0) return 1;
    const int depth = desktop_color_depth();
    set_color_depth(depth ? depth : 32);
    std::printf("  %-5s %-44s %10s %10s %12s\n", "scale", "copy", "median ms", "p90 ms",
                "wrong pixels");
    for (int n = 2; n <= 3; ++n) {
        if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800 * n, 600 * n, 0, 0) != 0) {
            std::fprintf(stderr, "bench_scale_copies: %s\n", allegro_error);
            return 1;
        }
        BITMAP* frame = create_bitmap(800, 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                putpixel(frame, x, y, makecol(x & 255, y & 255, (x * 7 + y * 3) & 255));
        BITMAP* whole = create_bitmap(800 * n, 600 * n);
        BITMAP* shared = create_bitmap(800 * n, 600 * n);
        for (int y = 0; y < shared->h; ++y)
            shared->line[y] = shared->line[y - y % n];
        struct Way {
            const char* name;
            void (*copy)(BITMAP*, BITMAP*, BITMAP*, int);
        };
        const Way ways[] = {
            {"stretch_blit to the screen",
             [](BITMAP* f, BITMAP*, BITMAP*, int k) {
                 stretch_blit(f, screen, 0, 0, 800, 600, 0, 0, 800 * k, 600 * k);
             }},
            {"widened line by line into the screen",
             [](BITMAP* f, BITMAP*, BITMAP*, int k) { by_lines(f, k); }},
            {"widened into a whole bitmap, one blit",
             [](BITMAP* f, BITMAP* w, BITMAP*, int k) { through(f, w, k, false); }},
            {"widened once a block, rows shared, one blit",
             [](BITMAP* f, BITMAP*, BITMAP* s, int k) { through(f, s, k, true); }},
        };
        // The ways take turns in short runs, each run in a new place in the
        // order, so that all meet the machine's load alike while each runs
        // as a game does, on its own memory frame after frame; the first
        // frame of a run warms up.
        const int count = static_cast<int>(sizeof ways / sizeof ways[0]);
        const int run = 31;
        std::vector<std::vector<double>> ms(count);
        for (int r = 0; r < (frames + run - 2) / (run - 1); ++r)
            for (int j = 0; j < count; ++j) {
                const int w = (r + j) % count;
                for (int i = 0; i < run; ++i) {
                    const long long t = now_ns();
                    ways[w].copy(frame, whole, shared, n);
                    if (i > 0) ms[w].push_back(static_cast<double>(now_ns() - t) / 1e6);
                }
            }
        for (int w = 0; w < count; ++w) {
            ways[w].copy(frame, whole, shared, n);
            std::vector<double>& t = ms[w];
            std::sort(t.begin(), t.end());
            std::printf("  x%-4d %-44s %10.3f %10.3f %12ld\n", n, ways[w].name, t[t.size() / 2],
                        t[t.size() * 9 / 10], wrong_pixels(frame, n));
        }
        destroy_bitmap(frame);
        destroy_bitmap(whole);
        destroy_bitmap(shared); // frees its pixels, whatever its rows point at
    }
    return 0;
}
END_OF_MAIN()
