/*
 * Times one frame made of library calls alone. capture() reads the bitmaps and places from the
 * game's live objects, and run() then draws them in order: background, overlay, sprites, copy to
 * the screen, clear. The capture ends before the clock starts, so reading the game is not part of
 * the figure. seam::quiet is set while drawing, so this copy to the screen does not count as a
 * present of the game.
 */
#include "BareFrame.h"

#include "Bench.h"
#include "Probe.h"
#include "Seam.h"
#include "WideRows.h"

namespace bench {

namespace {

// Players draw their sheet at half size, enemies theirs at double size.
Sprite player(Personagem& p) {
    // With l 65 and h 177, a 130 x 354 piece of the sheet is drawn into 65 x 177.
    int l = Probe::l(p), h = Probe::h(p);
    return {
        Probe::img(p), Probe::sx(p), Probe::sy(p), 2 * l, 2 * h, Probe::x(p), Probe::y(p), l, h};
}

Sprite enemy(Personagem& e) {
    int l = Probe::l(e), h = Probe::h(e);
    return {Probe::img(e), Probe::sx(e), Probe::sy(e), l,    h,
            Probe::x(e),   Probe::y(e),  2 * l,        2 * h};
}

} // namespace

void BareFrame::capture(Where w) {
    buffer_ = Probe::buffer(app_);
    // The members still hold the previous frame; the menu cases return without setting an offset
    // or an overlay.
    back_x_ = back_y_ = 0;
    front_ = nullptr;
    sprites_.clear();
    Menu& menu = Probe::menu(app_);
    auto cursor = [&](int dx, int dy) {
        sprites_.push_back({Probe::cursor(menu), 348, 154, 354, 130, dx, dy, 111, 40});
    };
    switch (w) {
    case Where::Root:
        back_ = Probe::fundoraiz(menu);
        cursor(153, 275);
        return;
    case Where::Credits:
        back_ = Probe::fundocreditos(menu);
        return;
    case Where::Dialog:
        back_ = Probe::fundosair(menu);
        cursor(550, 509);
        return;
    default:
        break;
    }
    Mapa1& m = Probe::mapa(app_);
    back_ = Probe::img(Probe::mar(m));
    back_x_ = Probe::x(Probe::mar(m));
    back_y_ = Probe::y(Probe::mar(m));
    front_ = Probe::img(Probe::fundo(m));
    if (w == Where::Level3)
        for (int n = 1; n <= 3; ++n)
            sprites_.push_back(enemy(Probe::peixe(m, n)));
    sprites_.push_back(player(Probe::jogador1(app_)));
    sprites_.push_back(player(Probe::jogador2(app_)));
    if (w == Where::Level2) sprites_.push_back(enemy(Probe::tanque(m)));
}

double BareFrame::run(Where w) {
    capture(w);
    BITMAP* buf = buffer_;
    seam::quiet = true;
    long long t0 = now_ns();
    draw_sprite(buf, back_, back_x_, back_y_);
    if (front_) draw_sprite(buf, front_, 0, 0);
    for (const Sprite& p : sprites_)
        masked_stretch_blit(p.img, buf, p.sx, p.sy, p.sw, p.sh, p.dx, p.dy, p.dw, p.dh);
    if (scale_ == 1) {
        blit(buf, screen, 0, 0, 0, 0, 800, 600);
    } else {
        if (!wide_) {
            wide_ = create_bitmap_ex(bitmap_color_depth(buf), 800 * scale_, 600 * scale_);
            // Rows of one block point at its first row: at scale 2, rows 2 and 3 both use row 2's
            // memory. Widening a row once thus fills the whole block.
            for (int y = 0; y < wide_->h; ++y)
                wide_->line[y] = wide_->line[y - y % scale_];
        }
        // Rounded up to whole bytes, so a 15-bit pixel counts as 2.
        const int bytes = (bitmap_color_depth(buf) + 7) / 8;
        for (int y = 0; y < 600; ++y)
            widen_row(buf->line[y], wide_->line[y * scale_], 800, bytes, scale_);
        blit(wide_, screen, 0, 0, 0, 0, wide_->w, wide_->h);
    }
    clear_bitmap(buf);
    long long t1 = now_ns();
    seam::quiet = false;
    return static_cast<double>(t1 - t0);
}

} // namespace bench
