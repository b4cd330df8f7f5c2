/*
 * Constructing a Principal sets up graphics, game, players and menu, then runs the menu until it
 * returns; destroying it shuts the graphics down.
 */
#include "Principal.h"

#include "Picture.h"

#include <allegro.h>

Principal::Principal() : grafico(), menu(), jogo(), jogador1(), jogador2(2) { Executar(); }

Principal::~Principal() { grafico.deinit(); }

void Principal::Executar() {
    Inicializar();
    menu.Iniciar();
}

namespace {
// The sheet holds four frames; the widest reaches x 702 and the tallest y 358.
BITMAP* player_sheet(const char* path) { return load_picture(path); }

void place_player(Jogador& player, const char* path, BITMAP* buffer) {
    player.setimg(player_sheet(path));
    player.setbuffer(buffer);
    set_start_values(player);
}
} // namespace

void Principal::Inicializar() {
    // Graphics come up before any picture is loaded here, and jogo is set up before its buffer is
    // shared out.
    grafico.init();
    jogo.Inicializar();
    place_player(jogador1, "Arquivos//Imagens//Objeto1b.bmp", jogo.getbuffer());
    place_player(jogador2, "Arquivos//Imagens//Objeto2b.bmp", jogo.getbuffer());
    menu.setbuffer(jogo.getbuffer());
    menu.setfundoraiz(load_picture("Arquivos//Imagens//Menuraiz.bmp"));
    menu.setfundocreditos(load_picture("Arquivos//Imagens//Menucreditos.bmp"));
    menu.setfundosair(load_picture("Arquivos//Imagens//Menusair.bmp"));
    // Loaded a second time, so the cursor's bitmap is separate from the first player's.
    menu.setcursor(player_sheet("Arquivos//Imagens//Objeto1b.bmp"));
    // The addresses exchanged here stay valid because Principal owns these objects and cannot be
    // copied.
    menu.setjogo(&jogo);
    jogo.setjogadores(&jogador1, &jogador2);
    jogo.setmenu(&menu);
}
