#include "BmpCheck.h"

#include "Translation.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The rules below follow what the library's BMP reader (Allegro 4.4) really
// does, not the format's documentation:
// - it knows only the 12-byte (OS/2) and 40-byte (Windows) info headers;
// - it reads 32-bit header fields without sign extension on 64-bit systems,
//   so a negative (top-down) height becomes a huge one and the load fails;
// - it never seeks: the palette is every byte between the headers and the
//   pixel data offset, and the pixels follow it (or the bit masks, for
//   BI_BITFIELDS, whatever the offset says);
// - past the end of the file it reads 0xFF bytes, so uncompressed data must
//   be all there, and an RLE stream must end (by its marker or by the end of
//   the last line) before the file does;
// - its RLE decoders write runs, literals and skips without bounds checks;
// - colours missing from a short palette come out of uninitialised memory.
namespace {

using u64 = std::uint64_t;
using i64 = std::int64_t;

constexpr u64 kFileHeader = 14;
constexpr u64 kCoreHeader = 12;
constexpr u64 kInfoHeader = 40;
constexpr u64 kMaskBytes = 12;
constexpr i64 kMaxSide = 16384;
// Two copies live at once while loading (file depth, then screen depth).
constexpr i64 kMaxArea = i64{1} << 25;
constexpr u64 kMaxOffset = 0x7fffffff; // the reader keeps the palette size in an int

constexpr u64 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;

// A file the library's reader would misread; the detail is a format whose
// %s directives take the numbers, in order.
template <typename... Numbers> std::string bad(const char* detail, Numbers... numbers) {
    std::string what = _(detail);
    if constexpr (sizeof...(numbers) > 0)
        what = format_text(what.c_str(), std::to_string(numbers).c_str()...);
    return format_text(_("not a readable BMP: %s"), what.c_str());
}

u64 le16(const unsigned char* p) { return u64{p[0]} | u64{p[1]} << 8; }
u64 le32(const unsigned char* p) { return le16(p) | le16(p + 2) << 16; }

struct File {
    std::FILE* f = nullptr;
    ~File() {
        if (f) std::fclose(f);
    }
};

// Colours the reader takes from the palette bytes: Windows entries take 4
// bytes (the last one may lack its pad byte), OS/2 entries 3; at most 256.
u64 palette_colours(u64 bytes, bool windows) {
    u64 entries = windows ? (bytes + 1) / 4 : bytes / 3;
    return entries > 256 ? 256 : entries;
}

std::string colour_problem(unsigned index, u64 colours) {
    return bad(N_("pixel colour %s is past the %s-colour palette"), index, colours);
}

// Uncompressed 1, 4 and 8-bit rows: every pixel must name a colour the file gives.
std::string check_indices(std::FILE* f, i64 w, i64 h, unsigned bits, u64 row_bytes, u64 colours) {
    if (colours >= (u64{1} << bits)) return "";
    // The header's limits keep a row far below 4 GiB: it fits a 32-bit size_t.
    const std::size_t width = static_cast<std::size_t>(w);
    std::vector<unsigned char> row(static_cast<std::size_t>(row_bytes));
    for (i64 y = 0; y < h; ++y) {
        if (std::fread(row.data(), 1, row.size(), f) != row.size()) return _("unreadable");
        for (std::size_t x = 0; x < width; ++x) {
            unsigned v;
            if (bits == 8) {
                v = row[x];
            } else if (bits == 4) {
                v = (row[x / 2] >> (x % 2 ? 0 : 4)) & 15u;
            } else {
                v = (row[x / 8] >> (7 - x % 8)) & 1u;
            }
            if (v >= colours) return colour_problem(v, colours);
        }
    }
    return "";
}

// Walks an RLE stream the way the reader's decoder does and refuses anything
// that would make it write outside the picture or read past the file.
std::string check_rle(std::FILE* f, u64 avail, i64 w, i64 h, bool rle4, u64 colours) {
    const std::string past_picture = bad(N_("RLE data runs past the picture"));
    const std::string past_file = bad(N_("RLE data runs past the end of the file"));
    u64 used = 0;
    auto take = [&](u64 n, unsigned char* out) {
        if (n > avail - used) return false;
        used += n;
        return std::fread(out, 1, static_cast<std::size_t>(n), f) == n;
    };
    unsigned char buf[256];
    i64 line = h - 1;
    for (;;) {
        i64 pos = 0;
        bool eol = false;
        while (!eol) {
            unsigned char cmd[2];
            if (!take(2, cmd)) return past_file;
            if (cmd[0] > 0) {
                if (pos + cmd[0] > w) return past_picture;
                unsigned hi = cmd[1] >> 4, lo = cmd[1] & 15u;
                if (!rle4 && cmd[1] >= colours) return colour_problem(cmd[1], colours);
                if (rle4 && hi >= colours) return colour_problem(hi, colours);
                if (rle4 && cmd[0] > 1 && lo >= colours) return colour_problem(lo, colours);
                pos += cmd[0];
            } else if (cmd[1] == 0) {
                eol = true;
            } else if (cmd[1] == 1) {
                return "";
            } else if (cmd[1] == 2) {
                unsigned char d[2];
                if (!take(2, d)) return past_file;
                if (pos + d[0] > w || line - d[1] < 0) return past_picture;
                pos += d[0];
                line -= d[1];
            } else {
                unsigned n = cmd[1];
                if (pos + n > w) return past_picture;
                // RLE8 literals are padded to 16 bits; RLE4 ones are read 16 bits at a time.
                u64 bytes = rle4 ? 2 * ((n + 3) / 4) : n + (n % 2);
                if (!take(bytes, buf)) return past_file;
                for (unsigned j = 0; j < n; ++j) {
                    unsigned v = rle4 ? (buf[j / 2] >> (j % 2 ? 0 : 4)) & 15u : buf[j];
                    if (v >= colours) return colour_problem(v, colours);
                }
                pos += n;
            }
            // The decoder's own guard; the checks above keep it from firing.
            if (pos - 1 > w) eol = true;
        }
        if (--line < 0) return "";
    }
}

// The fields of the file and info headers that the reader acts on.
struct Header {
    u64 offset = 0;
    bool windows = false;
    u64 headers = 0; // file header plus info header
    i64 w = 0, h = 0;
    u64 bits = 0, compression = kRgb, colours_used = 0;
};

std::string read_header(const unsigned char* hdr, std::size_t got, Header& out) {
    if (got >= 2 && (hdr[0] != 'B' || hdr[1] != 'M')) return bad(N_("bad signature"));
    if (got < kFileHeader + 4) return bad(N_("truncated header"));
    out.offset = le32(hdr + 10);
    const u64 info = le32(hdr + 14);
    if (info != kCoreHeader && info != kInfoHeader)
        return bad(N_("unsupported header size %s"), info);
    out.windows = info == kInfoHeader;
    out.headers = kFileHeader + info;
    if (got < out.headers) return bad(N_("truncated header"));

    const unsigned char* ih = hdr + kFileHeader;
    if (out.windows) {
        out.w = static_cast<std::int32_t>(le32(ih + 4));
        out.h = static_cast<std::int32_t>(le32(ih + 8));
        out.bits = le16(ih + 14);
        out.compression = le32(ih + 16);
        out.colours_used = le32(ih + 32);
    } else {
        out.w = static_cast<i64>(le16(ih + 4));
        out.h = static_cast<i64>(le16(ih + 6));
        out.bits = le16(ih + 10);
    }
    return "";
}

std::string check_size(i64 w, i64 h) {
    if (w <= 0) return bad(N_("width %s"), w);
    if (h < 0) return bad(N_("height %s (top-down pictures are not supported)"), h);
    if (h == 0) return bad(N_("height %s"), h);
    if (w > kMaxSide) return bad(N_("width %s (at most %s)"), w, kMaxSide);
    if (h > kMaxSide) return bad(N_("height %s (at most %s)"), h, kMaxSide);
    if (w * h > kMaxArea)
        return bad(N_("%s x %s pixels is too large (at most %s pixels)"), w, h, kMaxArea);
    return "";
}

std::string check_encoding(u64 bits, u64 compression) {
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return bad(N_("unsupported bit depth %s"), bits);
    if (compression > kBitfields) return bad(N_("unsupported compression %s"), compression);
    if ((compression == kRle8 && bits != 8) || (compression == kRle4 && bits != 4) ||
        (compression == kBitfields && bits != 16 && bits != 32))
        return bad(N_("compression %s does not fit bit depth %s"), compression, bits);
    return "";
}

// Where the reader will take the pixels from, after the bit masks or at the
// offset; and whether the palette the header declares fits before them.
std::string find_pixels(const unsigned char* hdr, std::size_t got, u64 size, const Header& hd,
                        u64& data_start) {
    if (hd.compression == kBitfields) {
        if (got < hd.headers + kMaskBytes) return bad(N_("truncated header"));
        const u64 red = le32(hdr + hd.headers), green = le32(hdr + hd.headers + 4),
                  blue = le32(hdr + hd.headers + 8);
        const bool ok = hd.bits == 16 ? blue == 0x1f && ((red == 0x7c00 && green == 0x3e0) ||
                                                         (red == 0xf800 && green == 0x7e0))
                                      : blue == 0xff && green == 0xff00 && red == 0xff0000;
        if (!ok) return bad(N_("unsupported bit masks for bit depth %s"), hd.bits);
        data_start = hd.headers + kMaskBytes;
        // The reader takes the pixels right after the masks.
        if (hd.offset != data_start)
            return bad(N_("pixel data offset %s does not follow the bit masks"), hd.offset);
    } else {
        if (hd.offset < hd.headers)
            return bad(N_("pixel data offset %s lies inside the headers"), hd.offset);
        data_start = hd.offset;
    }
    if (hd.offset > kMaxOffset || hd.offset > size)
        return bad(N_("pixel data offset %s lies past the end of the file (%s bytes)"), hd.offset,
                   size);
    if (hd.colours_used > 0) {
        if (hd.bits <= 8 && hd.colours_used > (u64{1} << hd.bits))
            return bad(N_("palette of %s colours for bit depth %s"), hd.colours_used, hd.bits);
        const u64 palette_end = hd.headers + 4 * hd.colours_used;
        if (palette_end > size)
            return bad(N_("palette of %s colours runs past the end of the file"), hd.colours_used);
        if (palette_end > data_start)
            return bad(N_("palette of %s colours runs into the pixel data"), hd.colours_used);
    }
    return "";
}

std::string check_pixels(std::FILE* f, u64 size, const Header& hd, u64 data_start) {
    u64 colours = 0;
    if (hd.bits <= 8) {
        colours = palette_colours(data_start - hd.headers, hd.windows);
        if (colours == 0) return bad(N_("no palette for bit depth %s"), hd.bits);
    }

    if (hd.compression == kRle8 || hd.compression == kRle4) {
        if (std::fseek(f, static_cast<long>(data_start), SEEK_SET) != 0) return _("unreadable");
        return check_rle(f, size - data_start, hd.w, hd.h, hd.compression == kRle4, colours);
    }

    const u64 row_bytes = (static_cast<u64>(hd.w) * hd.bits + 31) / 32 * 4;
    const u64 need = row_bytes * static_cast<u64>(hd.h);
    if (need > size - data_start)
        return bad(N_("pixel data needs %s bytes past offset %s, file has %s bytes"), need,
                   data_start, size);
    if (hd.bits <= 8) {
        if (std::fseek(f, static_cast<long>(data_start), SEEK_SET) != 0) return _("unreadable");
        return check_indices(f, hd.w, hd.h, static_cast<unsigned>(hd.bits), row_bytes, colours);
    }
    return "";
}

std::string check_open_file(std::FILE* f, u64 size, Header& hd) {
    unsigned char hdr[kFileHeader + kInfoHeader + kMaskBytes] = {};
    const std::size_t got = std::fread(hdr, 1, sizeof hdr, f);
    u64 data_start = 0;
    std::string problem = read_header(hdr, got, hd);
    if (problem.empty()) problem = check_size(hd.w, hd.h);
    if (problem.empty()) problem = check_encoding(hd.bits, hd.compression);
    if (problem.empty()) problem = find_pixels(hdr, got, size, hd, data_start);
    if (problem.empty()) problem = check_pixels(f, size, hd, data_start);
    return problem;
}

// The library picks its reader by the extension and treats '#' as the start
// of a datafile object name.
std::string name_problem(const std::string& path) {
    if (path.find('#') != std::string::npos)
        return bad(N_("'#' in the name (the library reads it as a datafile object)"));
    std::size_t dot = path.find_last_of('.');
    std::size_t slash = path.find_last_of('/');
    std::string ext = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                          ? ""
                          : path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ext != "bmp") return bad(N_("name does not end in .bmp"));
    return "";
}

} // namespace

std::string bmp_file_problem(const char* path) {
    long width = 0, height = 0;
    return bmp_file_problem(path, width, height);
}

std::string bmp_file_problem(const char* path, long& width, long& height) {
    // TRANSLATORS: what is wrong with a picture's file, shown after its name.
    if (!path || !*path) return _("missing");
    std::error_code ec;
    std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (st.type() == std::filesystem::file_type::not_found) return _("missing");
    if (ec) return _("unreadable");
    if (st.type() != std::filesystem::file_type::regular) return _("not a file");
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return _("unreadable");

    File file;
    errno = 0;
    file.f = std::fopen(path, "rb");
    if (!file.f) return errno == ENOENT ? _("missing") : _("unreadable");
    if (size == 0) return _("empty file");
    if (std::string name = name_problem(path); !name.empty()) return name;
    Header hd;
    std::string problem = check_open_file(file.f, static_cast<u64>(size), hd);
    if (problem.empty()) {
        width = static_cast<long>(hd.w);
        height = static_cast<long>(hd.h);
    }
    return problem;
}
