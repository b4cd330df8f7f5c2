#pragma once

#include "Personagem.h"

// Moving scenery: drawn at twice its sheet frame, never touches the players.
class Inimigo : public Personagem {
  public:
    void Movimento() override;
    void Desenha() override;
};
