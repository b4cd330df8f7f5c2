/*
 * Gives outside code static accessors to private members, picked by the type of the object passed
 * in. `buffer`, for instance, has one overload each for Principal, Jogo, Mapa1, Menu, Personagem
 * and Cenario. Nothing is stored or checked here: a call reads the field at that moment, and a
 * returned reference lasts no longer than the object it came from. A field handed back by
 * reference can be written as well as read.
 */
#pragma once

// The tests' and benchmarks' window into the game's private state. The
// game's classes name this struct as a friend; nothing in the game uses it.

#include "GerenciadorGrafico.h"
#include "Principal.h"

struct Probe {
    static std::string box_text(const std::vector<std::string>& parts) {
        return GerenciadorGrafico::box_text(parts);
    }

    // Principal's players come back as references, while the overloads for Jogo and Mapa1 give
    // pointers, so a caller can compare `&jogador1(p)` with `jogador1(j)`.
    static Jogador& jogador1(Principal& p) { return p.jogador1; }
    static Jogador& jogador2(Principal& p) { return p.jogador2; }
    static Menu& menu(Principal& p) { return p.menu; }
    static Jogo& jogo(Principal& p) { return p.jogo; }
    static Mapa1& mapa(Principal& p) { return p.jogo.mapa; }
    static BITMAP* buffer(Principal& p) { return p.jogo.buffer; }

    static BITMAP* buffer(Jogo& j) { return j.buffer; }
    static Menu* menu(Jogo& j) { return j.menu; }
    static Jogador* jogador1(Jogo& j) { return j.jogador1; }
    static Jogador* jogador2(Jogo& j) { return j.jogador2; }

    static BITMAP* buffer(Mapa1& m) { return m.buffer; }
    static Menu* menu(Mapa1& m) { return m.menu; }
    static Jogador* jogador1(Mapa1& m) { return m.jogador1; }
    static Jogador* jogador2(Mapa1& m) { return m.jogador2; }
    static Cenario& mar(Mapa1& m) { return m.mar; }
    static Cenario& fundo(Mapa1& m) { return m.fundo; }
    static Tanque& tanque(Mapa1& m) { return m.tanque; }
    // `n` of 1 or 2 picks that fish and any other number picks the third. The conditional yields
    // the member itself, not a copy, so changes reach the map.
    static Peixe& peixe(Mapa1& m, int n) {
        return n == 1 ? m.peixe1 : n == 2 ? m.peixe2 : m.peixe3;
    }
    static bool& inicio(Mapa1& m) { return m.inicio; }

    static BITMAP* buffer(Menu& m) { return m.buffer; }
    static BITMAP* fundoraiz(Menu& m) { return m.fundoraiz; }
    static BITMAP* fundocreditos(Menu& m) { return m.fundocreditos; }
    static BITMAP* fundosair(Menu& m) { return m.fundosair; }
    static BITMAP* cursor(Menu& m) { return m.cursor; }
    static Jogo* jogo(Menu& m) { return m.jogo; }
    static bool& fim(Menu& m) { return m.fim; }

    // A reference to the pointer, so a caller can point the character at another bitmap, not just
    // draw on the present one.
    static BITMAP*& buffer(Personagem& c) { return c.buffer; }
    static BITMAP*& img(Personagem& c) { return c.img; }
    static short& x(Personagem& c) { return c.x; }
    static short& y(Personagem& c) { return c.y; }
    static short& l(Personagem& c) { return c.l; }
    static short& h(Personagem& c) { return c.h; }
    static short& sx(Personagem& c) { return c.sx; }
    static short& sy(Personagem& c) { return c.sy; }
    static short& orientacao(Personagem& c) { return c.orientacao; }
    static bool& bloqcima(Personagem& c) { return c.bloqcima; }
    static bool& bloqbaixo(Personagem& c) { return c.bloqbaixo; }
    static bool& bloqdireita(Personagem& c) { return c.bloqdireita; }
    static bool& bloqesquerda(Personagem& c) { return c.bloqesquerda; }
    static short num(Jogador& j) { return j.num; }

    static BITMAP*& buffer(Cenario& c) { return c.buffer; }
    static BITMAP*& img(Cenario& c) { return c.img; }
    static short& x(Cenario& c) { return c.x; }
    static short& y(Cenario& c) { return c.y; }
    static short& v(Cenario& c) { return c.v; }
    static short& RV(Cenario& c) { return c.RV; }
};
