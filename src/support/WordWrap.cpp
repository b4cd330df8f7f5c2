#include "WordWrap.h"

namespace {
// Characters, not bytes: a UTF-8 sequence counts once.
std::size_t columns(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

// The byte length of the longest start of `word` that fits in `room` columns,
// cut after its last '/' there if it has one.
std::size_t cut_point(const std::string& word, std::size_t room) {
    std::size_t bytes = 0, used = 0, slash = 0;
    while (bytes < word.size()) {
        std::size_t next = bytes + 1;
        while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80)
            ++next;
        if (used + 1 > room) break;
        ++used;
        if (word[bytes] == '/') slash = next;
        bytes = next;
    }
    if (slash > 0 && slash < bytes) return slash;
    return bytes > 0 ? bytes : 1;
}

} // namespace

void wrap_words(const std::string& text, std::size_t width, std::string& out) {
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && columns(line) + 1 + columns(word) <= width) {
            line += ' ' + word;
            continue;
        }
        if (!line.empty()) out += line + '\n';
        while (columns(word) > width) {
            std::size_t cut = cut_point(word, width);
            out += word.substr(0, cut) + '\n';
            word.erase(0, cut);
        }
        line = word;
    }
    if (!line.empty()) out += line + '\n';
}
