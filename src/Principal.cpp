/*
 * Wires the long-lived objects together, then gives control to the menu. Graphics start first,
 * then the game, whose back buffer the players and the menu share.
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
BITMAP* player_sheet(Picture sheet) { return load_picture(sheet); }

void place_player(Jogador& player, Picture sheet, BITMAP* buffer) {
    player.setimg(player_sheet(sheet));
    player.setbuffer(buffer);
    set_start_values(player);
}
} // namespace

void Principal::Inicializar() {
    grafico.init();
    jogo.Inicializar();
    place_player(jogador1, Picture::Objeto1b, jogo.getbuffer());
    place_player(jogador2, Picture::Objeto2b, jogo.getbuffer());
    menu.setbuffer(jogo.getbuffer());
    menu.setfundoraiz(load_picture(Picture::Menuraiz));
    menu.setfundocreditos(load_picture(Picture::Menucreditos));
    menu.setfundosair(load_picture(Picture::Menusair));
    // A second copy of player 1's sheet: each load makes a new bitmap, and a character owns its
    // own.
    menu.setcursor(player_sheet(Picture::Objeto1b));
    // Menu and game point at each other, and both are members here, so this object must not move.
    menu.setjogo(&jogo);
    jogo.setjogadores(&jogador1, &jogador2);
    jogo.setmenu(&menu);
}
