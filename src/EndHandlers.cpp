#include "EndHandlers.h"

#include <X11/Xlib.h>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {
void write_err(const char* text) {
    ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

extern "C" void end_on_signal(int sig) { _exit(128 + sig); }

// Called by Xlib on whichever thread saw the connection break, possibly with
// the library's locks held: nothing here may take a lock or run exit hooks.
extern "C" int end_on_lost_display(Display* display) {
    write_err("rumo-a-praia: lost the connection to the X display ");
    write_err(display ? DisplayString(display) : "");
    write_err("; the game ends\n");
    _exit(1);
}
} // namespace

void install_end_handlers() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = end_on_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    XSetIOErrorHandler(end_on_lost_display);
}
