#pragma once

struct BITMAP;

// The game's pictures, in the order start-up loads them; the overlay of
// screens 2 and 3 comes last. Naming one is the only way to load a picture,
// so none escapes the size checks.
enum class Picture {
    mar,
    Barreira1,
    Tanque1,
    Aquatico1,
    Objeto1b,
    Objeto2b,
    Menuraiz,
    Menucreditos,
    Menusair,
    Praia1,
};

struct PictureFile {
    Picture picture;
    const char* path; // from the folder that holds Arquivos
    int min_w, min_h; // the smallest size its layout allows
};

// Every picture of the game, one row each in the order of the enum (the
// build checks it); a header of its own so that the bare benchmark, which
// links nothing of the game, loads the same files.
// clang-format off
inline constexpr PictureFile kPictureFiles[] = {
    {Picture::mar,          "Arquivos//Imagens//mar.bmp",          800, 1800},
    {Picture::Barreira1,    "Arquivos//Imagens//Barreira1.bmp",      0,    0},
    {Picture::Tanque1,      "Arquivos//Imagens//Tanque1.bmp",       62,   31},
    {Picture::Aquatico1,    "Arquivos//Imagens//Aquatico1.bmp",     96,   30},
    {Picture::Objeto1b,     "Arquivos//Imagens//Objeto1b.bmp",     703,  359},
    {Picture::Objeto2b,     "Arquivos//Imagens//Objeto2b.bmp",     703,  359},
    {Picture::Menuraiz,     "Arquivos//Imagens//Menuraiz.bmp",       0,    0},
    {Picture::Menucreditos, "Arquivos//Imagens//Menucreditos.bmp",   0,    0},
    {Picture::Menusair,     "Arquivos//Imagens//Menusair.bmp",       0,    0},
    {Picture::Praia1,       "Arquivos//Imagens//Praia1.bmp",         0,    0},
};
// clang-format on

constexpr bool in_enum_order() {
    int i = 0;
    for (const PictureFile& f : kPictureFiles)
        if (static_cast<int>(f.picture) != i++) return false;
    return i == static_cast<int>(Picture::Praia1) + 1;
}
static_assert(in_enum_order(), "one row a picture, in the order of enum Picture");

constexpr const PictureFile& picture_file(Picture picture) {
    return kPictureFiles[static_cast<int>(picture)];
}

// Where the picture lies, from the folder that holds Arquivos.
constexpr const char* picture_path(Picture picture) { return picture_file(picture).path; }

// Loads one of the game's pictures. A file that is missing, unsafe,
// unreadable or smaller than its layout needs (kPictureFiles holds each
// picture's smallest size) ends the run with a message that names
// it; the game never draws from a bad picture.
BITMAP* load_picture(Picture picture);

// Checks all ten pictures as load_picture would, from their headers alone and
// with no call to the library, so that a bad picture of a later screen is
// refused at start-up rather than in the middle of play.
void check_pictures();
