#include "../ScreenView.h"

// Windows scales on the CPU: there is no server to hand the frame to.
ScreenView* open_screen_view(int, int) { return nullptr; }
std::uint32_t* view_row(ScreenView*, int) { return nullptr; }
void show_view(ScreenView*, const FrameFit&) {}
void show_view_again(ScreenView*, const FrameFit&) {}
bool show_desktop_pointer() { return false; }
void ask_fullscreen() {}
bool let_window_resize(int, int) { return false; }
bool window_resized(int&, int&) { return false; }
void toggle_fullscreen() {}
bool read_pointer(int&, int&) { return false; }
