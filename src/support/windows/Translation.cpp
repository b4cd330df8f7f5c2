#include "../Translation.h"

#include "../Catalog.h"
#include "System.h"

#include <clocale>
#include <filesystem>
#include <string>
#include <windows.h>

namespace {
const char* const kDomain = "rumo-a-praia";
Catalog catalog;
} // namespace

const char* translate(const char* text) {
    const char* found = catalog.find(text);
    return found ? found : text;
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
