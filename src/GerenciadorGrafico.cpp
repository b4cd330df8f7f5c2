#include "GerenciadorGrafico.h"

#include "EndHandlers.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>

namespace {
bool window_open = false;
}

void GerenciadorGrafico::init() {
    if (allegro_init() != 0) {
        // Nothing of the library is usable here, allegro_message included.
        std::fprintf(stderr,
                     "rumo-a-praia: cannot start the Allegro library (is there a display?)\n");
        std::exit(EXIT_FAILURE);
    }
    install_end_handlers();
    int depth = desktop_color_depth();
    if (depth == 0) depth = 32;
    set_color_depth(depth);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800, 600, 0, 0) != 0) {
        allegro_message("%s", allegro_error);
        std::exit(-1);
    }
    window_open = true;
    install_timer();
    install_keyboard();
    install_mouse();
}

void GerenciadorGrafico::deinit() { clear_keybuf(); }

void GerenciadorGrafico::fail(const char* text) {
    std::fprintf(stderr, "rumo-a-praia: %s\n", text);
    if (window_open) allegro_message("%s\n", text);
    std::exit(EXIT_FAILURE);
}
