#pragma once

// Player 2's keys are places on the keyboard, whatever the layout prints on
// them. Right before install_keyboard: tells the library's keyboard driver to
// report the keys of the typing block by their place where it would name them
// after the layout's symbols (X11); nothing where the driver reports places
// already (Windows' DirectInput) or there is no display to ask (headless).
void pin_key_places();
