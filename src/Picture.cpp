#include "Picture.h"

#include "BmpCheck.h"
#include "GerenciadorGrafico.h"

#include <allegro.h>
#include <string>

namespace {
[[noreturn]] void refuse(const char* path, const std::string& why) {
    std::string text = "cannot use picture \"";
    text += path;
    text += "\": ";
    text += why;
    text += ". Start the game from the folder that holds Arquivos.";
    GerenciadorGrafico::fail(text.c_str());
}
} // namespace

BITMAP* load_picture(const char* path, int min_w, int min_h) {
    std::string problem = bmp_file_problem(path);
    if (!problem.empty()) refuse(path, problem);
    BITMAP* bmp = load_bitmap(path, nullptr);
    if (!bmp) refuse(path, "not a readable BMP");
    if (bmp->w < min_w || bmp->h < min_h) {
        int w = bmp->w, h = bmp->h;
        destroy_bitmap(bmp);
        refuse(path, "too small: needs " + std::to_string(min_w) + " x " + std::to_string(min_h) +
                         ", has " + std::to_string(w) + " x " + std::to_string(h));
    }
    return bmp;
}
