#pragma once

// Reads the command line before anything of the library starts. Answers
// --help and --version on stdout, and a bad command line with one usage line
// on stderr; returns the exit status then, or -1 when the game is to run
// (with the frame rate set, if --fps was given).
int read_options(int argc, char** argv);
