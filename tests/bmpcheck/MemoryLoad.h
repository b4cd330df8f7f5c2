#pragma once

// Runs the library's BMP reader over bytes in memory and notes whether it
// asked for bytes past their end: the reader never says so itself, it just
// goes on with 0xFF bytes and makes up pixels.

#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace memload {

struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    bool past_end = false;
};

inline int m_getc(void* u) {
    Source* s = static_cast<Source*>(u);
    if (s->pos < s->size) return s->data[s->pos++];
    s->past_end = true;
    return EOF;
}
inline int m_ungetc(int c, void* u) {
    Source* s = static_cast<Source*>(u);
    if (s->pos > 0) --s->pos;
    return c;
}
inline long m_fread(void* p, long n, void* u) {
    Source* s = static_cast<Source*>(u);
    std::size_t want = n > 0 ? static_cast<std::size_t>(n) : 0;
    std::size_t got = want < s->size - s->pos ? want : s->size - s->pos;
    if (got) std::memcpy(p, s->data + s->pos, got);
    s->pos += got;
    if (got < want) s->past_end = true;
    return static_cast<long>(got);
}
inline int m_fseek(void* u, int offset) {
    Source* s = static_cast<Source*>(u);
    if (offset < 0 || static_cast<std::size_t>(offset) > s->size - s->pos) {
        s->past_end = true;
        return -1;
    }
    s->pos += static_cast<std::size_t>(offset);
    return 0;
}
inline int m_feof(void* u) {
    Source* s = static_cast<Source*>(u);
    return s->pos >= s->size;
}
inline int m_none(void*) { return 0; }
inline int m_putc(int, void*) { return EOF; }
inline long m_fwrite(const void*, long, void*) { return 0; }

// The reader behind load_bitmap for ".bmp" names, over `data`.
inline BITMAP* load(const std::uint8_t* data, std::size_t size, bool* past_end) {
    static PACKFILE_VTABLE vtable = {m_none,   m_getc,  m_ungetc, m_fread, m_putc,
                                     m_fwrite, m_fseek, m_feof,   m_none};
    Source source{data, size};
    PACKFILE* f = pack_fopen_vtable(&vtable, &source);
    if (!f) return nullptr;
    BITMAP* bmp = load_bmp_pf(f, nullptr);
    pack_fclose(f);
    *past_end = source.past_end;
    return bmp;
}

} // namespace memload
