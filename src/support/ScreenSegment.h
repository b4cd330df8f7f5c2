#pragma once

// Right after the window opens. The library's X screen is a SysV segment
// that only allegro_exit removes, and the quiet ends leave by _exit: marked
// now, it goes with the last process that has it attached, however the game
// ends. Windows' screen is no such segment: nothing to do there.
void remove_screen_segment_with_the_game();
