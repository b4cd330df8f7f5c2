#pragma once

#include "Personagem.h"

// A player: number 1 steers with the arrow keys, number 2 with W, A, S, D
// (Controls.h).
// Does not own its sheet.
class Jogador : public Personagem {
  public:
    Jogador();
    explicit Jogador(short num);
    ~Jogador();

    short getnum();
    void Movimento() override;
    // Sets the blocking flags from contact with the other player and from the
    // screen's bounds (left, right, top, bottom).
    void testecolisao(Jogador* other, int left, int right, int top, int bottom);

  private:
    void step(bool vertical, short frame_sx, short frame_sy);

    short num;

    friend struct Probe;
};

// Size, place, speed and frame a player starts with, in the order the
// start-up sets them; the exit dialog's yes sets them again.
void set_start_values(Jogador& player);
