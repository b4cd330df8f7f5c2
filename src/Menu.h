#pragma once

struct BITMAP;
class Jogo;

// The root menu, the credits screen and the exit dialog. Never releases its
// pictures: they last until the process ends.
class Menu {
  public:
    Menu();
    ~Menu();

    void Inicializar();
    void setbuffer(BITMAP* buffer);
    void setfundoraiz(BITMAP* fundoraiz);
    void setfundocreditos(BITMAP* fundocreditos);
    void setfundosair(BITMAP* fundosair);
    void setcursor(BITMAP* cursor);
    void setjogo(Jogo* jogo);

    void Iniciar();
    void Raiz();
    void Creditos();
    bool Sair();

  private:
    void present();
    void draw_cursor(int dx, int dy);

    BITMAP* buffer = nullptr;
    BITMAP* fundoraiz = nullptr;
    BITMAP* fundocreditos = nullptr;
    BITMAP* fundosair = nullptr;
    BITMAP* cursor = nullptr;
    Jogo* jogo = nullptr;
    bool fim;

    friend struct Probe;
};
