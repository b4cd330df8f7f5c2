// The .mo reader of the Windows build, run here: it finds what msgfmt wrote,
// in either byte order, and refuses a damaged or cut-short catalog whole.

#include "Catalog.h"
#include "MoFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void put_word(std::string& file, std::size_t at, std::uint32_t w) {
    for (int i = 0; i < 4; ++i)
        file[at + i] = static_cast<char>((w >> (8 * i)) & 0xff);
}

std::string text_or_null(const char* found) { return found ? found : "(none)"; }

// One message of a .po file: the key a .mo looks it up by (the context and
// the original, split by EOT) and its translation, a plural's first form.
struct PoEntry {
    std::string id, str;
};

// The text of a .po line's quoted string, its C escapes undone.
std::string unquoted(const std::string& line) {
    std::string out;
    const std::size_t open = line.find('"'), close = line.rfind('"');
    for (std::size_t i = open + 1; i < close; ++i) {
        if (line[i] != '\\') {
            out += line[i];
            continue;
        }
        const char c = line[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    return out;
}

// The messages msgunfmt reads from the catalog at `mo`.
std::vector<PoEntry> msgunfmt(const std::filesystem::path& mo) {
    const std::string command = std::string(RUMO_MSGUNFMT) + " --no-wrap '" + mo.string() + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::vector<PoEntry> out;
    std::string* field = nullptr;
    std::string context, ignored;
    char buffer[8192];
    std::string line;
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        line += buffer;
        if (line.back() != '\n') continue;
        if (line.rfind("msgctxt ", 0) == 0) {
            context = unquoted(line);
            field = &context;
        } else if (line.rfind("msgid ", 0) == 0) {
            out.push_back({});
            if (!context.empty()) out.back().id = context + '\x04';
            context.clear();
            out.back().id += unquoted(line);
            field = &out.back().id;
        } else if (line.rfind("msgstr ", 0) == 0 || line.rfind("msgstr[0] ", 0) == 0) {
            out.back().str = unquoted(line);
            field = &out.back().str;
        } else if (line.rfind("msgid_plural ", 0) == 0 || line.rfind("msgstr[", 0) == 0) {
            field = &ignored;
        } else if (line[0] == '"' && field) {
            *field += unquoted(line);
        }
        line.clear();
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

} // namespace

TEST(Catalog, FindsEachMessageInEitherByteOrder) {
    for (bool big_endian : {false, true})
        for (bool tables_last : {false, true}) {
            SCOPED_TRACE(big_endian ? "big-endian" : "little-endian");
            SCOPED_TRACE(tables_last ? "tables after the strings" : "tables first");
            Catalog catalog;
            ASSERT_TRUE(catalog.read(mo_file(sample_entries(), big_endian, 0, tables_last)));
            // clang-format off
        const struct { const char* text; const char* want; } cases[] = {
            {"missing", "arquivo n\xc3\xa3o encontrado"},
            {"a boat",  "um barco"},  // a plural: found by its singular, its first form
            {"empty",   nullptr},     // untranslated: the caller keeps the English
            {"",        nullptr},     // the header is no message
            {"absent",  nullptr},
            {"missin",  nullptr},
        };
            // clang-format on
            for (const auto& c : cases) {
                SCOPED_TRACE(c.text);
                EXPECT_EQ(text_or_null(catalog.find(c.text)), text_or_null(c.want));
            }
        }
}

TEST(Catalog, ReadsTheGamesCatalogsAsMsgfmtWroteThem) {
    Catalog catalog;
    ASSERT_TRUE(catalog.read_file(RUMO_BUILD_LOCALE "/pt_BR/LC_MESSAGES/rumo-a-praia.mo"));
    EXPECT_EQ(text_or_null(catalog.find("missing")), "arquivo n\xc3\xa3o encontrado");
    EXPECT_EQ(text_or_null(catalog.find("cannot use picture \"%s\":")),
              "n\xc3\xa3o \xc3\xa9 poss\xc3\xadvel usar a imagem \"%s\":");
    // The English catalog holds every message as it is.
    ASSERT_TRUE(catalog.read_file(RUMO_BUILD_LOCALE "/en/LC_MESSAGES/rumo-a-praia.mo"));
    EXPECT_EQ(text_or_null(catalog.find("missing")), "missing");
    EXPECT_FALSE(catalog.read_file(RUMO_BUILD_LOCALE "/xx/LC_MESSAGES/rumo-a-praia.mo"));
}

// msgunfmt's answer for every message of the build's catalogs, the help's
// many lines among them: the reader must find each one whole.
TEST(Catalog, AgreesWithMsgunfmtOnEveryMessageOfTheBuild) {
    int catalogs = 0;
    for (const auto& language : std::filesystem::directory_iterator(RUMO_BUILD_LOCALE)) {
        const std::filesystem::path mo = language.path() / "LC_MESSAGES" / "rumo-a-praia.mo";
        if (!std::filesystem::exists(mo)) continue;
        SCOPED_TRACE(mo.string());
        ++catalogs;
        Catalog catalog;
        ASSERT_TRUE(catalog.read_file(mo));
        const std::vector<PoEntry> entries = msgunfmt(mo);
        std::size_t messages = 0, lines = 0;
        for (const PoEntry& e : entries) {
            if (e.id.empty()) continue; // the header
            ++messages;
            lines += static_cast<std::size_t>(std::count(e.str.begin(), e.str.end(), '\n'));
            EXPECT_EQ(text_or_null(catalog.find(e.id.c_str())), e.str.empty() ? "(none)" : e.str)
                << e.id;
        }
        EXPECT_EQ(catalog.size(), messages);
        EXPECT_GT(lines, 20u) << "no message of many lines to compare";
    }
    EXPECT_GE(catalogs, 2);
}

TEST(Catalog, RefusesADamagedCatalogWhole) {
    const std::string good = mo_file(sample_entries());
    // Words of the header by offset; the entries' tables follow at 28.
    const std::size_t count = 8, originals = 12, first_length = 28, first_offset = 32;
    // clang-format off
    const struct { const char* what; std::size_t at; std::uint32_t word; } cases[] = {
        {"another magic number",            0,            0x12345678},
        {"a later major revision",          4,            0x00020000},
        {"more entries than the tables",    count,        1000},
        {"a table past the end",            originals,    0xfffffff0},
        {"a string past the end",           first_offset, 0xfffffff0},
        {"a string running past the end",   first_length, 0xfffffff0},
        {"a string without its NUL",        first_length, 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = good;
        put_word(bad, c.at, c.word);
        Catalog catalog;
        ASSERT_TRUE(catalog.read(good));
        EXPECT_FALSE(catalog.read(bad));
        // Nothing of the catalog read before it stays either.
        EXPECT_EQ(catalog.size(), 0u);
        EXPECT_EQ(catalog.find("missing"), nullptr);
    }
    // A minor revision reads as revision 0.
    std::string minor = good;
    put_word(minor, 4, 1);
    EXPECT_TRUE(Catalog().read(minor));
}

// Cut short anywhere: inside a string, or, with the tables last, inside the
// file's last word.
TEST(Catalog, RefusesEveryCutShortCatalog) {
    for (bool tables_last : {false, true}) {
        const std::string good = mo_file(sample_entries(), false, 0, tables_last);
        for (std::size_t n = 0; n < good.size(); ++n) {
            Catalog catalog;
            EXPECT_FALSE(catalog.read(good.substr(0, n)))
                << "cut to " << n << " bytes" << (tables_last ? ", tables last" : "");
        }
    }
}

TEST(Catalog, LanguagesToLookForFromEitherSpelling) {
    // clang-format off
    const struct { const char* name; std::vector<std::string> want; } cases[] = {
        {"pt-BR",        {"pt_BR", "pt"}},  // Windows' name
        {"pt_BR.UTF-8",  {"pt_BR", "pt"}},  // POSIX's
        {"pt-PT",        {"pt_PT", "pt"}},
        {"en-US",        {"en_US", "en"}},
        {"en",           {"en"}},
        {"sr_RS@latin",  {"sr_RS", "sr"}},
        {"",             {}},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(catalog_languages(c.name), c.want) << c.name;
}
