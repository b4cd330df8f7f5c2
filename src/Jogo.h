#pragma once

#include "Mapa1.h"

struct BITMAP;
class Menu;
class Jogador;

// Owns the back buffer that everything draws into, and the level.
class Jogo {
  public:
    Jogo();
    ~Jogo();

    void Inicializar();
    void Iniciar();
    void setjogadores(Jogador* jogador1, Jogador* jogador2);
    void setmenu(Menu* menu);
    BITMAP* getbuffer();

  private:
    BITMAP* buffer = nullptr;
    Menu* menu = nullptr;
    Jogador* jogador1 = nullptr;
    Jogador* jogador2 = nullptr;
    Mapa1 mapa;

    friend struct Probe;
};
