// The .mo reader of the Windows build, run here: it finds what msgfmt wrote,
// in either byte order, and refuses a damaged or cut-short catalog whole.

#include "Catalog.h"
#include "MoFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void put_word(std::string& file, std::size_t at, std::uint32_t w) {
    for (int i = 0; i < 4; ++i)
        file[at + i] = static_cast<char>((w >> (8 * i)) & 0xff);
}

std::string text_or_null(const char* found) { return found ? found : "(none)"; }

} // namespace

TEST(Catalog, FindsEachMessageInEitherByteOrder) {
    for (bool big_endian : {false, true}) {
        SCOPED_TRACE(big_endian ? "big-endian" : "little-endian");
        Catalog catalog;
        ASSERT_TRUE(catalog.read(mo_file(sample_entries(), big_endian)));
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

TEST(Catalog, RefusesEveryCutShortCatalog) {
    const std::string good = mo_file(sample_entries());
    for (std::size_t n = 0; n < good.size(); ++n) {
        Catalog catalog;
        EXPECT_FALSE(catalog.read(good.substr(0, n))) << "cut to " << n << " bytes";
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
