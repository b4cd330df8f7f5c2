#pragma once

struct BITMAP;

// Loads one of the game's pictures. A file that is missing, unsafe,
// unreadable or smaller than min_w x min_h ends the run with a message that
// names it; the game never draws from a bad picture.
BITMAP* load_picture(const char* path, int min_w, int min_h);
