#pragma once

// Writes .mo catalogs as msgfmt lays them out, for the reader's tests and
// its fuzzer's seeds: a header of seven words, the originals' table, the
// translations' table, then the strings, each ended by a NUL.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using MoEntries = std::vector<std::pair<std::string, std::string>>;

// With `tables_last` the two tables follow the strings, as the format allows
// though msgfmt never writes it: the file then ends in a word, not a string.
inline std::string mo_file(const MoEntries& entries, bool big_endian = false,
                           std::uint32_t revision = 0, bool tables_last = false) {
    std::string out;
    auto word = [&](std::uint32_t w) {
        for (int i = 0; i < 4; ++i) {
            const int shift = big_endian ? 24 - 8 * i : 8 * i;
            out += static_cast<char>((w >> shift) & 0xff);
        }
    };
    const auto n = static_cast<std::uint32_t>(entries.size());
    std::uint32_t strings_size = 0;
    for (const auto& entry : entries)
        strings_size += static_cast<std::uint32_t>(entry.first.size() + entry.second.size() + 2);
    const std::uint32_t originals = tables_last ? 28 + strings_size : 28;
    const std::uint32_t translations = originals + 8 * n;
    std::uint32_t at = tables_last ? 28 : translations + 8 * n;
    word(0x950412de);
    word(revision);
    word(n);
    word(originals);
    word(translations);
    word(0); // no hash table
    word(at);
    std::string strings;
    std::vector<std::uint32_t> table;
    for (int side = 0; side < 2; ++side)
        for (const auto& entry : entries) {
            const std::string& text = side == 0 ? entry.first : entry.second;
            table.push_back(static_cast<std::uint32_t>(text.size()));
            table.push_back(at + static_cast<std::uint32_t>(strings.size()));
            strings += text;
            strings += '\0';
        }
    if (tables_last) out += strings;
    for (std::uint32_t w : table)
        word(w);
    return tables_last ? out : out + strings;
}

// A small catalog as msgfmt sorts it: the header first, then a plural (the
// singular and the plural, and the translation's forms, split by a NUL), a
// message left untranslated and one with a non-ASCII translation.
inline MoEntries sample_entries() {
    return {
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {std::string("a boat\0%d boats", 15), std::string("um barco\0%d barcos", 18)},
        {"empty", ""},
        {"missing", "arquivo n\xc3\xa3o encontrado"},
    };
}
