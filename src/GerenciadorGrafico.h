#pragma once

// Starts the library, opens the 800 x 600 window and installs the input
// drivers. Also the one place that ends the process on an error.
class GerenciadorGrafico {
  public:
    void init();
    void deinit();

    // Reports a fatal error on stderr (and in a message box once the window
    // is open), then ends the process with a non-zero status.
    [[noreturn]] static void fail(const char* text);
};
