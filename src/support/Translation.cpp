#include "Translation.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

// The catalogs' folder as seen from the installed executable's folder.
#ifndef RUMO_LOCALE_FROM_GAME
#define RUMO_LOCALE_FROM_GAME "../../../share/locale"
#endif

namespace {
const char* const kDomain = "rumo-a-praia";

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
} // namespace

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
