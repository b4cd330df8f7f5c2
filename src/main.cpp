#include "BigStack.h"
#include "EndHandlers.h"
#include "Options.h"
#include "Principal.h"
#include "Translation.h"

#include <allegro.h>

namespace {
void play(void*) {
    start_quiet_ends();
    Principal principal;
}
} // namespace

int main(int argc, char** argv) {
    block_end_signals();
    start_translations();
    const int status = read_options(argc, argv);
    if (status >= 0) {
        end_quietly_without_game();
        return status;
    }
    run_on_big_stack(play, nullptr, kBigStackBytes);
    return 0;
}
END_OF_MAIN()

#if defined(__SANITIZE_ADDRESS__)
// The players' sheets, the cursor and the menu pictures are kept until the
// process ends, by design; the leak checker is told not to report them.
extern "C" const char* __lsan_default_suppressions() { return "leak:liballeg.so\n"; }
#endif
