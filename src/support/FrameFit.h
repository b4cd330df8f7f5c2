#pragma once

// Where a frame goes when it is shown as large as an area holds with its
// aspect kept, and which of its pixels each pixel of the area shows. The
// sampling is the X server's nearest filter, in its 16.16 fixed point, so
// that a scaler on the CPU, the server and the pointer agree to the pixel.

struct FrameFit {
    int x = 0, y = 0, w = 0, h = 0;
};

// The largest w x h of frame_w x frame_h's aspect inside area_w x
// area_h, centred (the rest is black bars).
FrameFit fit_frame(int frame_w, int frame_h, int area_w, int area_h);

// The 16.16 step from a scaled pixel to the next, back in the frame: the
// value of the scale transform.
int fixed_step(int frame, int scaled);

// The frame's pixel that scaled pixel i (0 at the picture's edge) shows.
int sampled_pixel(int i, int step);

// The frame's pixel under scaled position `pos`, or -1 outside the
// picture (on a bar).
int frame_pixel(int pos, int origin, int scaled, int frame);
