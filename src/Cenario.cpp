#include "Cenario.h"

#include <allegro.h>

Cenario::Cenario() : buffer(nullptr), img(nullptr), x(0), y(0), v(0), RV(0) {}

Cenario::~Cenario() { destroy_bitmap(img); }

void Cenario::setbuffer(BITMAP* value) { buffer = value; }
void Cenario::setimg(BITMAP* value) { img = value; }
BITMAP* Cenario::getimg() { return img; }
void Cenario::setx(short value) { x = value; }
void Cenario::sety(short value) { y = value; }
void Cenario::setv(short value) { v = value; }
void Cenario::setRV(short value) { RV = value; }

void Cenario::Desenha() { draw_sprite(buffer, img, x, y); }

// Moves on 7 of every 15 counter values; rows from -615 down repeat the top
// of the band, so the jump back to -1200 does not show.
void Cenario::Movimento() {
    if (RV % 15 <= 6) y = static_cast<short>(y + v);
    if (y >= -615) y = -1200;
    RV = static_cast<short>(RV + 1);
    if (RV > 999) RV = 0;
}
