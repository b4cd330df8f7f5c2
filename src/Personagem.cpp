/*
 * Keeps the state a character is drawn from and copies one frame of its sheet to the buffer; the
 * accessors store and return values unchecked, so sheet, buffer and size must be set before
 * Desenha.
 */
#include "Personagem.h"

#include <allegro.h>

Personagem::Personagem()
    : img(nullptr), buffer(nullptr), x(0), y(0), h(0), l(0), vx(0), vy(0), sx(0), sy(0),
      orientacao(1), bloqcima(false), bloqbaixo(false), bloqdireita(false), bloqesquerda(false) {}

Personagem::~Personagem() {
    buffer = nullptr;
    // The buffer is only borrowed, so it is left alone; destroy_bitmap accepts the null of a
    // character that never got a sheet.
    destroy_bitmap(img);
}

void Personagem::Desenha() {
    // Sheets hold every frame at twice its size on screen.
    int width = l, height = h;
    // With l 15 and h 20, the 30 x 40 area at (sx, sy) shrinks to 15 x 20; pixels of the mask
    // colour are skipped.
    masked_stretch_blit(img, buffer, sx, sy, 2 * width, 2 * height, x, y, width, height);
}

void Personagem::setimg(BITMAP* value) { img = value; }
BITMAP* Personagem::getimg() { return img; }
void Personagem::setbuffer(BITMAP* value) { buffer = value; }
void Personagem::setx(short v) { x = v; }
short Personagem::getx() { return x; }
void Personagem::sety(short v) { y = v; }
short Personagem::gety() { return y; }
void Personagem::seth(short v) { h = v; }
short Personagem::geth() { return h; }
void Personagem::setl(short v) { l = v; }
short Personagem::getl() { return l; }
void Personagem::setvx(short v) { vx = v; }
short Personagem::getvx() { return vx; }
void Personagem::setvy(short v) { vy = v; }
short Personagem::getvy() { return vy; }
void Personagem::setsx(short v) { sx = v; }
short Personagem::getsx() { return sx; }
void Personagem::setsy(short v) { sy = v; }
short Personagem::getsy() { return sy; }
void Personagem::setorientacao(short v) { orientacao = v; }
short Personagem::getorientacao() { return orientacao; }
