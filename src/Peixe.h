#pragma once

#include "Inimigo.h"

// Stays in place and cycles through three frames; LA sets the pace.
class Peixe : public Inimigo {
  public:
    void Movimento() override;
    int Animacao();
    void setA(int A);
    int getA();
    void setLA(int LA);
    int getLA();

  private:
    int A = 0;
    int LA = 0;
};
