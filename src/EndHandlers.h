#pragma once

// Replaces the ways the library ends the process from outside: its signal
// handlers print a line and abort (a core dump for a Ctrl+C), and Xlib's
// default for a lost display calls exit(), whose exit hooks can deadlock on
// the library's locks.

// The first thing main does, before any other thread exists: blocks SIGINT,
// SIGTERM, SIGHUP and SIGQUIT in this thread, so that every thread started
// later (the library's too) has them blocked, and starts one thread that
// waits for them. Whichever comes first ends the process through _exit with
// 128 + its number, silently, after killing the processes the game started
// (a message box). The library's own handlers then never run, not even while
// allegro_init waits on an X server that does not answer.
void start_quiet_ends();

// Call right after allegro_init, which installs the library's handlers:
// puts quiet ones in their place, should anything unblock the signals, and
// makes a lost display end the process at once, with status 1 and one line
// on stderr.
void install_end_handlers();
