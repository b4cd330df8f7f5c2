// The game's fullscreen present and nothing else: a window of the screen's
// size, an 800 x 600 shared image put to a pixmap and composited, scaled
// nearest, into the fitted place, then XSync, at a steady rate. What the
// game's present costs above this is the game's own doing.
//
//   bench_bare_xrender SECONDS [RATE [pixmap]]   (RATE 200); prints presents a second

#include "FrameFit.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {
constexpr int kWidth = 800, kHeight = 600;

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void add_ns(timespec& t, long ns) {
    t.tv_nsec += ns;
    while (t.tv_nsec >= 1000000000L) {
        t.tv_nsec -= 1000000000L;
        ++t.tv_sec;
    }
}
} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    const int rate = argc > 2 ? std::atoi(argv[2]) : 200;
    Display* x = XOpenDisplay(nullptr);
    if (!x || !XShmQueryExtension(x)) {
        std::fprintf(stderr, "bench_bare_xrender: no display with MIT-SHM\n");
        return 1;
    }
    int event = 0, error = 0;
    if (!XRenderQueryExtension(x, &event, &error)) {
        std::fprintf(stderr, "bench_bare_xrender: no RENDER\n");
        return 1;
    }
    const int screen = DefaultScreen(x);
    const int sw = DisplayWidth(x, screen), sh = DisplayHeight(x, screen);
    Visual* visual = DefaultVisual(x, screen);
    const Window window =
        XCreateSimpleWindow(x, RootWindow(x, screen), 0, 0, sw, sh, 0, 0, BlackPixel(x, screen));
    XMapWindow(x, window);
    XSync(x, False);

    XShmSegmentInfo shm{};
    XImage* image = XShmCreateImage(x, visual, 24, ZPixmap, nullptr, &shm, kWidth, kHeight);
    shm.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * kHeight, IPC_CREAT | 0600);
    shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    // A pixmap on the segment needs the server to attach it for writing.
    const bool shared_pixmap = argc > 3 && std::strcmp(argv[3], "pixmap") == 0;
    shm.readOnly = shared_pixmap ? False : True;
    XShmAttach(x, &shm);
    XSync(x, False);
    shmctl(shm.shmid, IPC_RMID, nullptr);
    // A picture that is not all one colour, as the game's is not.
    for (int y = 0; y < kHeight; ++y)
        for (int i = 0; i < kWidth; ++i)
            reinterpret_cast<unsigned*>(image->data + y * image->bytes_per_line)[i] =
                static_cast<unsigned>((i * 7) ^ (y * 13)) & 0xffffff;

    // With "pixmap" the image's segment is the pixmap itself: no put a frame.
    const Pixmap pixmap = shared_pixmap
                              ? XShmCreatePixmap(x, window, shm.shmaddr, &shm, kWidth, kHeight, 24)
                              : XCreatePixmap(x, window, kWidth, kHeight, 24);
    const GC gc = XCreateGC(x, pixmap, 0, nullptr);
    XRenderPictureAttributes pad{};
    pad.repeat = RepeatPad;
    const Picture source = XRenderCreatePicture(
        x, pixmap, XRenderFindStandardFormat(x, PictStandardRGB24), CPRepeat, &pad);
    XRenderSetPictureFilter(x, source, FilterNearest, nullptr, 0);
    const Picture target =
        XRenderCreatePicture(x, window, XRenderFindVisualFormat(x, visual), 0, nullptr);
    const FrameFit fit = fit_frame(kWidth, kHeight, sw, sh);
    XTransform t{};
    t.matrix[0][0] = fixed_step(kWidth, fit.w);
    t.matrix[1][1] = fixed_step(kHeight, fit.h);
    t.matrix[2][2] = 1 << 16;
    XRenderSetPictureTransform(x, source, &t);

    const long period = 1000000000L / rate;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    long presents = 0;
    const double start = now();
    while (now() - start < seconds) {
        // A row touched each frame, as a game draws into its back buffer.
        std::memset(image->data + (presents % kHeight) * image->bytes_per_line,
                    static_cast<int>(presents & 0xff), kWidth * 4);
        if (!shared_pixmap) XShmPutImage(x, pixmap, gc, image, 0, 0, 0, 0, kWidth, kHeight, False);
        XRenderComposite(x, PictOpSrc, source, None, target, 0, 0, 0, 0, fit.x, fit.y, fit.w,
                         fit.h);
        XSync(x, False);
        ++presents;
        add_ns(next, period);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    std::printf("%.1f\n", static_cast<double>(presents) / (now() - start));
    XShmDetach(x, &shm);
    shmdt(shm.shmaddr);
    XCloseDisplay(x);
    return 0;
}
