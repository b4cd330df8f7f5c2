#include "Window.h"

#include "DesktopWindow.h"
#include "EndHandlers.h"
#include "FocusKeys.h"
#include "FrameFit.h"
#include "FramePacer.h"
#include "Gamepads.h"
#include "GerenciadorGrafico.h"
#include "ScreenSegment.h"
#include "ScreenView.h"
#include "Translation.h"
#include "WideRows.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr int kWidth = 800, kHeight = 600;
const char* const kName = "Rumo à Praia";
const char* const kClass = "rumo-a-praia";

bool desktop = false;
bool fullscreen = false;
int scale = 1;
// The scaled frame, made at the first present. The rows of each block share
// the memory of its first, so a frame widens each of the game's rows once
// and the one blit to the screen repeats it: the fastest exact copy that
// bench/run.sh --scale found.
BITMAP* wide = nullptr;

// Fullscreen: the picture's place in the desktop-sized window. The server
// scales it when it can (`view`, whose frames' rows become the back
// buffer's in turn, so a present copies nothing); otherwise the CPU samples it into `fitted` with
// the same nearest pixels.
bool fitting = false;
FrameFit fit;
ScreenView* view = nullptr;
BITMAP* bound = nullptr;
BITMAP* fitted = nullptr;
std::vector<int> fitted_columns, fitted_rows;
// With --desktop the player may resize the window: the frame then follows
// it through the view, with the pointer read from the server.
bool resizable = false;
bool own_pointer = false;
int pointer_at_x = 0, pointer_at_y = 0;
// F11 and Alt+Enter, as held at the last frame's end.
bool toggle_held = false;
// An Enter pressed with Alt held, until it is released: never in key[].
std::atomic<bool> toggle_enter{false};
void (*earlier_key_callback)(int) = nullptr;

// On the library's X thread: nothing here may wait for the game.
void close_requested() { request_quiet_end(); }

std::atomic<bool> pointer_unmoved{false};
// On the library's input thread too.
void pointer_event(int flags) {
    if (flags & MOUSE_FLAG_MOVE) pointer_unmoved = false;
}

// Before the window opens: a --scale the desktop cannot hold becomes the
// largest that it can, said on stderr.
void fit_scale_to_desktop() {
    int w = 0, h = 0;
    if (scale == 1 || get_desktop_resolution(&w, &h) != 0) return;
    if (kWidth * scale <= w && kHeight * scale <= h) return;
    const int largest = std::max(1, std::min(w / kWidth, h / kHeight));
    const std::string text = format_text(
        _("a window of %d x %d (--scale %d) does not fit the desktop of %d x %d; the game opens "
          "with --scale %d, the largest that fits (--fullscreen fills the screen)"),
        kWidth * scale, kHeight * scale, scale, w, h, largest);
    std::fprintf(stderr, "rumo-a-praia: %s\n", text.c_str());
    scale = largest;
}

BITMAP* make_wide(int depth) {
    BITMAP* b = create_bitmap_ex(depth, kWidth * scale, kHeight * scale);
    if (!b) GerenciadorGrafico::fail(_("not enough memory for the scaled window"));
    for (int y = 0; y < b->h; ++y)
        b->line[y] = b->line[y - y % scale];
    return b;
}

// The window fills the desktop; the picture goes where it fits.
void start_fitting(int w, int h) {
    fitting = true;
    fit = fit_frame(kWidth, kHeight, w, h);
    ask_fullscreen();
    view = open_screen_view(kWidth, kHeight);
}

// The server reads the frame as 0x00RRGGBB words.
bool view_reads(BITMAP* buffer) {
    return bitmap_color_depth(buffer) == 32 && makecol32(0xff, 0, 0) == 0xff0000 &&
           makecol32(0, 0, 0xff) == 0xff;
}

// The back buffer's rows become the view's frame to draw.
void point_at_view(BITMAP* buffer) {
    for (int y = 0; y < kHeight; ++y)
        buffer->line[y] = reinterpret_cast<unsigned char*>(view_row(view, y));
}

void bind_to_view(BITMAP* buffer) {
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(view_row(view, y), buffer->line[y], kWidth * 4);
    point_at_view(buffer);
    bound = buffer;
}

void present_on_cpu(BITMAP* buffer) {
    const int bytes = (bitmap_color_depth(buffer) + 7) / 8;
    if (!fitted) {
        fitted = create_bitmap_ex(bitmap_color_depth(buffer), fit.w, fit.h);
        if (!fitted) GerenciadorGrafico::fail(_("not enough memory for the scaled window"));
        const int step_x = fixed_step(kWidth, fit.w), step_y = fixed_step(kHeight, fit.h);
        for (int i = 0; i < fit.w; ++i)
            fitted_columns.push_back(std::min(kWidth - 1, sampled_pixel(i, step_x)));
        for (int i = 0; i < fit.h; ++i)
            fitted_rows.push_back(std::min(kHeight - 1, sampled_pixel(i, step_y)));
    }
    for (int y = 0; y < fit.h; ++y) {
        // Rows that show the same row of the frame are copied, not sampled again.
        if (y > 0 && fitted_rows[y] == fitted_rows[y - 1])
            std::memcpy(fitted->line[y], fitted->line[y - 1], static_cast<size_t>(fit.w) * bytes);
        else
            sample_row(buffer->line[fitted_rows[y]], fitted->line[y], fitted_columns.data(), fit.w,
                       bytes);
    }
    blit(fitted, screen, 0, 0, fit.x, fit.y, fit.w, fit.h);
}
} // namespace

void set_window_options(bool on_desktop, int window_scale, bool fill_screen) {
    desktop = on_desktop;
    scale = window_scale;
    fullscreen = fill_screen;
}

void name_window() {
    if (desktop) name_desktop_window(kClass);
}

int open_window() {
    int w = kWidth, h = kHeight;
    if (fullscreen) {
        if (get_desktop_resolution(&w, &h) != 0 || w < kWidth || h < kHeight)
            w = kWidth, h = kHeight;
    } else {
        fit_scale_to_desktop();
        w = kWidth * scale;
        h = kHeight * scale;
    }
    hold_quiet_ends();
    const int status = set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, 0);
    if (status == 0) remove_screen_segment_with_the_game();
    release_quiet_ends();
    if (status != 0) return status;
    if (fullscreen) start_fitting(w, h);
    if (!desktop) return status;
    int most_w = 0, most_h = 0;
    if (scale == 1 && get_desktop_resolution(&most_w, &most_h) == 0)
        resizable = let_window_resize(std::max(most_w, w), std::max(most_h, h));
    set_window_title(kName);
    set_close_button_callback(close_requested);
    dress_desktop_window(kName);
    return status;
}

namespace {
void present_frame(BITMAP* buffer) {
    if (fitting) {
        if (view && buffer != bound && view_reads(buffer)) bind_to_view(buffer);
        if (view && buffer == bound) {
            // The frame to draw next holds an older picture: every present
            // is followed by a clear.
            show_view(view, fit);
            point_at_view(buffer);
        } else
            present_on_cpu(buffer);
        return;
    }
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

namespace {
// A new size of the window: the frame, scaled by the server, follows it.
void follow_window() {
    int w = 0, h = 0;
    if (!window_resized(w, h)) return;
    if (!view) view = open_screen_view(kWidth, kHeight);
    // The library's screen is no larger than it was: only the server scales.
    if (!view) return;
    if (!fitting) {
        show_mouse(nullptr);
        show_desktop_pointer();
        // The library repaints its own screen over the window when exposed:
        // black, not a frame from before.
        clear_bitmap(screen);
    }
    fitting = own_pointer = true;
    fit = fit_frame(kWidth, kHeight, w, h);
}

// On the library's X thread, right after it has set key[]: an Enter with
// Alt held is taken back at once, as a menu may read key[] at any moment
// of the frame.
void toggle_key_event(int scancode) {
    if ((scancode & 0x7f) == KEY_ENTER) {
        const bool pressed = (scancode & 0x80) == 0;
        if (pressed && (key[KEY_ALT] || key[KEY_ALTGR])) {
            key[KEY_ENTER] = 0;
            toggle_enter = true;
            return;
        }
        if (!pressed) toggle_enter = false;
    }
    if (earlier_key_callback) earlier_key_callback(scancode);
}

// F11, or Enter with Alt held, turns fullscreen on or off; that Enter is
// not the menus' or play's.
void read_toggle() {
    const bool alt = key[KEY_ALT] || key[KEY_ALTGR];
    const bool held = key[KEY_F11] || toggle_enter || (alt && key[KEY_ENTER]);
    if (alt) key[KEY_ENTER] = 0;
    // A release lost with the focus must not hold the toggle for ever.
    if (!alt) toggle_enter = false;
    if (held && !toggle_held) toggle_fullscreen();
    toggle_held = held;
}
} // namespace

void end_frame(BITMAP* buffer) {
    present_frame(buffer);
    pace_frame();
    if (desktop) {
        // In the background the game waits here, from any loop; the last
        // frame is shown again, as an exposed window would be black.
        while (in_background()) {
            rest(20);
            if (fitting && view && buffer == bound) show_view_again(view, fit);
        }
        let_go_of_released_keys();
    }
    read_pads_at_frame_end();
    // Last, right before the next frame reads key[].
    if (resizable) {
        read_toggle();
        follow_window();
        if (own_pointer) read_pointer(pointer_at_x, pointer_at_y);
    }
}

void follow_window_focus() {
    if (desktop) watch_focus_and_keys();
    if (resizable) {
        earlier_key_callback = keyboard_lowlevel_callback;
        keyboard_lowlevel_callback = toggle_key_event;
    }
}

void show_pointer() {
    if (!fitting || !show_desktop_pointer()) show_mouse(screen);
}

void wait_for_the_pointer() { pointer_unmoved = true; }

void watch_pointer() {
    if (pointer_unmoved) mouse_callback = pointer_event;
}

// Until the pointer first moves (with --gamepads), outside the window.
int pointer_x() {
    if (pointer_unmoved) return -1;
    if (!fitting) return mouse_x / scale;
    return frame_pixel(own_pointer ? pointer_at_x : mouse_x, fit.x, fit.w, kWidth);
}
int pointer_y() {
    if (pointer_unmoved) return -1;
    if (!fitting) return mouse_y / scale;
    return frame_pixel(own_pointer ? pointer_at_y : mouse_y, fit.y, fit.h, kHeight);
}
