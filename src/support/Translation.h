#pragma once

#include <filesystem>
#include <string>

// A text a player reads: _ translates it where it is shown; N_ only marks a
// text for the catalogs, to be translated with _ later.
#ifdef _WIN32
// No gettext there: the same catalogs, read by the game's own Catalog.
const char* translate(const char* text);
#define _(text) translate(text)
#else
#include <libintl.h>
#define _(text) gettext(text)
#endif
#define N_(text) text

// Takes the language of the messages, and only that, from the environment
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and reads the catalogs found from
// the executable's own place, in a build tree or an install. Without a
// catalog every text stays in English. On Windows the language is the one
// of the user's interface, and the catalogs are in locale/ beside the .exe.
void start_translations();

// The keyboard driver sets every locale category from the environment; this
// puts all but the messages back to "C", so that nothing else depends on it.
void keep_only_messages_locale();

// printf into a string, for a translated format.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

#ifdef _WIN32
// The user interface's language as Windows names it ("pt-BR"), or "".
std::string windows_ui_language();

// The folder of the running .exe, for what lies beside it.
std::filesystem::path executable_folder();
#endif
