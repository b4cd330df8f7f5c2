/*
 * Draws the sheet frame at double size, skipping mask-coloured pixels; Movimento does nothing
 * here.
 */
#include "Inimigo.h"

#include <allegro.h>

void Inimigo::Movimento() {}

void Inimigo::Desenha() {
    int width = l, height = h;
    masked_stretch_blit(img, buffer, sx, sy, width, height, x, y, 2 * width, 2 * height);
}
