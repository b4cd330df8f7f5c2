#include "../EndHandlers.h"

#include <windows.h>

// Windows has no end signals: a console sends its events to a handler on a
// thread of its own instead. The status is the one the same end gives on
// Linux: 130 for Ctrl+C, 131 for Ctrl+Break (SIGQUIT's key), 129 for the
// console closed (a hang-up), 143 for a logoff or shutdown (SIGTERM).

namespace {
BOOL WINAPI end_on_console_event(DWORD event) {
    UINT status = 143;
    switch (event) {
    case CTRL_C_EVENT:
        status = 130;
        break;
    case CTRL_BREAK_EVENT:
        status = 131;
        break;
    case CTRL_CLOSE_EVENT:
        status = 129;
        break;
    default:
        break;
    }
    // At once and without exit hooks, which could wait on the library's locks
    // held by the game's thread.
    TerminateProcess(GetCurrentProcess(), status);
    return TRUE;
}

void take_console_events() {
    // The last handler added is asked first: once more after the C library's,
    // which turns Ctrl+C into a SIGINT that would end the game loudly.
    SetConsoleCtrlHandler(end_on_console_event, FALSE);
    SetConsoleCtrlHandler(end_on_console_event, TRUE);
}
} // namespace

// A Ctrl+C that the game was started with ignored (a process group started
// so) never reaches a handler: it stays ignored, as under nohup.
void block_end_signals() { take_console_events(); }

void start_quiet_ends() {}

// The close button is the window's own callback on Windows; nothing to set.
void accept_close_requests() {}

void end_quietly_without_game() {}

void install_end_handlers() { take_console_events(); }

// A console's event ends the process from its own thread, box or not:
// nothing is left to wait for.
void hold_if_ending() {}

// No shared memory to mark while the window opens.
void hold_quiet_ends() {}
void release_quiet_ends() {}

// The window's close button, on the library's window thread: at once, as
// the console's events, with status 0.
void request_quiet_end() { TerminateProcess(GetCurrentProcess(), 0); }
