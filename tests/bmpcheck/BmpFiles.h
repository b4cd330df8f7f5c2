#pragma once

// Small BMP files built in memory, and where each header field lies, shared
// by every test that writes, patches or reads BMP files and by the fuzzer's
// seed corpus.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bmpfiles {

using Bytes = std::vector<std::uint8_t>;

// Field offsets: the 14-byte file header, then the 40-byte header, its bit
// masks after it; the 12-byte header has 16-bit width and height instead.
constexpr std::size_t kFileSize = 2, kOffset = 10, kInfoSize = 14, kWidth = 18, kHeight = 22,
                      kBits = 28, kCompression = 30, kColoursUsed = 46, kMasks = 54;
constexpr std::size_t kCoreWidth = 18, kCoreHeight = 20;

struct Rgb {
    std::uint8_t r, g, b;
};

// Four colours that survive every format's reduction (6-bit palettes,
// 5-bit channels) unchanged.
inline const std::vector<Rgb>& colours() {
    static const std::vector<Rgb> c = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    return c;
}

// A picture as palette indices, rows top to bottom.
struct Picture {
    int w, h;
    std::vector<int> index;
    int at(int x, int y) const { return index[static_cast<std::size_t>(y * w + x)]; }
};

// Diagonal stripes over the first n colours.
inline Picture stripes(int w, int h, int n) {
    Picture p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.index.push_back((x + 2 * y) % n);
    return p;
}

inline void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xffff);
    put16(b, at + 2, v >> 16);
}
inline std::uint32_t get16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8);
}
inline std::uint32_t get32(const Bytes& b, std::size_t at) {
    return get16(b, at) | get16(b, at + 2) << 16;
}
inline void add16(Bytes& b, std::uint32_t v) {
    b.resize(b.size() + 2);
    put16(b, b.size() - 2, v);
}
inline void add32(Bytes& b, std::uint32_t v) {
    b.resize(b.size() + 4);
    put32(b, b.size() - 4, v);
}

inline Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3 };

// Headers and palette; `pixels` is appended as given.
struct Layout {
    int w = 0, h = 0, bits = 24;
    std::uint32_t compression = kRgb;
    int palette = -1;  // entries written; -1: 2^bits for paletted depths, none otherwise
    bool core = false; // the 12-byte header with 3-byte palette entries
    std::vector<std::uint32_t> masks; // written after a 40-byte header
};

inline Bytes assemble(const Layout& l, const Bytes& pixels) {
    int entries = l.palette >= 0 ? l.palette : (l.bits <= 8 ? 1 << l.bits : 0);
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    add32(b, 0); // file size, set below
    add32(b, 0);
    add32(b, 0); // pixel data offset, set below
    if (l.core) {
        add32(b, 12);
        add16(b, static_cast<std::uint32_t>(l.w));
        add16(b, static_cast<std::uint32_t>(l.h));
        add16(b, 1);
        add16(b, static_cast<std::uint32_t>(l.bits));
    } else {
        add32(b, 40);
        add32(b, static_cast<std::uint32_t>(l.w));
        add32(b, static_cast<std::uint32_t>(l.h));
        add16(b, 1);
        add16(b, static_cast<std::uint32_t>(l.bits));
        add32(b, l.compression);
        add32(b, static_cast<std::uint32_t>(pixels.size()));
        add32(b, 2835);
        add32(b, 2835);
        add32(b, static_cast<std::uint32_t>(entries));
        add32(b, 0);
    }
    for (std::uint32_t m : l.masks)
        add32(b, m);
    const auto& c = colours();
    for (int i = 0; i < entries; ++i) {
        Rgb col = c[static_cast<std::size_t>(i) % c.size()];
        b.push_back(col.b);
        b.push_back(col.g);
        b.push_back(col.r);
        if (!l.core) b.push_back(0);
    }
    put32(b, kOffset, static_cast<std::uint32_t>(b.size()));
    b.insert(b.end(), pixels.begin(), pixels.end());
    put32(b, kFileSize, static_cast<std::uint32_t>(b.size()));
    return b;
}

// Uncompressed rows, bottom-up, padded to 4 bytes. At 1, 4 and 8 bits the
// indices are written as they are, so a picture may name colours past colours().
inline Bytes rows(const Picture& p, int bits, std::uint32_t red_mask = 0x7c00) {
    const auto& c = colours();
    Bytes out;
    for (int y = p.h - 1; y >= 0; --y) {
        Bytes row;
        for (int x = 0; x < p.w; ++x) {
            int i = p.at(x, y);
            Rgb col = bits > 8 ? c[static_cast<std::size_t>(i)] : Rgb{};
            if (bits == 1) {
                if (x % 8 == 0) row.push_back(0);
                row.back() = static_cast<std::uint8_t>(row.back() | (i << (7 - x % 8)));
            } else if (bits == 4) {
                if (x % 2 == 0) row.push_back(0);
                row.back() = static_cast<std::uint8_t>(row.back() | (i << (x % 2 ? 0 : 4)));
            } else if (bits == 8) {
                row.push_back(static_cast<std::uint8_t>(i));
            } else if (bits == 16) {
                std::uint32_t v = red_mask == 0xf800
                                      ? (col.r >> 3u) << 11 | (col.g >> 2u) << 5 | col.b >> 3u
                                      : (col.r >> 3u) << 10 | (col.g >> 3u) << 5 | col.b >> 3u;
                add16(row, v);
            } else {
                row.push_back(col.b);
                row.push_back(col.g);
                row.push_back(col.r);
                if (bits == 32) row.push_back(0);
            }
        }
        while (row.size() % 4)
            row.push_back(0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The whole uncompressed file for a picture.
inline Bytes uncompressed(const Picture& p, int bits, bool core = false, int palette = -1) {
    Layout l;
    l.w = p.w;
    l.h = p.h;
    l.bits = bits;
    l.core = core;
    l.palette = palette;
    return assemble(l, rows(p, bits));
}

inline Bytes bitfields(const Picture& p, int bits, std::vector<std::uint32_t> masks) {
    Layout l;
    l.w = p.w;
    l.h = p.h;
    l.bits = bits;
    l.compression = kBitfields;
    l.masks = masks;
    return assemble(l, rows(p, bits, masks[0]));
}

inline Bytes rle(int w, int h, int bits, const Bytes& stream, int palette = -1) {
    Layout l;
    l.w = w;
    l.h = h;
    l.bits = bits;
    l.compression = bits == 8 ? kRle8 : kRle4;
    l.palette = palette;
    return assemble(l, stream);
}

} // namespace bmpfiles
