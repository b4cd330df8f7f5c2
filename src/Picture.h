#pragma once

struct BITMAP;

// Loads one of the game's pictures. A file that is missing, unsafe,
// unreadable or smaller than its layout needs (the catalogue in Picture.cpp
// holds each picture's smallest size) ends the run with a message that names
// it; the game never draws from a bad picture.
BITMAP* load_picture(const char* path);

// Checks all ten pictures as load_picture would, from their headers alone and
// with no call to the library, so that a bad picture of a later screen is
// refused at start-up rather than in the middle of play.
void check_pictures();
