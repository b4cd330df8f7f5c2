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

// Where the picture lies, from the folder that holds Arquivos.
const char* picture_path(Picture picture);

// Loads one of the game's pictures. A file that is missing, unsafe,
// unreadable or smaller than its layout needs (the catalogue in Picture.cpp
// holds each picture's smallest size) ends the run with a message that names
// it; the game never draws from a bad picture.
BITMAP* load_picture(Picture picture);

// Checks all ten pictures as load_picture would, from their headers alone and
// with no call to the library, so that a bad picture of a later screen is
// refused at start-up rather than in the middle of play.
void check_pictures();
