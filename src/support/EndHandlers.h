#pragma once

// Replaces the ways the library ends the process from outside: its signal
// handlers print a line and abort (a core dump for a Ctrl+C), and Xlib's
// default for a lost display calls exit(), whose exit hooks can deadlock on
// the library's locks. Each quiet end below first marks for removal the
// SysV shared memory the process made (the library's screen), which
// nothing else would remove once the process has gone.

// The first thing main does, before any other thread exists: blocks SIGINT,
// SIGTERM, SIGHUP and SIGQUIT, so that every thread started later (the
// library's too) has them blocked and the library's own handlers can never
// run, not even while allegro_init waits on an X server that does not answer.
// A signal that comes now waits, pending, for one of the two below.
// SIGPIPE is ignored, so that a broken X connection is a lost display.
void block_end_signals();

// The first thing the game's thread does: starts one thread that waits for
// the blocked signals. Whichever comes first ends the process through _exit
// with 128 + its number, silently, after killing the processes the game
// started (a message box). A signal the game was started with ignored (nohup)
// stays ignored.
void start_quiet_ends();

// For a window with a close button (--desktop), before the game's thread
// starts: from here on SIGUSR1 is a close request, taken by the thread that
// start_quiet_ends starts. Without it SIGUSR1 keeps its default action.
void accept_close_requests();

// Safe on any thread, the library's X thread included, and in a signal
// handler: hands a player's request to close the window on to the thread
// that start_quiet_ends started, which ends the process as it does on a
// signal, but with status 0; while a failure's message box is up, the
// request answers the box instead, and the failure ends the game with its
// own status. The request is a SIGUSR1 to the process, so that signal ends
// a game the same way. Needs accept_close_requests.
void request_quiet_end();

// For a run that ends without the game (--help, a bad option): the signals
// end the process the same way, through handlers, from here on.
void end_quietly_without_game();

// Call right after allegro_init, which installs the library's handlers:
// puts quiet ones in their place, should anything unblock the signals, and
// makes a lost display end the process at once, with status 1 and one line
// on stderr.
void install_end_handlers();

// Call when a message box has gone, before ending the game for its sake: if
// an end signal took it down, waits for that signal's 128 + N instead.
void hold_if_ending();

// Around the window's opening, on the thread that opens it: a quiet end
// waits until it is open (for at most 2 s), so that the library's shared
// memory is marked for removal by then, or not yet made.
void hold_quiet_ends();
void release_quiet_ends();
