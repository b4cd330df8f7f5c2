#pragma once

struct BITMAP;

// A backdrop layer drawn at its own size; the sea also scrolls and wraps.
// Owns the picture it holds when destroyed.
class Cenario {
  public:
    Cenario();
    ~Cenario();

    void setbuffer(BITMAP* buffer);
    void setimg(BITMAP* img);
    // Lets the level release the picture a screen entry replaces.
    BITMAP* getimg();
    void setx(short x);
    void sety(short y);
    void setv(short v);
    void setRV(short RV);

    void Desenha();
    void Movimento();

  private:
    BITMAP* buffer;
    BITMAP* img;
    short x;
    short y;
    short v;
    short RV;

    friend struct Probe;
};
