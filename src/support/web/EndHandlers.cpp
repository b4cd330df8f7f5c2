#include "../EndHandlers.h"

// A page has no end signals and no display to lose: closing the tab ends
// everything at once, and the page itself shows how a run ended.

void block_end_signals() {}

void start_quiet_ends() {}

void accept_close_requests() {}

void end_quietly_without_game() {}

void install_end_handlers() {}

void hold_if_ending() {}

void request_quiet_end() {}

void hold_quiet_ends() {}

void release_quiet_ends() {}
