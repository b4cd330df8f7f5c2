#include "../Translation.h"

#include "../Catalog.h"

#include <clocale>
#include <cstdlib>
#include <emscripten.h>
#include <string>

// The page preloads the catalogs under /game/locale and names the player's
// language in LANG, from ?lang= or the browser's languages.
namespace {
Catalog catalog;

EM_JS(void, set_page_words, (const char* ended, const char* again, const char* fullscreen), {
    Module.pageTexts = {
        ended : UTF8ToString(ended),
        again : UTF8ToString(again),
        fullscreen : UTF8ToString(fullscreen)
    };
    if (Module.pageTextsReady) Module.pageTextsReady();
});

// The page's own words, in the game's language: it has no catalog of its own.
void give_the_page_its_words() {
    set_page_words(_("The game has ended."), _("Play again"), _("Fullscreen"));
}
} // namespace

const char* translate(const char* text) {
    const char* found = catalog.find(text);
    return found ? found : text;
}

void start_translations() {
    const char* language = std::getenv("LANG");
    for (const std::string& name : catalog_languages(language ? language : ""))
        if (catalog.read_file("/game/locale/" + name + "/LC_MESSAGES/rumo-a-praia.mo")) break;
    give_the_page_its_words();
}

// The messages' language is the catalog's; nothing reads the C library's.
void keep_only_messages_locale() { std::setlocale(LC_ALL, "C"); }
