// Preloaded into the game: two pads on a machine without joydev.
// /dev/input/js0 and js1 open the FIFOs named by $RUMO_PAD_JS0 and
// $RUMO_PAD_JS1, where a test writes struct js_event records, and the
// questions the library's driver asks of a joydev device are answered as an
// eight-axis pad would: two sticks, two triggers, a d-pad, eleven buttons.

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int kMaxFd = 1024;
bool is_pad[kMaxFd];

const char* fifo_for(const char* path) {
    if (!path) return nullptr;
    if (std::strcmp(path, "/dev/input/js0") == 0) return std::getenv("RUMO_PAD_JS0");
    if (std::strcmp(path, "/dev/input/js1") == 0) return std::getenv("RUMO_PAD_JS1");
    return nullptr;
}

using OpenFn = int (*)(const char*, int, ...);

template <typename Fn> Fn next(const char* name) {
    Fn fn = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
    if (!fn) {
        std::fprintf(stderr, "pad_shim: no %s\n", name);
        std::abort();
    }
    return fn;
}

int open_through(OpenFn real, const char* path, int flags, mode_t mode) {
    const char* fifo = fifo_for(path);
    if (!fifo || !*fifo) return real(path, flags, mode);
    // A FIFO opened for reading waits for a writer unless it is non-blocking.
    const int fd = real(fifo, flags | O_NONBLOCK, 0);
    if (fd >= 0 && fd < kMaxFd) is_pad[fd] = true;
    return fd;
}

mode_t mode_of(int flags, va_list ap) {
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(ap, int)) : 0;
}
} // namespace

extern "C" int open(const char* path, int flags, ...) {
    static OpenFn real = next<OpenFn>("open");
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = mode_of(flags, ap);
    va_end(ap);
    return open_through(real, path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
    static OpenFn real = next<OpenFn>("open64");
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = mode_of(flags, ap);
    va_end(ap);
    return open_through(real, path, flags, mode);
}

extern "C" int close(int fd) {
    using Fn = int (*)(int);
    static Fn real = next<Fn>("close");
    if (fd >= 0 && fd < kMaxFd) is_pad[fd] = false;
    return real(fd);
}

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    using Fn = int (*)(int, unsigned long, ...);
    static Fn real = next<Fn>("ioctl");
    va_list ap;
    va_start(ap, request);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    if (fd < 0 || fd >= kMaxFd || !is_pad[fd]) return real(fd, request, arg);
    switch (request) {
    case JSIOCGVERSION:
        *static_cast<__u32*>(arg) = JS_VERSION;
        return 0;
    case JSIOCGAXES:
        *static_cast<__u8*>(arg) = 8;
        return 0;
    case JSIOCGBUTTONS:
        *static_cast<__u8*>(arg) = 11;
        return 0;
    }
    if (_IOC_TYPE(request) == 'j' && _IOC_NR(request) == _IOC_NR(JSIOCGNAME(0))) {
        std::snprintf(static_cast<char*>(arg), _IOC_SIZE(request), "Test pad");
        return static_cast<int>(std::strlen(static_cast<char*>(arg)));
    }
    errno = ENOTTY;
    return -1;
}
