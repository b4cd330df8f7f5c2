// The bare program for the window benchmarks: opens the window as the game
// does, loads the same twelve pictures, presents one root-menu frame and
// then runs screen 1's frame with the players at their start places for
// argv[1] seconds. Run it from the folder that holds Arquivos, with
// present_counter preloaded as for the game: the same counter counts both.

#include "Picture.h"

#include <allegro.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

long long realtime_ns() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

BITMAP* load(const char* path) {
    BITMAP* b = load_bitmap(path, nullptr);
    if (!b) {
        std::fprintf(stderr, "bench_bare_window: cannot load %s\n", path);
        std::exit(1);
    }
    return b;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 7.0;

    if (allegro_init() != 0) {
        std::fprintf(stderr, "bench_bare_window: no display\n");
        return 1;
    }
    int depth = desktop_color_depth();
    set_color_depth(depth ? depth : 32);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800, 600, 0, 0) != 0) {
        std::fprintf(stderr, "bench_bare_window: %s\n", allegro_error);
        return 1;
    }
    install_timer();
    install_keyboard();
    install_mouse();

    // The game's order: buffer, level pictures, players, menu pictures, cursor.
    BITMAP* buffer = create_bitmap(800, 600);
    BITMAP* mar = load(picture_path(Picture::mar));
    BITMAP* barreira = load(picture_path(Picture::Barreira1));
    BITMAP* tanque = load(picture_path(Picture::Tanque1));
    BITMAP* peixes[3];
    for (BITMAP*& p : peixes)
        p = load(picture_path(Picture::Aquatico1));
    BITMAP* jogador1 = load(picture_path(Picture::Objeto1b));
    BITMAP* jogador2 = load(picture_path(Picture::Objeto2b));
    BITMAP* raiz = load(picture_path(Picture::Menuraiz));
    BITMAP* creditos = load(picture_path(Picture::Menucreditos));
    BITMAP* sair = load(picture_path(Picture::Menusair));
    BITMAP* cursor = load(picture_path(Picture::Objeto1b));
    show_mouse(screen);

    draw_sprite(buffer, raiz, 0, 0);
    masked_stretch_blit(cursor, buffer, 348, 154, 354, 130, 153, 275, 111, 40);
    blit(buffer, screen, 0, 0, 0, 0, 800, 600);
    clear_bitmap(buffer);

    long long end = realtime_ns() + static_cast<long long>(seconds * 1e9);
    int y = -1200, rv = 0;
    for (long frames = 1;; ++frames) {
        draw_sprite(buffer, mar, 0, y);
        draw_sprite(buffer, barreira, 0, 0);
        masked_stretch_blit(jogador1, buffer, 11, 5, 130, 354, 250, 250, 65, 177);
        masked_stretch_blit(jogador2, buffer, 11, 5, 130, 354, 450, 250, 65, 177);
        blit(buffer, screen, 0, 0, 0, 0, 800, 600);
        clear_bitmap(buffer);
        // The sea's rhythm, as in the game.
        if (rv % 15 <= 6) ++y;
        if (y >= -615) y = -1200;
        if (++rv > 999) rv = 0;
        if (frames % 32 == 0 && realtime_ns() >= end) break;
    }

    for (BITMAP* b : {mar, barreira, tanque, peixes[0], peixes[1], peixes[2], jogador1, jogador2,
                      raiz, creditos, sair, cursor, buffer})
        destroy_bitmap(b);
    return 0;
}
END_OF_MAIN()
