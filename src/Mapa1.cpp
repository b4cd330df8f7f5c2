#include "Mapa1.h"

#include "Jogador.h"
#include "Menu.h"
#include "Picture.h"

#include <allegro.h>

Mapa1::Mapa1() {}

Mapa1::~Mapa1() { buffer = nullptr; }

void Mapa1::setbuffer(BITMAP* novo) { buffer = novo; }
BITMAP* Mapa1::getbuffer() { return buffer; }
void Mapa1::setmenu(Menu* novo) { menu = novo; }

void Mapa1::setjogadores(Jogador* primeiro, Jogador* segundo) {
    jogador1 = primeiro;
    jogador2 = segundo;
}

namespace {
void preparar(Peixe& peixe, BITMAP* buffer, short x, short y, int LA) {
    peixe.setbuffer(buffer);
    peixe.setimg(load_picture("Arquivos//Imagens//Aquatico1.bmp", 96, 30));
    peixe.seth(30);
    peixe.setl(30);
    peixe.setx(x);
    peixe.sety(y);
    peixe.setvx(0);
    peixe.setvy(0);
    peixe.setsx(3);
    peixe.setsy(0);
    peixe.setA(0);
    peixe.setLA(LA);
}
} // namespace

void Mapa1::Inicializar() {
    inicio = true;

    mar.setbuffer(buffer);
    mar.setimg(load_picture("Arquivos//Imagens//mar.bmp", 800, 1800));
    mar.setx(0);
    mar.sety(-1200);
    mar.setv(1);
    mar.setRV(0);

    fundo.setbuffer(buffer);
    fundo.setimg(load_picture("Arquivos//Imagens//Barreira1.bmp", 0, 0));
    fundo.setx(0);
    fundo.sety(0);
    fundo.setv(0);
    fundo.setRV(0);

    tanque.setbuffer(buffer);
    tanque.setimg(load_picture("Arquivos//Imagens//Tanque1.bmp", 62, 31));
    tanque.seth(31);
    tanque.setl(31);
    tanque.setx(670);
    tanque.sety(470);
    tanque.setvx(0);
    tanque.setvy(1);
    tanque.setsx(0);
    tanque.setsy(0);

    preparar(peixe1, buffer, 50, 50, 50);
    preparar(peixe2, buffer, 210, 110, 100);
    preparar(peixe3, buffer, 355, 178, 250);
}

void Mapa1::Entrar() { Tela1(); }

// One overlay is alive at a time: each entry loads its own and releases the old.
void Mapa1::TrocarFundo(const char* caminho) {
    BITMAP* novo = load_picture(caminho, 0, 0);
    destroy_bitmap(fundo.getimg());
    fundo.setimg(novo);
}

void Mapa1::Apresentar() {
    blit(buffer, screen, 0, 0, 0, 0, 800, 600);
    clear(buffer);
}

namespace {
// Brings a player arriving from screen 2 inside screen 1's rows 96 .. 505 - h.
void trazer_para_dentro(Jogador* jogador) {
    int y = jogador->gety(), h = jogador->geth();
    if (y >= 506 - h)
        jogador->sety(static_cast<short>(505 - h));
    else if (y <= 95)
        jogador->sety(96);
}
} // namespace

void Mapa1::Tela1() {
    if (!inicio) {
        jogador1->setx(750);
        jogador2->setx(750);
        trazer_para_dentro(jogador1);
        trazer_para_dentro(jogador2);
    }
    TrocarFundo("Arquivos//Imagens//Barreira1.bmp");
    inicio = false;
    for (;;) {
        mar.Desenha();
        fundo.Desenha();
        jogador1->Desenha();
        jogador2->Desenha();

        jogador1->testecolisao(jogador2, 91, 1000, 92, 502);
        jogador2->testecolisao(jogador1, 91, 1000, 92, 502);

        mar.Movimento();
        jogador1->Movimento();
        jogador2->Movimento();

        if (jogador1->getx() >= 810 && jogador2->getx() >= 810) {
            jogador1->setx(0);
            jogador2->setx(0);
            Tela2();
            return;
        }
        if (key[KEY_ESC] && Sair()) return;
        Apresentar();
    }
}

void Mapa1::Tela2() {
    TrocarFundo("Arquivos//Imagens//Praia1.bmp");
    for (;;) {
        mar.Desenha();
        fundo.Desenha();
        jogador1->Desenha();
        jogador2->Desenha();
        tanque.Desenha();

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
            jogador1->sety(600);
            jogador2->sety(600);
            Tela3();
            break;
        }
        if (key[KEY_ESC] && Sair()) break;
        Apresentar();
    }
    rest(100);
}

void Mapa1::Tela3() {
    TrocarFundo("Arquivos//Imagens//Praia1.bmp");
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
            jogador1->sety(static_cast<short>(-jogador1->geth()));
            jogador2->sety(static_cast<short>(-jogador2->geth()));
            Tela2();
            break;
        }
        if (key[KEY_ESC] && Sair()) break;
        Apresentar();
    }
    rest(100);
}

namespace {
void recomecar(Jogador* jogador, short x) {
    jogador->seth(177);
    jogador->setl(65);
    jogador->setx(x);
    jogador->sety(250);
    jogador->setvx(1);
    jogador->setvy(1);
    jogador->setsx(11);
    jogador->setsy(5);
    jogador->setorientacao(1);
}
} // namespace

bool Mapa1::Sair() {
    if (!menu->Sair()) return false;
    inicio = true;
    recomecar(jogador1, 250);
    recomecar(jogador2, 450);
    menu->Raiz();
    return true;
}
