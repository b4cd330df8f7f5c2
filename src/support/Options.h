#pragma once

// What the command line asks for.
struct Options {
    // The status to end the run with, once --help or --version is answered
    // on stdout or a bad command line with one usage line on stderr; -1 when
    // the game is to run.
    int exit_status;
    // --fps N, or 0: unpaced.
    int frame_rate;
    // --gamepads: pads beside the keyboard.
    bool gamepads = false;
    // --desktop: the window's name, class and icon, and its close button.
    bool desktop = false;
    // --scale N: the window N times 800 x 600.
    int scale = 1;
    // --fullscreen: the frame as large as the screen holds.
    bool fullscreen = false;
};

// Reads the command line before anything of the library starts. Prints the
// answers but ends nothing, and sets nothing: main ends the run with the
// status, or hands the rate to the pacer and the rest to the window.
Options read_options(int argc, char** argv);
