#include "Options.h"

#include "Translation.h"

#include <cstdio>
#include <cstring>
#include <string>

#ifndef RUMO_VERSION
#define RUMO_VERSION "unknown"
#endif

namespace {
const char* const kUsage = N_("usage: rumo-a-praia [--fps N] [--gamepads] [-h | --help] [--version]");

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
       "  --gamepads  steer with pads beside the keys: pad 1 steers player 1, pad 2\n"
       "              player 2; a lone pad is player 1's, and player 2 keeps W, A,\n"
       "              S and D. Any stick or d-pad steers; in the menus a pad's\n"
       "              directions are the arrow keys, its first button Enter and its\n"
       "              second Escape. A pad plugged in later is seen at the next\n"
       "              start. The desktop menu's entry and scripts/play.sh pass it.\n"
       "  -h, --help  print this help and exit\n"
       "  --version   print the version and exit\n"
       "\n"
       "Keys: player 1 steers with the arrow keys, player 2 with W, A, S and D.\n"
       "In the menus, the arrow keys move the highlight and Enter chooses; the\n"
       "left mouse button works too. Escape during play opens the exit dialog;\n"
       "Escape in the root menu quits at once. Escape in the credits goes back to\n"
       "the root menu, and held longer than a tenth of a second it quits from there.\n"
       "\n"
       "The game reads its pictures from Arquivos/Imagens below the folder it is\n"
       "started from; the installed command starts it from the right folder.\n");

Options usage_error(const std::string& problem) {
    std::fprintf(stderr, "rumo-a-praia: %s; %s\n", problem.c_str(), _(kUsage));
    return {2, 0};
}

// A whole number from 1 to 1000, digits only.
bool parse_rate(const char* text, int& rate) {
    std::size_t n = std::strlen(text);
    if (n == 0 || n > 4) return false;
    int value = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    if (value < 1 || value > 1000) return false;
    rate = value;
    return true;
}
} // namespace

Options read_options(int argc, char** argv) {
    int rate = 0;
    bool gamepads = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("%s\n%s", _(kUsage), _(kHelp));
            return {0, 0};
        }
        if (arg == "--version") {
            // TRANSLATORS: the command's name and its version number.
            std::printf(_("rumo-a-praia %s\n"), RUMO_VERSION);
            return {0, 0};
        }
        if (arg == "--fps" || arg.rfind("--fps=", 0) == 0) {
            const char* value = nullptr;
            if (arg == "--fps") {
                if (i + 1 >= argc) return usage_error(_("--fps needs a number of frames a second"));
                value = argv[++i];
            } else {
                value = argv[i] + 6;
            }
            if (!parse_rate(value, rate))
                return usage_error(
                    format_text(_("--fps takes a whole number from 1 to 1000, not \"%s\""), value));
            continue;
        }
        if (arg == "--gamepads") {
            gamepads = true;
            continue;
        }
        return usage_error(format_text(_("unknown option \"%s\""), arg.c_str()));
    }
    return {-1, rate, gamepads};
}
