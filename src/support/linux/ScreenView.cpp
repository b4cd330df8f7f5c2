#include "../ScreenView.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <allegro.h>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xalleg.h>

// One of the view's two frames: its image, the pixmap the server reads it
// from (lying on the image's segment where the server can) and the picture
// it is scaled from.
struct ViewFrame {
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    Pixmap pixmap = 0;
    Picture source = 0;
};

struct ScreenView {
    Display* x = nullptr;
    Window window = 0;
    bool shared = false;
    // The pixmaps lie on the images' segments: a present puts nothing.
    bool shared_pixmap = false;
    GC gc = nullptr;
    Picture target = 0;
    // The game draws into one frame while the other is the one last shown:
    // memory the server has just read costs the game three times as much to
    // write at once (bench/run.sh --fullscreen), so it is written a frame later.
    ViewFrame frames[2];
    int back = 0;
    bool shown = false; // the frame last shown is the other one
    FrameFit fit;
};

namespace {
// libXrender, opened when a view is: a machine without it scales on the CPU.
struct Render {
    decltype(&XRenderQueryExtension) query_extension;
    decltype(&XRenderFindVisualFormat) find_visual_format;
    decltype(&XRenderFindStandardFormat) find_standard_format;
    decltype(&XRenderCreatePicture) create_picture;
    decltype(&XRenderSetPictureFilter) set_picture_filter;
    decltype(&XRenderSetPictureTransform) set_picture_transform;
    decltype(&XRenderComposite) composite;
} render;

template <typename F> bool find(void* library, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(library, name));
    return f != nullptr;
}

bool load_render() {
    static const bool loaded = [] {
        void* library = dlopen("libXrender.so.1", RTLD_NOW | RTLD_LOCAL);
        return library && find(library, "XRenderQueryExtension", render.query_extension) &&
               find(library, "XRenderFindVisualFormat", render.find_visual_format) &&
               find(library, "XRenderFindStandardFormat", render.find_standard_format) &&
               find(library, "XRenderCreatePicture", render.create_picture) &&
               find(library, "XRenderSetPictureFilter", render.set_picture_filter) &&
               find(library, "XRenderSetPictureTransform", render.set_picture_transform) &&
               find(library, "XRenderComposite", render.composite);
    }();
    return loaded;
}

bool attach_failed = false;
extern "C" int note_attach_failure(Display*, XErrorEvent*) {
    attach_failed = true;
    return 0;
}

// A shared image whose segment is marked for removal as soon as both sides
// hold it, so that no end of the run leaves it behind; nullptr when the
// server cannot share (another machine's, or no MIT-SHM).
XImage* shared_image(Display* x, XShmSegmentInfo& shm, Visual* visual, int w, int h) {
    if (!XShmQueryExtension(x)) return nullptr;
    XImage* image = XShmCreateImage(x, visual, 24, ZPixmap, nullptr, &shm, w, h);
    if (!image) return nullptr;
    shm.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * h, IPC_CREAT | 0600);
    if (shm.shmid < 0) {
        XDestroyImage(image);
        return nullptr;
    }
    shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    // Writable, so that a pixmap can lie on it; nothing but the game draws there.
    shm.readOnly = False;
    attach_failed = false;
    XSync(x, False);
    int (*before)(Display*, XErrorEvent*) = XSetErrorHandler(note_attach_failure);
    const bool attached = image->data != reinterpret_cast<char*>(-1) && XShmAttach(x, &shm) &&
                          (XSync(x, False), !attach_failed);
    XSetErrorHandler(before);
    shmctl(shm.shmid, IPC_RMID, nullptr);
    if (!attached) {
        if (image->data != reinterpret_cast<char*>(-1)) shmdt(image->data);
        image->data = nullptr;
        XDestroyImage(image);
        return nullptr;
    }
    return image;
}

// The library's own connection belongs to its X thread; only its name is read.
const char* library_display() { return _xwin.display ? DisplayString(_xwin.display) : nullptr; }

XImage* plain_image(Display* x, Visual* visual, int w, int h) {
    char* data = static_cast<char*>(std::calloc(static_cast<size_t>(w) * h, 4));
    if (!data) return nullptr;
    XImage* image = XCreateImage(x, visual, 24, ZPixmap, 0, data, w, h, 32, w * 4);
    if (!image) std::free(data);
    return image;
}
} // namespace

ScreenView* open_screen_view(int frame_w, int frame_h) {
    const char* display = library_display();
    Display* x = display && load_render() ? XOpenDisplay(display) : nullptr;
    if (!x) return nullptr;
    // The drawing window, whose coordinates the pointer is read in.
    const Window window = _xwin.window;
    int event = 0, error = 0;
    XWindowAttributes a;
    // The frame's pixels are the server's own only on a 24-bit TrueColor
    // visual with 8-bit channels in that order.
    if (!render.query_extension(x, &event, &error) || !XGetWindowAttributes(x, window, &a) ||
        a.depth != 24 || a.visual->red_mask != 0xff0000 || a.visual->green_mask != 0xff00 ||
        a.visual->blue_mask != 0xff) {
        XCloseDisplay(x);
        return nullptr;
    }
    XRenderPictFormat* window_format = render.find_visual_format(x, a.visual);
    XRenderPictFormat* frame_format = render.find_standard_format(x, PictStandardRGB24);
    if (!window_format || !frame_format) {
        XCloseDisplay(x);
        return nullptr;
    }
    auto* v = new ScreenView;
    v->x = x;
    v->window = window;
    // Both frames on shared segments, or neither.
    ViewFrame& first = v->frames[0];
    first.image = shared_image(x, first.shm, a.visual, frame_w, frame_h);
    v->frames[1].image =
        first.image ? shared_image(x, v->frames[1].shm, a.visual, frame_w, frame_h) : nullptr;
    v->shared = v->frames[1].image != nullptr;
    if (first.image && !v->shared) {
        XShmDetach(x, &first.shm);
        shmdt(first.shm.shmaddr);
        first.image->data = nullptr;
        XDestroyImage(first.image);
        first.image = nullptr;
    }
    for (ViewFrame& f : v->frames) {
        if (!v->shared) f.image = plain_image(x, a.visual, frame_w, frame_h);
        if (!f.image || f.image->bits_per_pixel != 32 || f.image->bytes_per_line != frame_w * 4) {
            XCloseDisplay(x);
            delete v;
            return nullptr;
        }
    }
    Bool pixmaps = False;
    int major = 0, minor = 0;
    v->shared_pixmap = v->shared && XShmQueryVersion(x, &major, &minor, &pixmaps) && pixmaps &&
                       XShmPixmapFormat(x) == ZPixmap;
    XRenderPictureAttributes pad{};
    // Samples past the frame's edge repeat the edge, not black.
    pad.repeat = RepeatPad;
    for (ViewFrame& f : v->frames) {
        f.pixmap = v->shared_pixmap
                       ? XShmCreatePixmap(x, window, f.shm.shmaddr, &f.shm, frame_w, frame_h, 24)
                       : XCreatePixmap(x, window, frame_w, frame_h, 24);
        f.source = render.create_picture(x, f.pixmap, frame_format, CPRepeat, &pad);
        render.set_picture_filter(x, f.source, FilterNearest, nullptr, 0);
    }
    v->gc = XCreateGC(x, v->frames[0].pixmap, 0, nullptr);
    v->target = render.create_picture(x, window, window_format, 0, nullptr);
    return v;
}

std::uint32_t* view_row(ScreenView* v, int y) {
    XImage* image = v->frames[v->back].image;
    return reinterpret_cast<std::uint32_t*>(image->data + y * image->bytes_per_line);
}

namespace {
void show_frame(ScreenView* v, const FrameFit& fit, ViewFrame& f) {
    const int w = f.image->width, h = f.image->height;
    if (fit.w != v->fit.w || fit.h != v->fit.h) {
        XTransform t{};
        t.matrix[0][0] = fixed_step(w, fit.w);
        t.matrix[1][1] = fixed_step(h, fit.h);
        t.matrix[2][2] = 1 << 16;
        for (ViewFrame& each : v->frames)
            render.set_picture_transform(v->x, each.source, &t);
    }
    v->fit = fit;
    if (v->shared_pixmap) {
        // Nothing to put: the server reads the frame where the game drew it.
    } else if (v->shared)
        XShmPutImage(v->x, f.pixmap, v->gc, f.image, 0, 0, 0, 0, w, h, False);
    else
        XPutImage(v->x, f.pixmap, v->gc, f.image, 0, 0, 0, 0, w, h);
    render.composite(v->x, PictOpSrc, f.source, None, v->target, 0, 0, 0, 0, fit.x, fit.y, fit.w,
                     fit.h);
    XSync(v->x, False);
}
} // namespace

void show_view(ScreenView* v, const FrameFit& fit) {
    show_frame(v, fit, v->frames[v->back]);
    v->shown = true;
    v->back ^= 1;
}

void show_view_again(ScreenView* v, const FrameFit& fit) {
    if (v->shown) show_frame(v, fit, v->frames[v->back ^ 1]);
}

bool show_desktop_pointer() {
    const char* display = library_display();
    Display* x = display ? XOpenDisplay(display) : nullptr;
    if (!x) return false;
    const Window window = _xwin.window;
    // The window keeps the cursor once this connection has gone.
    const Cursor arrow = XCreateFontCursor(x, XC_left_ptr);
    XDefineCursor(x, window, arrow);
    XFreeCursor(x, arrow);
    XCloseDisplay(x);
    return true;
}

namespace {
// The window manager's is the outer of the library's two windows.
Window managed_window() { return _xwin.wm_window ? _xwin.wm_window : _xwin.window; }

// action: 1 adds fullscreen to the managed window's state, 2 toggles it.
void send_fullscreen_state(Display* x, Window managed, long action) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = managed;
    e.xclient.message_type = XInternAtom(x, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = action;
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False));
    e.xclient.data.l[3] = 1; // a normal application
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
}
} // namespace

void ask_fullscreen() {
    const char* display = library_display();
    Display* x = display ? XOpenDisplay(display) : nullptr;
    if (!x) return;
    send_fullscreen_state(x, managed_window(), 1);
    XCloseDisplay(x);
}

namespace {
// The connection that follows the managed window, for the whole run.
Display* watcher = nullptr;
Window watched = 0;
int watched_w = 0, watched_h = 0;
} // namespace

bool let_window_resize(int most_w, int most_h) {
    const char* display = library_display();
    watcher = display ? XOpenDisplay(display) : nullptr;
    if (!watcher) return false;
    watched = managed_window();
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = 400;
    hints->min_height = 300;
    hints->max_width = most_w;
    hints->max_height = most_h;
    XSetWMNormalHints(watcher, watched, hints);
    XFree(hints);
    XSelectInput(watcher, watched, StructureNotifyMask);
    // Bars and the grown part are black until a frame covers them.
    XSetWindowBackground(watcher, _xwin.window, BlackPixel(watcher, DefaultScreen(watcher)));
    XWindowAttributes a;
    if (XGetWindowAttributes(watcher, watched, &a)) watched_w = a.width, watched_h = a.height;
    XFlush(watcher);
    return true;
}

bool window_resized(int& w, int& h) {
    if (!watcher) return false;
    int new_w = watched_w, new_h = watched_h;
    while (XPending(watcher)) {
        XEvent e;
        XNextEvent(watcher, &e);
        if (e.type == ConfigureNotify && e.xconfigure.window == watched)
            new_w = e.xconfigure.width, new_h = e.xconfigure.height;
    }
    if (new_w == watched_w && new_h == watched_h) return false;
    watched_w = new_w;
    watched_h = new_h;
    XResizeWindow(watcher, _xwin.window, static_cast<unsigned>(new_w),
                  static_cast<unsigned>(new_h));
    XClearWindow(watcher, _xwin.window);
    XSync(watcher, False);
    w = new_w;
    h = new_h;
    return true;
}

void toggle_fullscreen() {
    if (!watcher) return;
    send_fullscreen_state(watcher, watched, 2);
    XFlush(watcher);
}

bool read_pointer(int& x, int& y) {
    if (!watcher) return false;
    Window root = 0, child = 0;
    int root_x = 0, root_y = 0;
    unsigned int mask = 0;
    return XQueryPointer(watcher, _xwin.window, &root, &child, &root_x, &root_y, &x, &y, &mask);
}
