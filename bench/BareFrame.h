#pragma once

// The bare frame: what one frame of a screen hands to the library, read from
// the game's own objects as they stand (the same bitmaps at the same places,
// in the same order), drawn without any of the game's rules.

#include "Principal.h"

#include <allegro.h>

#include <vector>

namespace bench {

enum class Where { Root, Credits, Dialog, Level1, Level2, Level3 };

// One masked stretch blit.
struct Sprite {
    BITMAP* img;
    int sx, sy, sw, sh, dx, dy, dw, dh;
};

class BareFrame {
  public:
    // With a scale above 1 the frame is copied to the screen as the game's
    // scaled window copies it.
    BareFrame(Principal& app, int scale) : app_(app), scale_(scale) {}

    // One bare frame of the screen as the game stands now; returns its ns.
    double run(Where w);

  private:
    void capture(Where w);

    Principal& app_;
    int scale_;
    BITMAP* wide_ = nullptr; // the scaled frame, its blocks' rows sharing memory
    // The frame's pieces; kept from frame to frame so that a frame allocates nothing.
    BITMAP* buffer_ = nullptr;
    BITMAP* back_ = nullptr; // sea, or the menu's picture
    int back_x_ = 0, back_y_ = 0;
    BITMAP* front_ = nullptr; // the level's overlay
    std::vector<Sprite> sprites_;
};

} // namespace bench
