#include "EndHandlers.h"

#include "Translation.h"

#include <X11/Xlib.h>
#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <sys/shm.h>
#include <unistd.h>

namespace {
const int kQuietSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// A close request: the same quiet end, with status 0. Taken only once
// accept_close_requests has run, so that without it the signal keeps its
// default action.
const int kCloseSignal = SIGUSR1;
bool close_requests = false;

// Those the game was started with ignored (SIGHUP under nohup, SIGINT and
// SIGQUIT for a shell's background job) stay ignored; set before any thread.
sigset_t started_ignored;

sigset_t all_quiet_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kQuietSignals)
        sigaddset(&set, sig);
    if (close_requests) sigaddset(&set, kCloseSignal);
    return set;
}

// The signals that end the game.
sigset_t quiet_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kQuietSignals)
        if (!sigismember(&started_ignored, sig)) sigaddset(&set, sig);
    if (close_requests) sigaddset(&set, kCloseSignal);
    return set;
}

// The lost-display line, translated before it is needed: the handler below
// may not call gettext, which takes locks. The display's name goes between.
std::string lost_before, lost_after;

void write_err(const char* text, std::size_t n) {
    ssize_t ignored = write(STDERR_FILENO, text, n);
    (void)ignored;
}
void write_err(const std::string& text) { write_err(text.data(), text.size()); }

// The parent of process `pid`, from /proc/PID/stat, or -1.
long parent_of(const char* pid) {
    char path[300], text[512];
    std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return -1;
    text[n] = '\0';
    // "PID (NAME) STATE PPID ...": NAME may hold spaces and parentheses.
    const char* after = std::strrchr(text, ')');
    char state = 0;
    long parent = -1;
    if (!after || std::sscanf(after + 1, " %c %ld", &state, &parent) != 2) return -1;
    return parent;
}

// The one process the game starts is the library's message box (xmessage,
// forked from the thread that shows it). It has the quiet signals blocked,
// inherited, so only SIGKILL ends it. Returns how many it killed.
int kill_children() {
    const long self = getpid();
    DIR* proc = opendir("/proc");
    if (!proc) return 0;
    int killed = 0;
    while (const dirent* entry = readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
        if (parent_of(entry->d_name) == self &&
            kill(static_cast<pid_t>(std::atol(entry->d_name)), SIGKILL) == 0)
            ++killed;
    }
    closedir(proc);
    return killed;
}

// The window marks its shared memory for removal once it is open; an end
// while it opens, not held off (a lost display, a handler, a window that
// took too long), would leave the segment for ever. System calls only: this
// runs in a signal handler too.
void remove_own_segments() {
    const pid_t self = getpid();
    shm_info info;
    const int last = shmctl(0, SHM_INFO, reinterpret_cast<shmid_ds*>(&info));
    for (int index = 0; index <= last; ++index) {
        shmid_ds segment;
        const int id = shmctl(index, SHM_STAT, &segment);
        if (id >= 0 && segment.shm_cpid == self) shmctl(id, IPC_RMID, nullptr);
    }
}

[[noreturn]] void end_now(int status) {
    remove_own_segments();
    _exit(status);
}

// Held while the window opens: the signal thread waits for it before the
// end, so that the screen's segment is either not made or marked by then.
// Not for ever: a display that stops answering then must not keep the game.
pthread_mutex_t opening = PTHREAD_MUTEX_INITIALIZER;
constexpr int kOpeningWaitSeconds = 2;

bool wait_for_the_window() {
    timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_sec += kOpeningWaitSeconds;
    return pthread_mutex_timedlock(&opening, &until) == 0;
}

// Set by the signal thread before it takes the box down: the thread whose
// box then returns must not end the game before the signal thread does.
std::atomic<bool> ending{false};

void* wait_for_end(void*) {
    const sigset_t set = quiet_signals();
    for (;;) {
        int sig = 0;
        if (sigwait(&set, &sig) == 0) {
            // A box is only ever up for a failure: closing the window then
            // answers the box, and the game ends with the failure's status,
            // not with a success.
            if (sig == kCloseSignal && kill_children() > 0) continue;
            ending.store(true);
            kill_children();
            if (!wait_for_the_window()) remove_own_segments();
            _exit(sig == kCloseSignal ? 0 : 128 + sig);
        }
    }
}

extern "C" void end_on_signal(int sig) { end_now(sig == kCloseSignal ? 0 : 128 + sig); }

void end_on_signals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    sigemptyset(&action.sa_mask);
    for (int sig : kQuietSignals) {
        action.sa_handler = sigismember(&started_ignored, sig) ? SIG_IGN : end_on_signal;
        sigaction(sig, &action, nullptr);
    }
    if (!close_requests) return;
    action.sa_handler = end_on_signal;
    sigaction(kCloseSignal, &action, nullptr);
}

// Called by Xlib on whichever thread saw the connection break, possibly with
// the library's locks held: nothing here may take a lock or run exit hooks.
extern "C" int end_on_lost_display(Display* display) {
    write_err(lost_before);
    const char* name = display ? DisplayString(display) : "";
    write_err(name, std::strlen(name));
    write_err(lost_after);
    end_now(1);
}

void translate_lost_display() {
    const std::string line = std::string("rumo-a-praia: ") +
                             _("lost the connection to the X display %s; the game ends") + "\n";
    const std::size_t at = line.find("%s");
    lost_before = line.substr(0, at);
    lost_after = at == std::string::npos ? "" : line.substr(at + 2);
}
} // namespace

void block_end_signals() {
    // All four, the ignored ones too: the library's handlers replace SIG_IGN
    // until install_end_handlers puts it back.
    const sigset_t set = all_quiet_signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    sigemptyset(&started_ignored);
    for (int sig : kQuietSignals) {
        struct sigaction now;
        if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN)
            sigaddset(&started_ignored, sig);
    }
    // A display that goes away while Xlib writes to it must reach the
    // lost-display handler as a write error, not end the game silently by
    // SIGPIPE's default action.
    signal(SIGPIPE, SIG_IGN);
}

void start_quiet_ends() {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attributes, wait_for_end, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    // With no thread to wait for them, handlers, though the library's replace
    // them for the moments of allegro_init.
    if (!started) end_quietly_without_game();
}

void accept_close_requests() {
    close_requests = true;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, kCloseSignal);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void request_quiet_end() { kill(getpid(), kCloseSignal); }

void end_quietly_without_game() {
    end_on_signals();
    const sigset_t set = all_quiet_signals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void hold_quiet_ends() { pthread_mutex_lock(&opening); }

void release_quiet_ends() { pthread_mutex_unlock(&opening); }

void hold_if_ending() {
    if (!ending.load()) return;
    // The end signals are blocked here: this thread only waits for the _exit.
    for (;;)
        pause();
}

void install_end_handlers() {
    translate_lost_display();
    end_on_signals();
    XSetIOErrorHandler(end_on_lost_display);
}
