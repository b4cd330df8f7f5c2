#include "Principal.h"

#include <allegro.h>

namespace {
void jogar(void*) { Principal principal; }
} // namespace

int main() {
    Principal::NaPilhaGrande(jogar, nullptr, Principal::PILHA);
    return 0;
}
END_OF_MAIN()
