#include "Principal.h"

#include "Picture.h"

#include <allegro.h>
#include <pthread.h>

Principal::Principal() : grafico(), menu(), jogo(), jogador1(), jogador2(2) { Executar(); }

Principal::~Principal() { grafico.deinit(); }

void Principal::Executar() {
    Inicializar();
    menu.Iniciar();
}

namespace {
// The sheet holds four frames; the widest reaches x 702 and the tallest y 358.
BITMAP* folha_de_jogador(const char* caminho) { return load_picture(caminho, 703, 359); }

void preparar(Jogador& jogador, const char* caminho, BITMAP* buffer, short x) {
    jogador.setimg(folha_de_jogador(caminho));
    jogador.setbuffer(buffer);
    jogador.seth(177);
    jogador.setl(65);
    jogador.setx(x);
    jogador.sety(250);
    jogador.setvx(1);
    jogador.setvy(1);
    jogador.setsx(11);
    jogador.setsy(5);
}
} // namespace

void Principal::Inicializar() {
    grafico.init();
    jogo.Inicializar();
    preparar(jogador1, "Arquivos//Imagens//Objeto1b.bmp", jogo.getbuffer(), 250);
    preparar(jogador2, "Arquivos//Imagens//Objeto2b.bmp", jogo.getbuffer(), 450);
    menu.setbuffer(jogo.getbuffer());
    menu.setfundoraiz(load_picture("Arquivos//Imagens//Menuraiz.bmp", 0, 0));
    menu.setfundocreditos(load_picture("Arquivos//Imagens//Menucreditos.bmp", 0, 0));
    menu.setfundosair(load_picture("Arquivos//Imagens//Menusair.bmp", 0, 0));
    menu.setcursor(folha_de_jogador("Arquivos//Imagens//Objeto1b.bmp"));
    menu.setjogo(&jogo);
    jogo.setjogadores(&jogador1, &jogador2);
    jogo.setmenu(&menu);
}

namespace {
struct Tarefa {
    void (*corpo)(void*);
    void* arg;
};

void* rodar(void* p) {
    Tarefa* tarefa = static_cast<Tarefa*>(p);
    tarefa->corpo(tarefa->arg);
    return nullptr;
}
} // namespace

void Principal::NaPilhaGrande(void (*corpo)(void*), void* arg, std::size_t pilha) {
    Tarefa tarefa{corpo, arg};
    pthread_attr_t atributos;
    pthread_attr_init(&atributos);
    pthread_t fio;
    // Fall back to smaller stacks, and at last to this thread's own, where
    // the system will not reserve that much address space.
    for (std::size_t tamanho = pilha; tamanho >= (std::size_t{16} << 20); tamanho /= 4) {
        if (pthread_attr_setstacksize(&atributos, tamanho) == 0 &&
            pthread_create(&fio, &atributos, rodar, &tarefa) == 0) {
            pthread_attr_destroy(&atributos);
            pthread_join(fio, nullptr);
            return;
        }
    }
    pthread_attr_destroy(&atributos);
    corpo(arg);
}
