#pragma once

#include <string>
#include <vector>

// Starts the library, opens the 800 x 600 window, installs the input drivers
// and checks every picture. Ends the process on the game's fatal errors (no
// display, no window, a bad picture); EndHandlers ends it on a signal or a
// lost display, and main in every other case.
class GerenciadorGrafico {
  public:
    void init();
    void deinit();

    // Reports a fatal error and ends the process with `status`: on stderr as
    // one line, the parts joined by spaces; once the library has started,
    // also in a message box as box_text gives it.
    [[noreturn]] static void fail(const std::vector<std::string>& parts, int status = 1);
    [[noreturn]] static void fail(const char* text, int status = 1);

  private:
    // The message box's text: each part starts a line, the last after an
    // empty one when there are three or more, and no line is longer than 80
    // characters (words are carried over; a longer word, a path say, is cut
    // after a '/' or at 80).
    static std::string box_text(const std::vector<std::string>& parts);

    friend struct Probe;
};
