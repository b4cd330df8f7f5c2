#include "Inimigo.h"

#include <allegro.h>

void Inimigo::Movimento() {}

void Inimigo::Desenha() {
    int largura = l, altura = h;
    masked_stretch_blit(img, buffer, sx, sy, largura, altura, x, y, 2 * largura, 2 * altura);
}
