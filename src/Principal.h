#pragma once

#include <cstddef>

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

    // Runs corpo(arg) on a thread with a stack of pilha bytes and waits for
    // it. Every screen passage nests one more call that only unwinds when the
    // run ends, so a long session needs far more than the usual 8 MiB.
    static void NaPilhaGrande(void (*corpo)(void*), void* arg, std::size_t pilha);
    static constexpr std::size_t PILHA = std::size_t{1} << 30;

  private:
    GerenciadorGrafico grafico;
    Menu menu;
    Jogo jogo;
    Jogador jogador1;
    Jogador jogador2;

    friend struct Probe;
};
