#include "Translation.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include "Catalog.h"

#include <windows.h>
#endif

// The catalogs' folder as seen from the installed executable's folder.
#ifndef RUMO_LOCALE_FROM_GAME
#define RUMO_LOCALE_FROM_GAME "../../../share/locale"
#endif

namespace {
const char* const kDomain = "rumo-a-praia";

#ifndef _WIN32
// A build tree keeps its catalogs in locale/ beside the executable, which an
// install never has. Looked at first: a build tree's installed-relative
// folder can be a real one (/usr/local/share/locale for a build under
// /usr/local/src/x/build) that lacks the game's catalogs.
std::string catalogs_folder(const std::filesystem::path& game_folder) {
    std::error_code ec;
    const std::filesystem::path beside = game_folder / "locale";
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
    return (game_folder / RUMO_LOCALE_FROM_GAME).lexically_normal().string();
}
#endif
} // namespace

#ifdef _WIN32
namespace {
Catalog catalog;
}

const char* translate(const char* text) {
    const char* found = catalog.find(text);
    return found ? found : text;
}

std::string windows_ui_language() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const LCID id = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (LCIDToLocaleName(id, name, LOCALE_NAME_MAX_LENGTH, 0) == 0) return "";
    std::string out;
    for (const wchar_t* c = name; *c; ++c)
        out += static_cast<char>(*c < 128 ? *c : '?');
    return out;
}

std::filesystem::path executable_folder() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return ".";
        if (n < path.size()) break;
        path.resize(path.size() * 2);
    }
    return std::filesystem::path(path.data()).parent_path();
}

void start_translations() {
    // The catalogs and the messages are UTF-8; so is the console's output.
    SetConsoleOutputCP(CP_UTF8);
    const std::filesystem::path folder = executable_folder() / "locale";
    for (const std::string& language : catalog_languages(windows_ui_language())) {
        const std::filesystem::path file =
            folder / language / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
        if (catalog.read_file(file)) return;
    }
}

// Nothing of the library touches the C library's locale on Windows, and the
// messages' language is the catalog's, not the locale's.
void keep_only_messages_locale() { std::setlocale(LC_ALL, "C"); }
#else
void start_translations() {
    std::error_code ec;
    const std::filesystem::path game = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    const std::string folder = catalogs_folder(game.parent_path());
    std::setlocale(LC_MESSAGES, "");
    bindtextdomain(kDomain, folder.c_str());
    // The catalogs are UTF-8, and so is the output, whatever LC_CTYPE says.
    bind_textdomain_codeset(kDomain, "UTF-8");
    textdomain(kDomain);
}

void keep_only_messages_locale() {
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    const std::string keep = messages ? messages : "C";
    std::setlocale(LC_ALL, "C");
    std::setlocale(LC_MESSAGES, keep.c_str());
}
#endif

std::string format_text(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::vector<char> text(n > 0 ? static_cast<std::size_t>(n) + 1 : 1, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    return text.data();
}
