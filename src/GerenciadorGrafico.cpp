#include "GerenciadorGrafico.h"

#include "EndHandlers.h"
#include "Gamepads.h"
#include "KeyPlaces.h"
#include "Picture.h"
#include "Translation.h"
#include "Window.h"
#include "WordWrap.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>

namespace {
// From here on a failure can show its box, the window open or not.
bool library_started = false;

constexpr std::size_t kBoxColumns = 80;

// Start-up failed for want of a window: the display that was tried, and what
// a player can do. The library names nothing useful here.
void report_no_display() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        std::fprintf(stderr, "rumo-a-praia: %s\n",
                     _("cannot open the game's window: DISPLAY is not set, so there is no X "
                       "display to open it on. Start the game from a graphical desktop session, "
                       "or set DISPLAY to the X display to use (DISPLAY=:0, for one)."));
    else
        std::fprintf(stderr, "rumo-a-praia: %s\n",
                     format_text(_("cannot open the game's window on the X display \"%s\" (the "
                                   "value of DISPLAY). Check that this X server is running and "
                                   "lets this user in, or set DISPLAY to another display."),
                                 display)
                         .c_str());
}

} // namespace

void GerenciadorGrafico::init() {
    name_window();
    if (allegro_init() != 0) {
        // Nothing of the library is usable here, allegro_message included.
        report_no_display();
        std::exit(EXIT_FAILURE);
    }
    library_started = true;
    install_end_handlers();
    int depth = desktop_color_depth();
    if (depth == 0) depth = 32;
    set_color_depth(depth);
    if (open_window() != 0) {
        allegro_message("%s", allegro_error);
        hold_if_ending();
        std::exit(-1);
    }
    install_timer();
    pin_key_places();
    install_keyboard();
    install_mouse();
    watch_pointer();
    start_gamepads();
    follow_window_focus();
    keep_only_messages_locale();
    // Before anything is drawn, and with no library call of its own.
    check_pictures();
}

void GerenciadorGrafico::deinit() { clear_keybuf(); }

std::string GerenciadorGrafico::box_text(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0 && i + 1 == parts.size() && parts.size() >= 3) out += '\n';
        wrap_words(parts[i], kBoxColumns, out);
    }
    return out;
}

void GerenciadorGrafico::fail(const std::vector<std::string>& parts, int status) {
    std::string line;
    for (const std::string& part : parts)
        line += (line.empty() ? "" : " ") + part;
    std::fprintf(stderr, "rumo-a-praia: %s\n", line.c_str());
    // The box's own last line ends the text, as a one-line message did before.
    if (library_started) {
        allegro_message("%s", box_text(parts).c_str());
        // A box taken down by an end signal leaves the end to that signal.
        hold_if_ending();
    }
    std::exit(status);
}

void GerenciadorGrafico::fail(const char* text, int status) {
    fail(std::vector<std::string>{text}, status);
}
