/*
 * Runs the level as three screens, each a loop that draws the layers, tests the players against
 * each other, moves everything, checks the exits and presents the frame. Screens change by calling
 * one another, so each passage adds a stack frame, and a loop whose callee returns ends too. A
 * confirmed exit therefore unwinds the whole chain. The players and the backdrop carry their state
 * from screen to screen. The buffer must be set before Inicializar, which hands it to the layers,
 * and the menu and players before Entrar.
 */
#include "Mapa1.h"

#include "Controls.h"
#include "Jogador.h"
#include "Menu.h"
#include "Picture.h"
#include "Window.h"

#include <allegro.h>

Mapa1::Mapa1() {}

Mapa1::~Mapa1() { buffer = nullptr; }

void Mapa1::setbuffer(BITMAP* value) { buffer = value; }
BITMAP* Mapa1::getbuffer() { return buffer; }
void Mapa1::setmenu(Menu* value) { menu = value; }

void Mapa1::setjogadores(Jogador* first, Jogador* second) {
    jogador1 = first;
    jogador2 = second;
}

namespace {
void place_fish(Peixe& fish, BITMAP* buffer, short x, short y, int LA) {
    fish.setbuffer(buffer);
    fish.setimg(load_picture(Picture::Aquatico1));
    fish.seth(30);
    fish.setl(30);
    fish.setx(x);
    fish.sety(y);
    fish.setvx(0);
    fish.setvy(0);
    fish.setsx(3);
    fish.setsy(0);
    fish.setA(0);
    fish.setLA(LA);
}
} // namespace

void Mapa1::Inicializar() {
    inicio = true;

    mar.setbuffer(buffer);
    mar.setimg(load_picture(Picture::mar));
    mar.setx(0);
    // The row Cenario::Movimento jumps back to: at speed 1 the sea makes 585 moves down before it
    // reaches -615 and returns here.
    mar.sety(-1200);
    mar.setv(1);
    mar.setRV(0);

    fundo.setbuffer(buffer);
    fundo.setimg(load_picture(Picture::Barreira1));
    fundo.setx(0);
    fundo.sety(0);
    fundo.setv(0);
    fundo.setRV(0);

    tanque.setbuffer(buffer);
    tanque.setimg(load_picture(Picture::Tanque1));
    tanque.seth(31);
    tanque.setl(31);
    tanque.setx(670);
    tanque.sety(470);
    tanque.setvx(0);
    tanque.setvy(1);
    tanque.setsx(0);
    tanque.setsy(0);

    place_fish(peixe1, buffer, 50, 50, 50);
    place_fish(peixe2, buffer, 210, 110, 100);
    place_fish(peixe3, buffer, 355, 178, 250);
}

void Mapa1::Entrar() {
    // Held for the whole chain of screens, since Tela1 returns only once every nested screen has
    // ended.
    PadScreenScope pads(PadScreen::play);
    Tela1();
}

// One overlay is alive at a time: each entry loads its own and releases the old.
void Mapa1::replace_overlay(Picture overlay) {
    BITMAP* picture = load_picture(overlay);
    destroy_bitmap(fundo.getimg());
    fundo.setimg(picture);
}

void Mapa1::present() {
    end_frame(buffer);
    clear(buffer);
}

namespace {
// Brings a player arriving from screen 2 inside screen 1's rows 96 .. 505 - h.
void bring_inside(Jogador* player) {
    int y = player->gety(), h = player->geth();
    if (y >= 506 - h)
        player->sety(static_cast<short>(505 - h));
    else if (y <= 95)
        player->sety(96);
}
} // namespace

void Mapa1::Tela1() {
    // Still true only on the first entry of a game, which keeps the start places. Later entries
    // come from screen 2 and put both players at 750, short of the 810 that would send them back.
    if (!inicio) {
        jogador1->setx(750);
        jogador2->setx(750);
        bring_inside(jogador1);
        bring_inside(jogador2);
    }
    replace_overlay(Picture::Barreira1);
    inicio = false;
    for (;;) {
        mar.Desenha();
        fundo.Desenha();
        jogador1->Desenha();
        jogador2->Desenha();

        // Each call sets only its own player's flags, and Movimento reads them, so both tests come
        // before the moves.
        jogador1->testecolisao(jogador2, 91, 1000, 92, 502);
        jogador2->testecolisao(jogador1, 91, 1000, 92, 502);

        mar.Movimento();
        jogador1->Movimento();
        jogador2->Movimento();

        // Both players must be past the line. The bound of 1000 leaves room for it: a sideways
        // player, 177 wide, is blocked only from x 824.
        if (jogador1->getx() >= 810 && jogador2->getx() >= 810) {
            jogador1->setx(0);
            jogador2->setx(0);
            Tela2();
            // Screen 1 returns without the 100 ms pause that screens 2 and 3
            // take after their loops: unwinding costs 100 ms per screen 2 or 3
            // on the chain and nothing for screen 1, as
            // Level.BothPlayersThroughEveryPassage pins. Keep them uneven.
            return;
        }
        if (key[kControls.back] && Sair()) return;
        present();
    }
}

void Mapa1::Tela2() {
    replace_overlay(Picture::Praia1);
    for (;;) {
        mar.Desenha();
        fundo.Desenha();
        jogador1->Desenha();
        jogador2->Desenha();
        tanque.Desenha();

        // Bounds of -200 let the players walk beyond the exit lines at -190.
        jogador1->testecolisao(jogador2, -200, 600, -200, 600);
        jogador2->testecolisao(jogador1, -200, 600, -200, 600);

        mar.Movimento();
        jogador1->Movimento();
        jogador2->Movimento();
        tanque.Movimento();

        // The left line is tested first: both lines crossed at once means screen 1.
        if (jogador1->getx() <= -190 && jogador2->getx() <= -190) {
            Tela1();
            break;
        }
        if (jogador1->gety() <= -190 && jogador2->gety() <= -190) {
            // Enters from below, 30 rows short of the line at 630 that leads back to screen 2.
            jogador1->sety(600);
            jogador2->sety(600);
            Tela3();
            break;
        }
        if (key[kControls.back] && Sair()) break;
        present();
    }
    rest(100);
}

void Mapa1::Tela3() {
    replace_overlay(Picture::Praia1);
    for (;;) {
        mar.Desenha();
        fundo.Desenha();
        peixe1.Desenha();
        peixe2.Desenha();
        peixe3.Desenha();
        jogador1->Desenha();
        jogador2->Desenha();

        jogador1->testecolisao(jogador2, 0, 600, 0, 900);
        jogador2->testecolisao(jogador1, 0, 600, 0, 900);

        mar.Movimento();
        jogador1->Movimento();
        jogador2->Movimento();
        peixe1.Movimento();
        peixe2.Movimento();
        peixe3.Movimento();

        if (jogador1->gety() >= 630 && jogador2->gety() >= 630) {
            // Places each player just above the window, at -177 upright or -65 sideways, neither
            // far enough to meet screen 2's upper line at -190.
            jogador1->sety(static_cast<short>(-jogador1->geth()));
            jogador2->sety(static_cast<short>(-jogador2->geth()));
            Tela2();
            break;
        }
        if (key[kControls.back] && Sair()) break;
        present();
    }
    rest(100);
}

namespace {
void reset_player(Jogador* player) {
    set_start_values(*player);
    // set_start_values restores the upright size but not the orientation. Left at 2, the first
    // vertical step would shift x by 65 / 2 - 177 / 2 = -56.
    player->setorientacao(1);
}
} // namespace

// Returns false when the player declines, and the screen carries on. Otherwise the state is reset
// before the root menu opens, because that menu can start another game before it returns; the true
// that follows ends the calling screen.
bool Mapa1::Sair() {
    if (!menu->Sair()) return false;
    inicio = true;
    reset_player(jogador1);
    reset_player(jogador2);
    menu->Raiz();
    return true;
}
