#pragma once

struct BITMAP;

// Abstract base of every character of a level screen. Owns its sheet.
class Personagem {
  public:
    Personagem();
    // Not virtual: characters are held by value and never deleted through a base pointer.
    ~Personagem();

    virtual void Movimento() = 0;
    virtual void Desenha();

    void setimg(BITMAP* img);
    BITMAP* getimg();
    void setbuffer(BITMAP* buffer);
    void setx(short x);
    short getx();
    void sety(short y);
    short gety();
    void seth(short h);
    short geth();
    void setl(short l);
    short getl();
    void setvx(short vx);
    short getvx();
    void setvy(short vy);
    short getvy();
    void setsx(short sx);
    short getsx();
    void setsy(short sy);
    short getsy();
    // The level's reset of the players puts the orientation back to upright.
    void setorientacao(short orientacao);
    short getorientacao();

  protected:
    BITMAP* img;
    BITMAP* buffer;
    short x;
    short y;
    short h;
    short l;
    short vx;
    short vy;
    short sx;
    short sy;
    short orientacao;
    bool bloqcima;
    bool bloqbaixo;
    bool bloqdireita;
    bool bloqesquerda;

    friend struct Probe;
};
