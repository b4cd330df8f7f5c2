#include "../Translation.h"

#include <clocale>
#include <filesystem>
#include <libintl.h>
#include <system_error>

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

const char* translate(const char* text) { return gettext(text); }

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
