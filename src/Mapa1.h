#pragma once

#include "Cenario.h"
#include "Peixe.h"
#include "Tanque.h"

enum class Picture;

struct BITMAP;
class Menu;
class Jogador;

// The one level: three screens over a scrolling sea. Owns its layers and
// enemies; only links to the buffer, the menu and the players.
class Mapa1 {
  public:
    Mapa1();
    ~Mapa1();

    void setbuffer(BITMAP* buffer);
    BITMAP* getbuffer();
    void setmenu(Menu* menu);
    void setjogadores(Jogador* jogador1, Jogador* jogador2);
    void Inicializar();

    void Entrar();
    void Tela1();
    void Tela2();
    void Tela3();
    bool Sair();

  private:
    void replace_overlay(Picture overlay);
    void present();

    BITMAP* buffer = nullptr;
    Menu* menu = nullptr;
    Jogador* jogador1 = nullptr;
    Jogador* jogador2 = nullptr;
    Cenario mar;
    Cenario fundo;
    Tanque tanque;
    Peixe peixe1;
    Peixe peixe2;
    Peixe peixe3;
    bool inicio = false;

    friend struct Probe;
};
