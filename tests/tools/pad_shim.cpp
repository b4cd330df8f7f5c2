// Preloaded into the game: evdev pads on a machine without uinput. The
// folder $RUMO_PROBE_PAD_DIR stands in for /dev/input: each FIFO eventN there is
// a pad whose kind ("x360" or "ds4") the file kindN names, and a test writes
// struct input_event records into it. The questions SDL's Linux driver asks
// of an evdev device are answered as the real pad's driver would, with its
// ids, so that SDL's own mappings apply. A pad goes when its last writer
// closes its FIFO (read then fails with ENODEV, as for an unplugged device)
// or when its file goes; one comes when a FIFO is moved in.

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
constexpr int kMaxFd = 1024;
int pad_of_fd[kMaxFd]; // the pad's number plus one, 0 for no pad

template <typename Fn> Fn next(const char* name) {
    Fn fn = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
    if (!fn) {
        std::fprintf(stderr, "pad_shim: no %s\n", name);
        std::abort();
    }
    return fn;
}

const char* folder() {
    const char* f = std::getenv("RUMO_PROBE_PAD_DIR");
    return f && *f ? f : nullptr;
}

// /dev/input itself, in the folder's place.
bool is_input_dir(const char* path) {
    return folder() && path && std::strcmp(path, "/dev/input") == 0;
}

// The pad's number for /dev/input/eventN or FOLDER/eventN, else -1; `real`
// gets the FIFO's path.
int pad_path(const char* path, std::string* real) {
    const char* f = folder();
    if (!f || !path) return -1;
    const std::string p = path, own = std::string(f) + "/", dev = "/dev/input/";
    std::string name;
    if (p.compare(0, own.size(), own) == 0)
        name = p.substr(own.size());
    else if (p.compare(0, dev.size(), dev) == 0)
        name = p.substr(dev.size());
    else
        return -1;
    if (name.compare(0, 5, "event") != 0 || name.size() == 5) return -1;
    for (std::size_t i = 5; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return -1;
    if (real) *real = own + name;
    return std::atoi(name.c_str() + 5);
}

struct Kind {
    const char* name;
    input_id id;
    int stick_min, stick_max; // the DualShock 4's sticks rest at 128 of 0..255
};
const Kind kX360 = {"Microsoft X-Box 360 pad", {BUS_USB, 0x045e, 0x028e, 0x0114}, -32768, 32767};
const Kind kDs4 = {"Sony Interactive Entertainment Wireless Controller",
                   {BUS_USB, 0x054c, 0x09cc, 0x8111},
                   0,
                   255};

const Kind& kind_of(int pad) {
    const std::string path = std::string(folder()) + "/kind" + std::to_string(pad);
    char word[16] = {};
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        if (!std::fgets(word, sizeof word, f)) word[0] = 0;
        std::fclose(f);
    }
    return std::strncmp(word, "ds4", 3) == 0 ? kDs4 : kX360;
}

const int kButtons[] = {BTN_SOUTH,  BTN_EAST,  BTN_NORTH, BTN_WEST,   BTN_TL,    BTN_TR,
                        BTN_SELECT, BTN_START, BTN_MODE,  BTN_THUMBL, BTN_THUMBR};
const int kSticks[] = {ABS_X, ABS_Y, ABS_RX, ABS_RY};
const int kTriggers[] = {ABS_Z, ABS_RZ};
const int kHats[] = {ABS_HAT0X, ABS_HAT0Y};

void set_bit(void* bits, std::size_t size, int bit) {
    if (static_cast<std::size_t>(bit / 8) < size)
        static_cast<unsigned char*>(bits)[bit / 8] |= static_cast<unsigned char>(1 << (bit % 8));
}

int answer(int pad, unsigned long request, void* arg) {
    const Kind& kind = kind_of(pad);
    const unsigned nr = _IOC_NR(request);
    const std::size_t size = _IOC_SIZE(request);
    if (_IOC_TYPE(request) != 'E') {
        errno = ENOTTY; // joydev's questions: this is no joydev node
        return -1;
    }
    if (request == EVIOCGID) {
        *static_cast<input_id*>(arg) = kind.id;
        return 0;
    }
    if (nr == _IOC_NR(EVIOCGNAME(0))) {
        std::snprintf(static_cast<char*>(arg), size, "%s", kind.name);
        return static_cast<int>(std::strlen(static_cast<char*>(arg)) + 1);
    }
    if (nr >= _IOC_NR(EVIOCGBIT(0, 0)) && nr < _IOC_NR(EVIOCGBIT(EV_MAX, 0))) {
        std::memset(arg, 0, size);
        switch (nr - _IOC_NR(EVIOCGBIT(0, 0))) {
        case 0:
            for (int type : {EV_SYN, EV_KEY, EV_ABS})
                set_bit(arg, size, type);
            break;
        case EV_KEY:
            for (int b : kButtons)
                set_bit(arg, size, b);
            break;
        case EV_ABS:
            for (const int* list : {kSticks, kTriggers, kHats})
                for (int i = 0; i < (list == kSticks ? 4 : 2); ++i)
                    set_bit(arg, size, list[i]);
            break;
        }
        return static_cast<int>(size);
    }
    if (nr >= _IOC_NR(EVIOCGABS(0)) && nr < _IOC_NR(EVIOCGABS(ABS_MAX + 1)) &&
        _IOC_DIR(request) == _IOC_READ) {
        const int axis = static_cast<int>(nr - _IOC_NR(EVIOCGABS(0)));
        input_absinfo info = {};
        if (axis == ABS_HAT0X || axis == ABS_HAT0Y) {
            info.minimum = -1;
            info.maximum = 1;
        } else if (axis == ABS_Z || axis == ABS_RZ) {
            info.maximum = 255;
        } else {
            info.minimum = kind.stick_min;
            info.maximum = kind.stick_max;
            info.value = (kind.stick_min + kind.stick_max + 1) / 2;
        }
        *static_cast<input_absinfo*>(arg) = info;
        return 0;
    }
    if (nr == _IOC_NR(EVIOCGKEY(0)) || nr == _IOC_NR(EVIOCGPROP(0))) {
        std::memset(arg, 0, size); // nothing held, no properties
        return static_cast<int>(size);
    }
    errno = EINVAL;
    return -1;
}

using OpenFn = int (*)(const char*, int, ...);

int open_through(OpenFn real, const char* path, int flags, mode_t mode) {
    std::string fifo;
    const int pad = pad_path(path, &fifo);
    if (pad < 0) return real(path, flags, mode);
    // Read-only, so that the test's closing its end is the unplugging; a
    // FIFO opened for reading waits for a writer unless it is non-blocking.
    const int fd = real(fifo.c_str(), O_RDONLY | O_NONBLOCK | (flags & O_CLOEXEC), 0);
    if (fd >= 0 && fd < kMaxFd) pad_of_fd[fd] = pad + 1;
    return fd;
}

mode_t mode_of(int flags, va_list ap) {
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(ap, int)) : 0;
}

// A pad's FIFO as the character device it stands for, each with its own
// device number, as SDL tells devices apart by it.
template <typename Stat> void as_device(int pad, Stat* st) {
    st->st_mode = (st->st_mode & ~S_IFMT) | S_IFCHR;
    st->st_rdev = makedev(13, 64 + pad);
}

template <typename Stat, typename Fn> int stat_through(Fn real, const char* path, Stat* st) {
    if (is_input_dir(path)) return real(folder(), st);
    std::string fifo;
    const int pad = pad_path(path, &fifo);
    if (pad < 0) return real(path, st);
    const int status = real(fifo.c_str(), st);
    if (status == 0) as_device(pad, st);
    return status;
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
    if (fd >= 0 && fd < kMaxFd) pad_of_fd[fd] = 0;
    return real(fd);
}

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    using Fn = ssize_t (*)(int, void*, size_t);
    static Fn real = next<Fn>("read");
    const ssize_t got = real(fd, buffer, count);
    if (got == 0 && fd >= 0 && fd < kMaxFd && pad_of_fd[fd]) {
        errno = ENODEV; // every writer gone: the pad was pulled out
        return -1;
    }
    return got;
}

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    using Fn = int (*)(int, unsigned long, ...);
    static Fn real = next<Fn>("ioctl");
    va_list ap;
    va_start(ap, request);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    if (fd < 0 || fd >= kMaxFd || !pad_of_fd[fd]) return real(fd, request, arg);
    return answer(pad_of_fd[fd] - 1, request, arg);
}

extern "C" int stat(const char* path, struct stat* st) noexcept {
    using Fn = int (*)(const char*, struct stat*);
    static Fn real = next<Fn>("stat");
    return stat_through(real, path, st);
}

extern "C" int stat64(const char* path, struct stat64* st) noexcept {
    using Fn = int (*)(const char*, struct stat64*);
    static Fn real = next<Fn>("stat64");
    return stat_through(real, path, st);
}

// A program built against glibc before 2.33 calls these in stat's place.
extern "C" int __xstat(int version, const char* path, struct stat* st) noexcept {
    using Fn = int (*)(int, const char*, struct stat*);
    static Fn real = next<Fn>("__xstat");
    return stat_through([version](const char* p, struct stat* s) { return real(version, p, s); },
                        path, st);
}

extern "C" int __xstat64(int version, const char* path, struct stat64* st) noexcept {
    using Fn = int (*)(int, const char*, struct stat64*);
    static Fn real = next<Fn>("__xstat64");
    return stat_through([version](const char* p, struct stat64* s) { return real(version, p, s); },
                        path, st);
}

extern "C" int inotify_add_watch(int fd, const char* path, uint32_t mask) noexcept {
    using Fn = int (*)(int, const char*, uint32_t);
    static Fn real = next<Fn>("inotify_add_watch");
    return real(fd, is_input_dir(path) ? folder() : path, mask);
}

extern "C" int scandir(const char* path, dirent*** list, int (*filter)(const dirent*),
                       int (*compare)(const dirent**, const dirent**)) {
    using Fn = int (*)(const char*, dirent***, int (*)(const dirent*),
                       int (*)(const dirent**, const dirent**));
    static Fn real = next<Fn>("scandir");
    return real(is_input_dir(path) ? folder() : path, list, filter, compare);
}

extern "C" ssize_t __read_chk(int fd, void* buffer, size_t count, size_t size) {
    if (count > size) std::abort();
    return read(fd, buffer, count);
}
