#include "Menu.h"

#include "Jogo.h"

#include <allegro.h>

namespace {
// Zones exclude their lower edges and include their upper ones.
bool dentro(int x0, int x1, int y0, int y1) {
    return x0 < mouse_x && mouse_x <= x1 && y0 < mouse_y && mouse_y <= y1;
}
bool botao() { return (mouse_b & 1) != 0; }
} // namespace

Menu::Menu() { Inicializar(); }

Menu::~Menu() { buffer = nullptr; }

void Menu::Inicializar() { fim = false; }

void Menu::setbuffer(BITMAP* novo) { buffer = novo; }
void Menu::setfundoraiz(BITMAP* novo) { fundoraiz = novo; }
void Menu::setfundocreditos(BITMAP* novo) { fundocreditos = novo; }
void Menu::setfundosair(BITMAP* novo) { fundosair = novo; }
void Menu::setcursor(BITMAP* novo) { cursor = novo; }
void Menu::setjogo(Jogo* novo) { jogo = novo; }

void Menu::Apresentar() {
    blit(buffer, screen, 0, 0, 0, 0, 800, 600);
    clear_bitmap(buffer);
}

void Menu::Cursor(int dx, int dy) {
    masked_stretch_blit(cursor, buffer, 348, 154, 354, 130, dx, dy, 111, 40);
}

void Menu::Iniciar() {
    show_mouse(screen);
    Raiz();
}

void Menu::Raiz() {
    rest(200);
    int opcao = 1;
    while (!fim) {
        draw_sprite(buffer, fundoraiz, 0, 0);
        // The cursor and Enter follow the option as it stood when the pass began.
        if (opcao == 1) {
            Cursor(153, 275);
            if (key[KEY_ENTER]) {
                jogo->Iniciar();
                rest(10);
                return;
            }
        }
        if (opcao == 2) {
            Cursor(90, 340);
            if (key[KEY_ENTER]) Creditos();
        }
        if (opcao == 3) {
            Cursor(176, 403);
            if (key[KEY_ENTER]) {
                fim = true;
                return;
            }
        }
        if (key[KEY_ESC]) {
            fim = true;
            return;
        }
        if (key[KEY_UP]) {
            rest(200);
            opcao = opcao == 1 ? 3 : opcao - 1;
        } else if (key[KEY_DOWN]) {
            rest(200);
            opcao = opcao == 3 ? 1 : opcao + 1;
        }
        if (dentro(259, 534, 265, 320)) {
            opcao = 1;
            if (botao()) jogo->Iniciar();
        }
        if (dentro(199, 603, 334, 384)) {
            opcao = 2;
            if (botao()) Creditos();
        }
        if (dentro(289, 481, 401, 448)) {
            opcao = 3;
            if (botao()) {
                fim = true;
                return;
            }
        }
        Apresentar();
    }
}

void Menu::Creditos() {
    while (!key[KEY_ESC]) {
        draw_sprite(buffer, fundocreditos, 0, 0);
        if (dentro(259, 524, 532, 575) && botao()) break;
        if (key[KEY_ENTER]) break;
        Apresentar();
    }
    rest(100);
}

bool Menu::Sair() {
    int opcao = 2;
    for (;;) {
        draw_sprite(buffer, fundosair, 0, 0);
        if (opcao == 1) {
            Cursor(114, 509);
            if (key[KEY_ENTER]) return true;
        } else if (opcao == 2) {
            Cursor(550, 509);
            if (key[KEY_ENTER]) return false;
        }
        if (key[KEY_LEFT] || key[KEY_RIGHT]) {
            rest(200);
            opcao = opcao == 1 ? 2 : 1;
        }
        if (dentro(90, 249, 453, 509)) {
            opcao = 1;
            if (botao()) return true;
        }
        if (dentro(509, 688, 441, 514)) {
            opcao = 2;
            if (botao()) return false;
        }
        Apresentar();
    }
}
