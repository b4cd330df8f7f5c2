#include "FrameFit.h"

#include <cstdint>

FrameFit fit_frame(int frame_w, int frame_h, int area_w, int area_h) {
    FrameFit fit;
    // Width-bound or height-bound, whichever leaves the picture inside.
    if (static_cast<std::int64_t>(area_w) * frame_h <=
        static_cast<std::int64_t>(area_h) * frame_w) {
        fit.w = area_w;
        fit.h = static_cast<int>(static_cast<std::int64_t>(area_w) * frame_h / frame_w);
    } else {
        fit.h = area_h;
        fit.w = static_cast<int>(static_cast<std::int64_t>(area_h) * frame_w / frame_h);
    }
    if (fit.w < 1) fit.w = 1;
    if (fit.h < 1) fit.h = 1;
    fit.x = (area_w - fit.w) / 2;
    fit.y = (area_h - fit.h) / 2;
    return fit;
}

int fixed_step(int frame, int scaled) {
    return static_cast<int>((static_cast<std::int64_t>(frame) << 16) / scaled);
}

int sampled_pixel(int i, int step) {
    // The pixel's centre through the transform, then the nearest pixel, as
    // the server rounds it (one fixed unit down, so a centre on an edge
    // goes to the left).
    const std::int64_t centre = (static_cast<std::int64_t>(i) << 16) + 0x8000;
    const std::int64_t v = centre * step >> 16;
    return static_cast<int>((v - 1) >> 16);
}

int frame_pixel(int pos, int origin, int scaled, int frame) {
    const int i = pos - origin;
    if (i < 0 || i >= scaled) return -1;
    const int p = sampled_pixel(i, fixed_step(frame, scaled));
    return p < 0 ? 0 : (p >= frame ? frame - 1 : p);
}
