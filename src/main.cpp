#include "BigStack.h"
#include "Controls.h"
#include "EndHandlers.h"
#include "FramePacer.h"
#include "Gamepads.h"
#include "Options.h"
#include "Principal.h"
#include "Translation.h"
#include "Window.h"

#include <allegro.h>

namespace {
void play(void*) {
    start_quiet_ends();
    Principal principal;
}
} // namespace

// The process ends here, with the command line answered or once the game's
// thread returns (its root menu left); GerenciadorGrafico ends it on a
// fatal error of the game, EndHandlers on an end signal or a lost display.
int main(int argc, char** argv) {
    block_end_signals();
    start_translations();
    const Options options = read_options(argc, argv);
    if (options.exit_status >= 0) {
        end_quietly_without_game();
        return options.exit_status;
    }
    set_frame_rate(options.frame_rate);
    use_gamepads(options.gamepads, kControls);
    if (options.gamepads) wait_for_the_pointer();
    set_window_options(options.desktop, options.scale, options.fullscreen);
    if (options.desktop) accept_close_requests();
    run_on_big_stack(play, nullptr, kBigStackBytes);
    return 0;
}
END_OF_MAIN()

#if defined(__SANITIZE_ADDRESS__)
// The players' sheets, the cursor and the menu pictures are kept until the
// process ends, by design, and so is SDL with the D-Bus connection it opens
// for the pads (their thread runs to the end); the leak checker is told not
// to report them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:liballeg.so\nleak:libSDL2\nleak:libdbus-1.so\n";
}
#endif
