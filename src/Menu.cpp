#include "Menu.h"

#include "Controls.h"
#include "Jogo.h"
#include "Window.h"

#include <allegro.h>

namespace {
// Zones exclude their lower edges and include their upper ones.
bool pointer_in(int x0, int x1, int y0, int y1) {
    const int x = pointer_x(), y = pointer_y();
    return x0 < x && x <= x1 && y0 < y && y <= y1;
}
bool left_button() { return (mouse_b & 1) != 0; }
} // namespace

Menu::Menu() { Inicializar(); }

Menu::~Menu() { buffer = nullptr; }

void Menu::Inicializar() { fim = false; }

void Menu::setbuffer(BITMAP* value) { buffer = value; }
void Menu::setfundoraiz(BITMAP* value) { fundoraiz = value; }
void Menu::setfundocreditos(BITMAP* value) { fundocreditos = value; }
void Menu::setfundosair(BITMAP* value) { fundosair = value; }
void Menu::setcursor(BITMAP* value) { cursor = value; }
void Menu::setjogo(Jogo* value) { jogo = value; }

void Menu::present() {
    end_frame(buffer);
    clear_bitmap(buffer);
}

void Menu::draw_cursor(int dx, int dy) {
    masked_stretch_blit(cursor, buffer, 348, 154, 354, 130, dx, dy, 111, 40);
}

void Menu::Iniciar() {
    show_pointer();
    Raiz();
}

void Menu::Raiz() {
    PadScreenScope pads(PadScreen::root);
    rest(200);
    int option = 1;
    while (!fim) {
        draw_sprite(buffer, fundoraiz, 0, 0);
        // The cursor and Enter follow the option as it stood when the pass began.
        if (option == 1) {
            draw_cursor(153, 275);
            if (key[kControls.choose]) {
                // Only a game started with Enter pauses before this menu returns;
                // one started with the button (below) finishes the pass instead.
                // The unevenness is the game's own timing, pinned by
                // MenuRoot.ReturnsAfterAGameAccordingToHowItStarted: keep it.
                jogo->Iniciar();
                rest(10);
                return;
            }
        }
        if (option == 2) {
            draw_cursor(90, 340);
            if (key[kControls.choose]) Creditos();
        }
        if (option == 3) {
            draw_cursor(176, 403);
            if (key[kControls.choose]) {
                fim = true;
                return;
            }
        }
        if (key[kControls.back]) {
            fim = true;
            return;
        }
        if (key[kControls.menus.up]) {
            rest(200);
            option = option == 1 ? 3 : option - 1;
        } else if (key[kControls.menus.down]) {
            rest(200);
            option = option == 3 ? 1 : option + 1;
        }
        if (pointer_in(259, 534, 265, 320)) {
            option = 1;
            if (left_button()) jogo->Iniciar();
        }
        if (pointer_in(199, 603, 334, 384)) {
            option = 2;
            if (left_button()) Creditos();
        }
        if (pointer_in(289, 481, 401, 448)) {
            option = 3;
            if (left_button()) {
                fim = true;
                return;
            }
        }
        present();
    }
}

void Menu::Creditos() {
    // Left at the end of this, so the root menu never sees a held back button.
    PadScreenScope pads(PadScreen::credits);
    while (!key[kControls.back]) {
        draw_sprite(buffer, fundocreditos, 0, 0);
        if (pointer_in(259, 524, 532, 575) && left_button()) break;
        if (key[kControls.choose]) break;
        present();
    }
    rest(100);
}

bool Menu::Sair() {
    PadScreenScope pads(PadScreen::dialog);
    int option = 2;
    for (;;) {
        draw_sprite(buffer, fundosair, 0, 0);
        if (option == 1) {
            draw_cursor(114, 509);
            if (key[kControls.choose]) return true;
        } else if (option == 2) {
            draw_cursor(550, 509);
            if (key[kControls.choose]) return false;
        }
        if (key[kControls.menus.left] || key[kControls.menus.right]) {
            rest(200);
            option = option == 1 ? 2 : 1;
        }
        if (pointer_in(90, 249, 453, 509)) {
            option = 1;
            if (left_button()) return true;
        }
        if (pointer_in(509, 688, 441, 514)) {
            option = 2;
            if (left_button()) return false;
        }
        present();
    }
}
