#pragma once

#include <string>

// A text a player reads: _ translates it where it is shown; N_ only marks a
// text for the catalogs, to be translated with _ later.
#define _(text) translate(text)
#define N_(text) text

// The text's translation in the messages' language, or the text itself.
// Through gettext on Linux; on Windows, which has none, through the same
// catalogs read by the game's own Catalog.
const char* translate(const char* text) __attribute__((format_arg(1)));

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
