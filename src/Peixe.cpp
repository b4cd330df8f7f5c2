#include "Peixe.h"

int Peixe::Animacao() {
    A = A + 1;
    if (A > 4 * LA) A = 0;
    if (A <= LA) return 0;
    if ((A > LA && A <= 2 * LA) || A > 3 * LA) return 1;
    return 2;
}

// Every consultation advances the counter, so a frame can take two or three steps.
void Peixe::Movimento() {
    if (Animacao() == 0) {
        sx = 3;
        return;
    }
    if (Animacao() == 1) {
        sx = 35;
        return;
    }
    Animacao();
    sx = 66;
}

void Peixe::setA(int v) { A = v; }
int Peixe::getA() { return A; }
void Peixe::setLA(int v) { LA = v; }
int Peixe::getLA() { return LA; }
