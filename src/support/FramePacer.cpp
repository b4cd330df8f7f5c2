#include "FramePacer.h"

#include "Clock.h"

namespace {
using frame_clock::kSecond;
using frame_clock::ns;

int rate = 0;
// Deadlines are base + frames / rate seconds, computed from the count so
// that rounding never accumulates.
ns base = 0;
ns frames = 0;
bool started = false;
} // namespace

void set_frame_rate(int frames_per_second) {
    rate = frames_per_second;
    started = false;
}

void pace_frame() {
    if (rate <= 0) return frame_clock::no_wait();
    const ns current = frame_clock::now();
    if (!started) {
        started = true;
        base = current;
        frames = 0;
    }
    ns deadline = base + (frames + 1) * kSecond / rate;
    if (deadline <= current) {
        // Late: this frame has waited long enough. The schedule starts again
        // from it, so the frames after a pause or a slow frame never hurry.
        base = current;
        frames = 0;
        return frame_clock::no_wait();
    }
    frame_clock::sleep_until(deadline);
    ++frames;
}
