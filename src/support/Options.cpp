/*
 * Turns the command line into an Options value, going through the arguments once from left to
 * right. option_value recognises an option that takes a value in either spelling, parse_number
 * checks that value, and usage_error reports a problem and builds the result that ends the run.
 * Help, version and the first error return at once, so arguments after them are not looked at.
 * Nothing here exits the process; the caller acts on exit_status.
 */
#include "Options.h"

#include "Translation.h"

#include <cstdio>
#include <cstring>
#include <string>

#ifndef RUMO_VERSION
#define RUMO_VERSION "unknown"
#endif

namespace {
// N_ only marks these constants for the catalogs. They are initialised once, so the translation
// has to be looked up with _ where they are printed.
const char* const kUsage = N_("usage: rumo-a-praia [--fps N] [--gamepads] [--desktop] [--scale N] "
                              "[--fullscreen] [-h | --help] [--version]");

const char* const kHelp =
    // TRANSLATORS: follows the usage line; keep the lines within 80 columns.
    N_("Rumo à Praia: two boats travel together from the sea to the beach, steered\n"
       "by two players on one keyboard, in an 800 x 600 window.\n"
       "\n"
       "  --fps N     show at most N frames a second (1 to 1000). Without it the\n"
       "              game runs as fast as the machine draws, as designed: a boat\n"
       "              moves one pixel a frame, so it crosses the 800-pixel screen\n"
       "              in under a second on a current machine. The player's pace is\n"
       "              --fps 200, about 4 seconds a crossing; the desktop menu's\n"
       "              entry and scripts/play.sh start the game at that pace.\n"
       "  --gamepads  run the game with pads beside the keys: pad 1 steers player 1,\n"
       "              pad 2 player 2; a lone pad is player 1's, and player 2 keeps\n"
       "              W, A, S and D. The left stick, the d-pad and the right stick\n"
       "              steer, and are the arrow keys in the menus; the triggers\n"
       "              never steer. South (A, cross) is Enter; east (B, circle) is\n"
       "              back: Escape in play, the dialog and the credits, nothing in\n"
       "              the root menu; Start opens the exit dialog in play. No pad\n"
       "              press quits: leave through \"Sair\". Pads plugged in while\n"
       "              playing steer at once. The desktop menu's entry and\n"
       "              scripts/play.sh pass it.\n"
       "  -h, --help  print this help and exit\n"
       "  --version   print the version and exit\n"
       "\n"
       "Keys: player 1 steers with the arrow keys, player 2 with the four keys at the\n"
       "places of W, A, S and D on a US keyboard, whatever the layout (Z, Q, S and D\n"
       "on AZERTY).\n"
       "In the menus, the arrow keys move the highlight and Enter chooses; the\n"
       "left mouse button works too. Escape during play opens the exit dialog;\n"
       "Escape in the root menu quits at once. Escape in the credits goes back to\n"
       "the root menu, and held longer than a tenth of a second it quits from there.\n"
       "\n"
       "The game reads its pictures from Arquivos/Imagens below the folder it is\n"
       "started from; the installed command starts it from the right folder.\n");

const char* const kWindowHelp =
    // TRANSLATORS: the last paragraph of the help; keep the lines within 80 columns.
    N_("Window:\n"
       "  --desktop   give the window the game's name, class and icon, so that the\n"
       "              desktop shows it as the game's, and let its close button end\n"
       "              the game at once; the desktop menu's entry and scripts/play.sh\n"
       "              pass it. The window can then be resized and maximised, the\n"
       "              picture following it, and F11 or Alt+Enter turns fullscreen\n"
       "              on and off; the game pauses while the window is in the\n"
       "              background. Without it the window is the library's plain one.\n"
       "  --scale N   a window N times as wide and as high (1 to 4, default 1),\n"
       "              each pixel of the game an N x N block. When N does not fit\n"
       "              the desktop, the largest that fits, said on stderr.\n"
       "  --fullscreen\n"
       "              fill the screen: the picture as large as it holds, its shape\n"
       "              kept, on black bars; no key or pointer is taken from the\n"
       "              desktop. The X server scales it, nearest pixel: the game's\n"
       "              own work stays that of a plain window, the server's grows\n"
       "              with the screen (Windows, or a server without RENDER, scales\n"
       "              on the CPU, dearer). Overrides --scale. The desktop entry's\n"
       "              \"Fullscreen\" passes it.\n");

// Returns a fresh Options with status 2, so whatever was read from earlier arguments is dropped.
// The callers pass `problem` already translated and formatted.
Options usage_error(const std::string& problem) {
    std::fprintf(stderr, "rumo-a-praia: %s; %s\n", problem.c_str(), _(kUsage));
    return {2, 0};
}

// A whole number from 1 to `most`, digits only.
bool parse_number(const char* text, int most, int& number) {
    std::size_t n = std::strlen(text);
    // Four digits at most keep value at 9999 or below, so the sum cannot overflow an int. Leading
    // zeros count towards the length: "0200" is read as 200, "00200" is refused. The empty value
    // of "--fps=" is refused here too.
    if (n == 0 || n > 4) return false;
    int value = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Signs, spaces and decimal points are refused here as well, so "+5" and "1.5" are not
        // numbers.
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    if (value < 1 || value > most) return false;
    // Written only on success: a refused text leaves the caller's number as it was.
    number = value;
    return true;
}

// The value of option `name` at argv[i], given as "NAME VALUE" or
// "NAME=VALUE", or nullptr when `arg` is another option; `missing` is
// set when the value is not there.
const char* option_value(const std::string& name, int argc, char** argv, int& i, bool& missing) {
    const std::string arg = argv[i];
    missing = false;
    if (arg == name) {
        if (i + 1 >= argc) {
            missing = true;
            return nullptr;
        }
        // Moves the caller's index onto the value, so that the loop's own increment steps past it.
        // The next argument is taken whatever it looks like: in "--fps --desktop" the value is
        // "--desktop", which parse_number then refuses.
        return argv[++i];
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // For "--fps=200" the name is 5 long and the value starts at offset 6. The pointer goes into
    // argv, not into the local arg, which is gone after the return.
    if (arg.rfind(name + "=", 0) == 0) return argv[i] + name.size() + 1;
    return nullptr;
}
} // namespace

Options read_options(int argc, char** argv) {
    // The two members without a default in the struct: -1 lets the game run, 0 leaves it unpaced.
    // A repeated option overwrites the earlier value, so "--fps 60 --fps 200" ends with 200.
    Options options{-1, 0};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("%s\n%s\n%s", _(kUsage), _(kHelp), _(kWindowHelp));
            return {0, 0};
        }
        if (arg == "--version") {
            // TRANSLATORS: the command's name and its version number.
            std::printf(_("rumo-a-praia %s\n"), RUMO_VERSION);
            return {0, 0};
        }
        bool missing = false;
        // nullptr has two meanings, another option or a value left out, and `missing` tells them
        // apart. When a value is returned, i may already stand on it.
        if (const char* value = option_value("--fps", argc, argv, i, missing)) {
            if (!parse_number(value, 1000, options.frame_rate))
                return usage_error(
                    format_text(_("--fps takes a whole number from 1 to 1000, not \"%s\""), value));
            continue;
        }
        // Has to be tested before the next option_value call, which resets the flag.
        if (missing) return usage_error(_("--fps needs a number of frames a second"));
        if (const char* value = option_value("--scale", argc, argv, i, missing)) {
            if (!parse_number(value, 4, options.scale))
                return usage_error(
                    format_text(_("--scale takes a whole number from 1 to 4, not \"%s\""), value));
            continue;
        }
        if (missing) return usage_error(_("--scale needs a whole number from 1 to 4"));
        if (arg == "--gamepads") {
            options.gamepads = true;
            continue;
        }
        if (arg == "--fullscreen") {
            options.fullscreen = true;
            continue;
        }
        if (arg == "--desktop") {
            options.desktop = true;
            continue;
        }
        // Reached by anything not matched above, including plain words and a switch given a value,
        // such as "--desktop=1".
        return usage_error(format_text(_("unknown option \"%s\""), arg.c_str()));
    }
    return options;
}
