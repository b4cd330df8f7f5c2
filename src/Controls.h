#pragma once

#include "Gamepads.h"

#include <allegro.h>

// The game's control scheme, the one table of it: the players and the menus
// read their keys here, and the pads are handed it (main, use_gamepads) to
// press the same keys. Player 2's keys are places on the keyboard, whatever
// the layout prints there (KeyPlaces).
inline constexpr ControlScheme kControls = {
    {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT},                                 // the menus
    {{KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT}, {KEY_W, KEY_S, KEY_D, KEY_A}}, // players 1 and 2
    KEY_ENTER,                                                               // choose
    KEY_ESC,                                                                 // back
};
