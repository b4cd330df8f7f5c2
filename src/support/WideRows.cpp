/*
 * Stretches or resamples one row of pixels, working on whole pixels and never blending them.
 * widen_row and sample_row pick a copy loop by the pixel's size in bytes, with the 1, 2 and 4 byte
 * sizes sharing a template each. Three-byte pixels have no integer type of that size and are
 * copied as bytes.
 */
#include "WideRows.h"

#include <cstdint>
#include <cstring>

namespace {
// Writes width * times pixels, which `to` must have room for. With times 3, the row A B becomes A
// A A B B B.
template <typename Pixel> void widen(const void* from, void* to, int width, int times) {
    const Pixel* in = static_cast<const Pixel*>(from);
    Pixel* out = static_cast<Pixel*>(to);
    // The common factors unrolled: this runs for every pixel of every frame.
    switch (times) {
    case 2:
        for (int x = 0; x < width; ++x, out += 2)
            out[0] = out[1] = in[x];
        return;
    case 3:
        for (int x = 0; x < width; ++x, out += 3)
            out[0] = out[1] = out[2] = in[x];
        return;
    // Also takes times 1, a plain copy; with 0 nothing is written.
    default:
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < times; ++k)
                *out++ = in[x];
    }
}

void widen3(const void* from, void* to, int width, int times) {
    const unsigned char* in = static_cast<const unsigned char*>(from);
    unsigned char* out = static_cast<unsigned char*>(to);
    for (int x = 0; x < width; ++x, in += 3)
        for (int k = 0; k < times; ++k, out += 3)
            std::memcpy(out, in, 3);
}
} // namespace

void widen_row(const void* from, void* to, int width, int bytes, int times) {
    switch (bytes) {
    case 1:
        return widen<std::uint8_t>(from, to, width, times);
    case 2:
        return widen<std::uint16_t>(from, to, width, times);
    case 3:
        return widen3(from, to, width, times);
    // Any size other than 1, 2 or 3 is handled as 4 bytes.
    default:
        return widen<std::uint32_t>(from, to, width, times);
    }
}

namespace {
// Columns may repeat or skip: 0, 0, 2 taken from A B C gives A A C. They are not checked against
// the row's width.
template <typename Pixel> void sample(const void* from, void* to, const int* columns, int count) {
    const Pixel* in = static_cast<const Pixel*>(from);
    Pixel* out = static_cast<Pixel*>(to);
    for (int k = 0; k < count; ++k)
        out[k] = in[columns[k]];
}
} // namespace

void sample_row(const void* from, void* to, const int* columns, int count, int bytes) {
    switch (bytes) {
    case 1:
        return sample<std::uint8_t>(from, to, columns, count);
    case 2:
        return sample<std::uint16_t>(from, to, columns, count);
    case 3: {
        const unsigned char* in = static_cast<const unsigned char*>(from);
        unsigned char* out = static_cast<unsigned char*>(to);
        // Columns count pixels, so column 2 starts at byte 6.
        for (int k = 0; k < count; ++k, out += 3)
            std::memcpy(out, in + 3 * columns[k], 3);
        return;
    }
    default:
        return sample<std::uint32_t>(from, to, columns, count);
    }
}
