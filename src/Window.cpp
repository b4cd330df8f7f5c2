#include "Window.h"

#include "DesktopWindow.h"
#include "EndHandlers.h"
#include "FramePacer.h"
#include "GerenciadorGrafico.h"
#include "ScreenSegment.h"
#include "Translation.h"
#include "WideRows.h"

#include <algorithm>

namespace {
constexpr int kWidth = 800, kHeight = 600;
const char* const kName = "Rumo à Praia";
const char* const kClass = "rumo-a-praia";

bool desktop = false;
int scale = 1;
// The scaled frame, made at the first present. The rows of each block share
// the memory of its first, so a frame widens each of the game's rows once
// and the one blit to the screen repeats it: the fastest exact copy that
// bench/run.sh --scale found.
BITMAP* wide = nullptr;

// On the library's X thread: nothing here may wait for the game.
void close_requested() { request_quiet_end(); }

// Before the window opens, so that nothing has been drawn.
void refuse_unless_it_fits() {
    int w = 0, h = 0;
    if (scale == 1 || get_desktop_resolution(&w, &h) != 0) return;
    if (kWidth * scale <= w && kHeight * scale <= h) return;
    const int largest = std::max(1, std::min(w / kWidth, h / kHeight));
    const std::string text =
        format_text(_("a window of %d x %d (--scale %d) does not fit the desktop of %d x %d; "
                      "the largest that fits is --scale %d"),
                    kWidth * scale, kHeight * scale, scale, w, h, largest);
    GerenciadorGrafico::fail({text}, 2);
}

BITMAP* make_wide(int depth) {
    BITMAP* b = create_bitmap_ex(depth, kWidth * scale, kHeight * scale);
    if (!b) GerenciadorGrafico::fail(_("not enough memory for the scaled window"));
    for (int y = 0; y < b->h; ++y)
        b->line[y] = b->line[y - y % scale];
    return b;
}

void present_frame(BITMAP* buffer) {
    if (scale == 1) {
        blit(buffer, screen, 0, 0, 0, 0, kWidth, kHeight);
        return;
    }
    if (!wide) wide = make_wide(bitmap_color_depth(buffer));
    const int bytes = (bitmap_color_depth(buffer) + 7) / 8;
    for (int y = 0; y < kHeight; ++y)
        widen_row(buffer->line[y], wide->line[y * scale], kWidth, bytes, scale);
    blit(wide, screen, 0, 0, 0, 0, wide->w, wide->h);
}
} // namespace

void set_window_options(bool on_desktop, int window_scale) {
    desktop = on_desktop;
    scale = window_scale;
}

void name_window() {
    if (desktop) name_desktop_window(kClass);
}

int open_window() {
    refuse_unless_it_fits();
    hold_quiet_ends();
    const int status = set_gfx_mode(GFX_AUTODETECT_WINDOWED, kWidth * scale, kHeight * scale, 0, 0);
    if (status == 0) remove_screen_segment_with_the_game();
    release_quiet_ends();
    if (status != 0 || !desktop) return status;
    set_window_title(kName);
    set_close_button_callback(close_requested);
    dress_desktop_window(kName);
    return status;
}

void end_frame(BITMAP* buffer, PadUse use) {
    present_frame(buffer);
    pace_frame();
    merge_gamepads(use);
}

int pointer_x() { return mouse_x / scale; }
int pointer_y() { return mouse_y / scale; }
