#pragma once

#include "Inimigo.h"

// Patrols up and down between rows 20 and 470 with a frame per direction.
class Tanque : public Inimigo {
  public:
    void Movimento() override;
};
