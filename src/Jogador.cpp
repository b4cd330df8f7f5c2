#include "Jogador.h"

#include "Controls.h"

#include <allegro.h>

Jogador::Jogador() : num(1) {}

Jogador::Jogador(short number) : num(number) {}

// The sheets stay with the process; the base destructor must not release them.
Jogador::~Jogador() { img = nullptr; }

short Jogador::getnum() { return num; }

void set_start_values(Jogador& player) {
    player.seth(177);
    player.setl(65);
    player.setx(player.getnum() == 1 ? 250 : 450);
    player.sety(250);
    player.setvx(1);
    player.setvy(1);
    player.setsx(11);
    player.setsy(5);
}

void Jogador::Movimento() {
    if (num != 1 && num != 2) return;
    const auto [up, down, right, left] = kControls.players[num - 1];

    // A held key whose way is blocked falls through to the next direction.
    if (key[up] && !bloqcima) {
        step(true, 173, 5);
        y = static_cast<short>(y - vy);
    } else if (key[down] && !bloqbaixo) {
        step(true, 11, 5);
        y = static_cast<short>(y + vy);
    } else if (key[right] && !bloqdireita) {
        step(false, 348, 154);
        x = static_cast<short>(x + vx);
    } else if (key[left] && !bloqesquerda) {
        step(false, 349, 3);
        x = static_cast<short>(x - vx);
    }
}

// Turns the sprite around its centre across the new direction of travel and
// selects the frame; the caller then makes the move itself.
void Jogador::step(bool vertical, short frame_sx, short frame_sy) {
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
    sx = frame_sx;
    sy = frame_sy;
}

void Jogador::testecolisao(Jogador* other, int left, int right, int top, int bottom) {
    const int ox = other->getx(), oy = other->gety();
    const int ol = other->getl(), oh = other->geth();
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

    if (py < top) bloqcima = true;
    if (py + ph > bottom) bloqbaixo = true;
    if (px + pl > right) bloqdireita = true;
    if (px < left) bloqesquerda = true;
}
