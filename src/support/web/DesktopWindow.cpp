#include "../DesktopWindow.h"

// A page is no desktop window: the tab's title is the library's.
void name_desktop_window(const char*) {}

void dress_desktop_window(const char*) {}
