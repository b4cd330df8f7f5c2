#pragma once

// Replaces the ways the library ends the process from outside: its signal
// handlers abort (a core dump for a Ctrl+C), and Xlib's default for a lost
// display calls exit(), whose exit hooks can deadlock on the library's locks.
// SIGINT, SIGTERM and a lost display now end the process at once, through
// _exit, with 128 + the signal or with status 1 and one line on stderr.
// Call right after allegro_init, which installs the library's handlers.
void install_end_handlers();
