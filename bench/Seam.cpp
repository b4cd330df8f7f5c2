/*
 * Replaces the library calls that need a display, input devices or time, so the game runs against
 * a bitmap in memory. The linker sends calls to a wrapped name to its __wrap_ function, while
 * __real_ reaches the library's own. A blit to the screen is the event that drives a benchmark
 * script.
 */
#include "Seam.h"

#include <allegro.h>

#include <cstdarg>
#include <cstdio>

namespace seam {
std::function<void()> on_present;
bool quiet = false;
} // namespace seam

extern "C" {
int __real__install_allegro_version_check(int, int*, int (*)(void (*)(void)), int);
void __real_blit(BITMAP*, BITMAP*, int, int, int, int, int, int);

int __wrap__install_allegro_version_check(int, int* errno_ptr, int (*atexit_ptr)(void (*)(void)),
                                          int version) {
    static bool up = false;
    // Later calls succeed without a second set-up; a failed one leaves the flag unset, so the next
    // call tries again.
    if (!up) {
        if (__real__install_allegro_version_check(SYSTEM_NONE, errno_ptr, atexit_ptr, version) != 0)
            return -1;
        up = true;
    }
    return 0;
}

int __wrap_set_gfx_mode(int, int w, int h, int, int) {
    if (screen) destroy_bitmap(screen);
    screen = create_bitmap(w, h);
    if (!screen) return -1;
    // create_bitmap leaves the pixels undefined.
    clear_bitmap(screen);
    return 0;
}

int __wrap_install_timer() { return 0; }
int __wrap_install_keyboard() { return 0; }
int __wrap_install_mouse() { return 3; }
void __wrap_show_mouse(BITMAP*) {}
void __wrap_clear_keybuf() {}
void __wrap_rest(unsigned int) {}

void __wrap_allegro_message(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::vfprintf(stderr, fmt, args);
    va_end(args);
    std::fputc('\n', stderr);
}

void __wrap_blit(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h) {
    __real_blit(src, dst, sx, sy, dx, dy, w, h);
    // Runs after the copy and before the game continues, so input set by the hook is there for the
    // next frame.
    if (dst == screen && !seam::quiet && seam::on_present) seam::on_present();
}
}
