#include "Catalog.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace {
constexpr std::uint32_t kMagic = 0x950412de;

// The file's bytes, read as 32-bit words in the byte order its magic number
// gives; every read is checked against the length first.
class Words {
  public:
    explicit Words(const std::string& file) : bytes(file) {}

    bool magic() {
        std::uint32_t m = 0;
        if (!word(0, m)) return false;
        if (m == kMagic) return true;
        swapped = true;
        return word(0, m) && m == kMagic;
    }

    bool word(std::uint64_t at, std::uint32_t& out) const {
        if (at + 4 > bytes.size()) return false;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        out = swapped ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                         std::uint32_t{p[2]} << 8 | p[3])
                      : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 |
                         std::uint32_t{p[1]} << 8 | p[0]);
        return true;
    }

    // Entry `i` of the table at `table`: a length and an offset, naming a
    // string that msgfmt ends with a NUL. Up to the first NUL: a plural's
    // forms and the singular it is looked up by are separated by one.
    bool text(std::uint64_t table, std::uint32_t i, std::string& out) const {
        std::uint32_t length = 0, offset = 0;
        if (!word(table + 8 * std::uint64_t{i}, length) ||
            !word(table + 8 * std::uint64_t{i} + 4, offset))
            return false;
        const std::uint64_t end = std::uint64_t{offset} + length;
        if (end >= bytes.size() || bytes[static_cast<std::size_t>(end)] != '\0') return false;
        out.assign(bytes.c_str() + offset);
        return true;
    }

  private:
    const std::string& bytes;
    bool swapped = false;
};
} // namespace

bool Catalog::read(const std::string& bytes) {
    messages.clear();
    Words words(bytes);
    std::uint32_t revision = 0, count = 0, originals = 0, translations = 0;
    if (!words.magic() || !words.word(4, revision) || !words.word(8, count) ||
        !words.word(12, originals) || !words.word(16, translations))
        return false;
    // Revisions 0 and 1 share this layout; a later major one may not.
    if (revision >> 16 > 1) return false;
    std::map<std::string, std::string, std::less<>> read;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string original, translation;
        if (!words.text(originals, i, original) || !words.text(translations, i, translation))
            return false;
        // The empty original is the catalog's header, not a message.
        if (!original.empty()) read[original] = translation;
    }
    messages.swap(read);
    return true;
}

bool Catalog::read_file(const std::filesystem::path& path) {
    messages.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return !in.bad() && read(bytes);
}

const char* Catalog::find(const char* text) const {
    auto it = messages.find(text);
    if (it == messages.end() || it->second.empty()) return nullptr;
    return it->second.c_str();
}

std::vector<std::string> catalog_languages(const std::string& name) {
    std::string whole = name.substr(0, name.find_first_of(".@"));
    for (char& c : whole)
        if (c == '-') c = '_';
    std::vector<std::string> out;
    if (whole.empty()) return out;
    out.push_back(whole);
    const std::string language = whole.substr(0, whole.find('_'));
    if (language != whole) out.push_back(language);
    return out;
}
