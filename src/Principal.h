#pragma once

#include "GerenciadorGrafico.h"
#include "Jogador.h"
#include "Jogo.h"
#include "Menu.h"

// The application: owns every long-lived object and runs the whole game
// inside its constructor.
class Principal {
  public:
    Principal();
    ~Principal();
    Principal(const Principal&) = delete;
    Principal& operator=(const Principal&) = delete;

    void Executar();
    void Inicializar();

  private:
    GerenciadorGrafico grafico;
    Menu menu;
    Jogo jogo;
    Jogador jogador1;
    Jogador jogador2;

    friend struct Probe;
};
