#include "Jogador.h"

#include <allegro.h>

Jogador::Jogador() : num(1) {}

Jogador::Jogador(short numero) : num(numero) {}

// The sheets stay with the process; the base destructor must not release them.
Jogador::~Jogador() { img = nullptr; }

short Jogador::getnum() { return num; }

void Jogador::Movimento() {
    int cima, baixo, direita, esquerda;
    if (num == 1) {
        cima = KEY_UP;
        baixo = KEY_DOWN;
        direita = KEY_RIGHT;
        esquerda = KEY_LEFT;
    } else if (num == 2) {
        cima = KEY_W;
        baixo = KEY_S;
        direita = KEY_D;
        esquerda = KEY_A;
    } else {
        return;
    }

    // A held key whose way is blocked falls through to the next direction.
    if (key[cima] && !bloqcima) {
        passo(true, 173, 5);
        y = static_cast<short>(y - vy);
    } else if (key[baixo] && !bloqbaixo) {
        passo(true, 11, 5);
        y = static_cast<short>(y + vy);
    } else if (key[direita] && !bloqdireita) {
        passo(false, 348, 154);
        x = static_cast<short>(x + vx);
    } else if (key[esquerda] && !bloqesquerda) {
        passo(false, 349, 3);
        x = static_cast<short>(x - vx);
    }
}

// Turns the sprite around its centre across the new direction of travel and
// selects the frame; the caller then makes the move itself.
void Jogador::passo(bool vertical, short novo_sx, short novo_sy) {
    if (vertical) {
        if (orientacao == 2) x = static_cast<short>(x + (l / 2 - h / 2));
        l = 65;
        h = 177;
        orientacao = 1;
    } else {
        if (orientacao == 1) y = static_cast<short>(y + (h / 2 - l / 2));
        l = 177;
        h = 65;
        orientacao = 2;
    }
    sx = novo_sx;
    sy = novo_sy;
}

void Jogador::testecolisao(Jogador* outro, int esquerda, int direita, int topo, int fundo) {
    const int ox = outro->getx(), oy = outro->gety();
    const int ol = outro->getl(), oh = outro->geth();
    const int px = x, py = y, pl = l, ph = h;

    if (px <= ox && ox <= px + pl && oy <= py + ph && py <= oy + oh)
        bloqdireita = true;
    else if (ox <= px && px <= ox + ol && oy <= py + ph && py <= oy + oh)
        bloqesquerda = true;

    // Only a clear gap unblocks: flags stay set while the two keep touching.
    if (oy <= py && py <= oy + oh && ox <= px + pl && px <= ox + ol) {
        bloqcima = true;
    } else if (py <= oy && oy <= py + ph && ox <= px + pl && px <= ox + ol) {
        bloqbaixo = true;
    } else {
        bloqcima = bloqbaixo = bloqdireita = bloqesquerda = false;
    }

    if (py < topo) bloqcima = true;
    if (py + ph > fundo) bloqbaixo = true;
    if (px + pl > direita) bloqdireita = true;
    if (px < esquerda) bloqesquerda = true;
}
