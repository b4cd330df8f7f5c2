/*
 * Gets a bitmap for an entry of kPictureFiles, or ends the run with a message in three parts: the
 * file, the cause and what to do. Both entry points start with bmp_file_problem; load_picture then
 * decodes the file and measures the bitmap, while check_pictures takes the size from the header.
 * Neither goes on past a problem, as each refusal ends in GerenciadorGrafico::fail.
 */
#include "Picture.h"

#include "BmpCheck.h"
#include "GerenciadorGrafico.h"
#include "Translation.h"

#include <allegro.h>
#include <filesystem>
#include <string>
#include <system_error>

namespace {
// Normalising folds the table's double slashes: run from /opt/game, "Arquivos//Imagens//mar.bmp"
// is shown as /opt/game/Arquivos/Imagens/mar.bmp. The path stays relative when the current folder
// cannot be found.
std::string where_looked(const char* path) {
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec) return path;
    return (here / path).lexically_normal().string();
}

// What a user can do about each kind of file the checker or the reader refuses.
std::string hint(const char* path, const std::string& why) {
    // The causes are matched as translated text, so these words must stay the same as those
    // bmp_file_problem returns; a cause that matches none gets the advice on formats below.
    if (why == _("missing"))
        return format_text(_("The game looked for %s. Start it from the folder that holds Arquivos "
                             "(the installed rumo-a-praia command does that), or reinstall the "
                             "game."),
                           where_looked(path).c_str());
    if (why == _("unreadable"))
        return format_text(_("The file %s is there but cannot be read: check its permissions, or "
                             "reinstall the game."),
                           where_looked(path).c_str());
    if (why == _("not a file"))
        return format_text(_("%s is a folder or a special file; put the picture back there, or "
                             "reinstall the game."),
                           where_looked(path).c_str());
    if (why == _("empty file")) return _("The file is empty; reinstall the game.");
    return _("The game reads BMP files stored bottom-up with a 40-byte (Windows) or 12-byte "
             "(OS/2) header: 1, 4 or 8 bits with a palette, uncompressed or RLE (4 and 8 bits), "
             "16 bits (5-5-5 or 5-6-5), 24 bits, or 32 bits (8-8-8). Save it again as such a "
             "BMP; in GIMP, export as .bmp with \"Do not write color space information\" ticked "
             "and 24 bits (R8 G8 B8). Or reinstall the game.");
}

[[noreturn]] void refuse(const char* path, const std::string& why, const std::string& what_to_do) {
    GerenciadorGrafico::fail(
        // TRANSLATORS: starts a message about a picture; the cause and what to do follow.
        {format_text(_("cannot use picture \"%s\":"), path), why + ".", what_to_do});
}

[[noreturn]] void refuse(const char* path, const std::string& why) {
    refuse(path, why, hint(path, why));
}

[[noreturn]] void refuse_too_small(const char* path, int min_w, int min_h, long w, long h) {
    refuse(path, format_text(_("too small: needs %d x %d, has %ld x %ld"), min_w, min_h, w, h),
           _("Draw the picture at least that large, or reinstall the game."));
}
} // namespace

BITMAP* load_picture(Picture picture) {
    const PictureFile& c = picture_file(picture);
    const char* path = c.path;
    const int min_w = c.min_w, min_h = c.min_h;
    std::string problem = bmp_file_problem(path);
    if (!problem.empty()) refuse(path, problem);
    // The checker only read the file, so the load itself can still fail, for instance for lack of
    // memory.
    BITMAP* bmp = load_bitmap(path, nullptr);
    if (!bmp) refuse(path, _("not a readable BMP"));
    // Either side can refuse: Tanque1 needs 62 x 31, so 62 x 30 fails. A minimum of 0 accepts any
    // size.
    if (bmp->w < min_w || bmp->h < min_h) {
        // Copied first, as the bitmap is gone once destroyed.
        int w = bmp->w, h = bmp->h;
        destroy_bitmap(bmp);
        refuse_too_small(path, min_w, min_h, w, h);
    }
    return bmp;
}

void check_pictures() {
    for (const PictureFile& c : kPictureFiles) {
        long w = 0, h = 0;
        // The sizes are filled in only when no problem is found, so the problem is tested before
        // them.
        std::string problem = bmp_file_problem(c.path, w, h);
        if (!problem.empty()) refuse(c.path, problem);
        if (w < c.min_w || h < c.min_h) refuse_too_small(c.path, c.min_w, c.min_h, w, h);
    }
}
