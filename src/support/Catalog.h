#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A message catalog in the .mo format that msgfmt writes, for a system
// without gettext (Windows). Every offset and length is checked against the
// file's size before it is used, so a damaged or cut-short catalog is
// refused whole and the texts stay in English.
class Catalog {
  public:
    // Replaces what the catalog holds with the messages in `bytes`. False,
    // and an empty catalog, when `bytes` is not a whole, sound catalog.
    bool read(const std::string& bytes);

    // Reads the file at `path` the same way; false when it is missing too.
    bool read_file(const std::filesystem::path& path);

    // The translation of `text`, or nullptr when the catalog has none; the
    // pointer lives as long as the catalog's contents do.
    const char* find(const char* text) const;

    std::size_t size() const { return messages.size(); }

  private:
    std::map<std::string, std::string, std::less<>> messages;
};

// The catalog folders to look in for a language name in either spelling,
// "pt-BR" (Windows) or "pt_BR.UTF-8" (POSIX): the whole name without its
// encoding, then the language alone ("pt_BR", "pt"). Empty for no name.
std::vector<std::string> catalog_languages(const std::string& name);
