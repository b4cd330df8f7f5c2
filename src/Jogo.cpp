/*
 * Creates the back buffer and passes it, the menu and the players on to the level. Inicializar,
 * setjogadores and setmenu must all come before Iniciar, which hands over the stored pointers and
 * returns when the level ends.
 */
#include "Jogo.h"

#include "GerenciadorGrafico.h"
#include "Translation.h"

#include <allegro.h>

Jogo::Jogo() {}

// The buffer goes first; the level, destroyed next, only links to it.
Jogo::~Jogo() { destroy_bitmap(buffer); }

void Jogo::Inicializar() {
    buffer = create_bitmap(800, 600);
    if (!buffer) GerenciadorGrafico::fail(_("not enough memory for the 800 x 600 back buffer"));
    mapa.setbuffer(buffer);
    mapa.Inicializar();
}

void Jogo::Iniciar() {
    mapa.setjogadores(jogador1, jogador2);
    mapa.setmenu(menu);
    mapa.Entrar();
}

void Jogo::setjogadores(Jogador* first, Jogador* second) {
    jogador1 = first;
    jogador2 = second;
}

void Jogo::setmenu(Menu* value) { menu = value; }

BITMAP* Jogo::getbuffer() { return buffer; }
