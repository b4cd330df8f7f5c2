// The picture checker against malformed files, and against the library's
// own reader for the files it lets through.

#include "BmpCheck.h"
#include "BmpFiles.h"
#include "MemoryLoad.h"
#include "Scratch.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace bmpfiles;

namespace {

// A scratch folder that lives as long as one test. Each test makes its own, so the many files
// called case.bmp cannot meet.
class TempDir {
  public:
    TempDir() : dir_(scratch::make_dir("bmpcheck")) {}
    ~TempDir() {
        std::error_code ec;
        // A test may have taken rights away from the folder, and without them its entries could
        // not be removed. Only the top folder gets its rights back here; a test that locks a
        // folder inside must unlock it itself. The error_code forms keep the destructor from
        // throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    fs::path operator/(const std::string& name) const { return dir_ / name; }
    const fs::path& path() const { return dir_; }

  private:
    fs::path dir_;
};

// Starts the library once per process, however many suites ask, and reports a failed start to each
// of them. The depth of 32 makes load_bitmap convert each picture to 32 bits, which the pixel
// comparison relies on.
void start_allegro() {
    static bool started = [] {
        if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return false;
        set_color_depth(32);
        return true;
    }();
    ASSERT_TRUE(started) << "the library did not start headless";
}

// The sound 24-bit file that many cases damage. A row of 5 pixels is 15 bytes, padded to 16; three
// rows make 48, and with 54 bytes of headers the file has 102.
Bytes good24() { return uncompressed(stripes(5, 3, 4), 24); }
// The same picture with a four-colour palette: the palette takes bytes 54 to 69, and three rows
// padded to 8 bytes bring the file to 94.
Bytes good8() { return uncompressed(stripes(5, 3, 4), 8, false, 4); }

// Returns a copy of `b` with one 16 or 32-bit field changed.
Bytes with32(Bytes b, std::size_t at, std::uint32_t v) {
    // `b` came in by value, so the shared base picture stays intact for the next case.
    put32(b, at, v);
    return b;
}
// For fields two bytes wide, such as the bit depth or the sizes in a core header: a 32-bit write
// there would also overwrite the field that follows.
Bytes with16(Bytes b, std::size_t at, std::uint32_t v) {
    put16(b, at, v);
    return b;
}
// Shortens the file without touching its headers, so they still promise the data that is gone.
Bytes cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

// ---------------------------------------------------------------------------
// Refused files

using Maker = std::function<fs::path(const TempDir&)>; // makes the case, returns its path

// One file the checker must turn down. The table is built before any test has its folder, so a
// case carries a function that makes the file, not a path.
struct Refused {
    const char* name;
    Maker make;
    const char* reason; // expected start of the reason
};
// By name: gtest would otherwise dump each case's raw bytes into the test list.
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

// Wraps finished bytes as a Maker. The bytes are copied into the function, but `name` is kept as a
// bare pointer, so it must outlive the table, as the string literals used here do.
Maker file(Bytes b, const char* name = "case.bmp") {
    return [b, name](const TempDir& dir) {
        write_file(dir / name, b);
        return dir / name;
    };
}

// The bit pattern a signed header field has for `v`: -5 is stored as 0xfffffffb.
std::uint32_t neg(std::int32_t v) { return static_cast<std::uint32_t>(v); }

// Most cases take a sound file and change one field or cut it at one place, so the reason can be
// tied to that change. Limits are tried from both sides where the sound neighbour would fail for
// another reason or is covered by the accepted files below.
std::vector<Refused> refused_cases() {
    // With 102 bytes, a cut at 10 falls inside the 14-byte file header and one at 40 inside the
    // info header, which ends at 54. A pixel offset of 102 is still within bounds but leaves
    // nothing of the 48 bytes needed, while 103 is past the end.
    const Bytes g24 = good24();
    // The palette ends at byte 70, where the pixels begin. A count of 5 would therefore reach into
    // the pixels, and one of 256, which needs 1024 bytes, would pass the end of the file.
    const Bytes g8 = good8();
    // The old core header is 12 bytes long, so the headers end at byte 26 and a cut at 20 falls
    // inside them. Its width and height are 16-bit fields, hence with16 for them.
    const Bytes core24 = uncompressed(stripes(5, 3, 4), 24, true);
    // Three 4-byte masks follow the headers, from byte 54 to 65. A cut at 60 loses the second and
    // third in part, one at 65 only the last byte of the third, and the pixels must start at 66.
    const Bytes masks16 = bitfields(stripes(5, 3, 4), 16, {0xf800, 0x7e0, 0x1f});
    // All 256 colours are present, so raising the count to 257 breaks the limit of the bit depth.
    const Bytes g8full = uncompressed(stripes(5, 3, 4), 8);
    Layout mono9; // nine 1-bit pixels, a palette of one colour
    mono9.w = 9;
    mono9.h = 1;
    mono9.bits = 1;
    mono9.palette = 1;
    // Some numbers in the table: 12153 x 2761 is 33554433, one more than 2^25, though both sides
    // are within the limit of 16384. In Rle8RunPastRow the runs of 4 and 5 make 9 pixels in a row
    // of 8. In Rle4LiteralWithoutPad six pixels fill three bytes and a fourth is due as padding,
    // so the 0 of the end marker is taken for it and the lone 1 left over is a command cut in
    // half.
    return {
        {"Missing", [](const TempDir& dir) { return dir / "case.bmp"; }, "missing"},
        {"Directory",
         [](const TempDir& dir) {
             // The folder bears a good picture name, so the name check cannot be what refuses it.
             fs::create_directory(dir / "case.bmp");
             return dir / "case.bmp";
         },
         "not a file"},
        {"ZeroBytes", file({}), "empty file"},
        {"NameNotBmp", file(g24, "case.bmp.txt"), "not a readable BMP: name does not end in .bmp"},
        {"NameWithHash", file(g24, "case#x.bmp"), "not a readable BMP: '#' in the name"},
        {"OneByte", file({'B'}), "not a readable BMP: truncated header"},
        {"TwoBytesNotBmp", file({'P', 'K'}), "not a readable BMP: bad signature"},
        {"TruncatedFileHeader", file(cut(g24, 10)), "not a readable BMP: truncated header"},
        {"TruncatedInfoHeader", file(cut(g24, 40)), "not a readable BMP: truncated header"},
        {"TruncatedCoreHeader", file(cut(core24, 20)), "not a readable BMP: truncated header"},
        {"TruncatedBitMasks", file(cut(masks16, 60)), "not a readable BMP: truncated header"},
        {"TruncatedInTheLastMask", file(cut(masks16, 54 + 12 - 1)),
         "not a readable BMP: truncated header"},
        {"WrongMagic", file(with16(g24, 0, 0x4142)), "not a readable BMP: bad signature"},
        {"HeaderSize52", file(with32(g24, kInfoSize, 52)),
         "not a readable BMP: unsupported header size 52"},
        {"HeaderSize108", file(with32(g24, kInfoSize, 108)),
         "not a readable BMP: unsupported header size 108"},
        {"HeaderSize124", file(with32(g24, kInfoSize, 124)),
         "not a readable BMP: unsupported header size 124"},
        {"Width0", file(with32(g24, kWidth, 0)), "not a readable BMP: width 0"},
        {"WidthNegative", file(with32(g24, kWidth, neg(-5))), "not a readable BMP: width -5"},
        {"CoreWidth0", file(with16(core24, kCoreWidth, 0)), "not a readable BMP: width 0"},
        {"Height0", file(with32(g24, kHeight, 0)), "not a readable BMP: height 0"},
        {"HeightNegative", file(with32(g24, kHeight, neg(-3))),
         "not a readable BMP: height -3 (top-down pictures are not supported)"},
        {"WidthAbsurd", file(with32(g24, kWidth, 100000)),
         "not a readable BMP: width 100000 (at most 16384)"},
        {"WidthOnePastTheLimit", file(with32(g24, kWidth, 16385)),
         "not a readable BMP: width 16385 (at most 16384)"},
        {"WidthHuge", file(with32(g24, kWidth, 0x7fffffff)),
         "not a readable BMP: width 2147483647"},
        {"HeightAbsurd", file(with32(g24, kHeight, 16385)),
         "not a readable BMP: height 16385 (at most 16384)"},
        // At the limit of 2^25 pixels the area passes and the missing pixels are found.
        {"AreaAtTheLimit", file(with32(with32(g24, kWidth, 16384), kHeight, 2048)),
         "not a readable BMP: pixel data needs"},
        {"AreaOnePastTheLimit", file(with32(with32(g24, kWidth, 12153), kHeight, 2761)),
         "not a readable BMP: 12153 x 2761 pixels is too large"},
        {"AreaAbsurd", file(with32(with32(g24, kWidth, 16384), kHeight, 16384)),
         "not a readable BMP: 16384 x 16384 pixels is too large"},
        {"CoreHeightAbsurd", file(with16(core24, kCoreHeight, 65535)),
         "not a readable BMP: height 65535"},
        {"BitDepth0", file(with16(g24, kBits, 0)), "not a readable BMP: unsupported bit depth 0"},
        {"BitDepth3", file(with16(g24, kBits, 3)), "not a readable BMP: unsupported bit depth 3"},
        {"Compression4", file(with32(g24, kCompression, 4)),
         "not a readable BMP: unsupported compression 4"},
        {"CompressionHuge", file(with32(g24, kCompression, 0xffffffff)),
         "not a readable BMP: unsupported compression 4294967295"},
        {"Rle8At24Bits", file(with32(g24, kCompression, kRle8)),
         "not a readable BMP: compression 1 does not fit bit depth 24"},
        {"Rle4At8Bits", file(with32(g8, kCompression, kRle4)),
         "not a readable BMP: compression 2 does not fit bit depth 8"},
        {"BitfieldsAt24Bits", file(with32(g24, kCompression, kBitfields)),
         "not a readable BMP: compression 3 does not fit bit depth 24"},
        {"BitfieldsUnknownMasks", file(with32(masks16, kMasks, 0x00ff)),
         "not a readable BMP: unsupported bit masks for bit depth 16"},
        {"BitfieldsGreenMaskOff", file(with32(masks16, kMasks + 4, 0x3e0)),
         "not a readable BMP: unsupported bit masks for bit depth 16"},
        {"Bitfields32BlueAndGreenSwapped",
         file(bitfields(stripes(5, 3, 4), 32, {0xff0000, 0xff, 0xff00})),
         "not a readable BMP: unsupported bit masks for bit depth 32"},
        // Each mask off alone, the other two as the library reads them.
        {"Bitfields16BlueMaskOff", file(bitfields(stripes(5, 3, 4), 16, {0xf800, 0x7e0, 0x3f})),
         "not a readable BMP: unsupported bit masks for bit depth 16"},
        {"Bitfields555BlueMaskOff", file(bitfields(stripes(5, 3, 4), 16, {0x7c00, 0x3e0, 0xf})),
         "not a readable BMP: unsupported bit masks for bit depth 16"},
        {"Bitfields16RedOf555GreenOf565",
         file(bitfields(stripes(5, 3, 4), 16, {0x7c00, 0x7e0, 0x1f})),
         "not a readable BMP: unsupported bit masks for bit depth 16"},
        {"Bitfields32RedMaskOff", file(bitfields(stripes(5, 3, 4), 32, {0xff000000, 0xff00, 0xff})),
         "not a readable BMP: unsupported bit masks for bit depth 32"},
        {"Bitfields32GreenMaskOff",
         file(bitfields(stripes(5, 3, 4), 32, {0xff0000, 0xff000000, 0xff})),
         "not a readable BMP: unsupported bit masks for bit depth 32"},
        {"Bitfields32BlueMaskOff",
         file(bitfields(stripes(5, 3, 4), 32, {0xff0000, 0xff00, 0xff000000})),
         "not a readable BMP: unsupported bit masks for bit depth 32"},
        {"BitfieldsOffsetPastMasks", file(with32(masks16, kOffset, 70)),
         "not a readable BMP: pixel data offset 70 does not follow the bit masks"},
        {"OffsetInsideHeaders", file(with32(g24, kOffset, 20)),
         "not a readable BMP: pixel data offset 20 lies inside the headers"},
        {"OffsetPastEnd", file(with32(g24, kOffset, static_cast<std::uint32_t>(g24.size() + 1))),
         "not a readable BMP: pixel data offset 103 lies past the end of the file (102 bytes)"},
        {"OffsetAtTheEnd", file(with32(g24, kOffset, static_cast<std::uint32_t>(g24.size()))),
         "not a readable BMP: pixel data needs 48 bytes past offset 102, file has 102 bytes"},
        {"OffsetHuge", file(with32(g24, kOffset, 0xffffffff)),
         "not a readable BMP: pixel data offset 4294967295"},
        {"PaletteCountPastEnd", file(with32(g8, kColoursUsed, 256)),
         "not a readable BMP: palette of 256 colours runs past the end of the file"},
        {"PaletteCountIntoPixels",
         file(with32(uncompressed(stripes(16, 16, 4), 8, false, 4), kColoursUsed, 16)),
         "not a readable BMP: palette of 16 colours runs into the pixel data"},
        {"PaletteCountOneIntoPixels", file(with32(g8, kColoursUsed, 5)),
         "not a readable BMP: palette of 5 colours runs into the pixel data"},
        {"OneColourIntoPixelsOf24Bits", file(with32(g24, kColoursUsed, 1)),
         "not a readable BMP: palette of 1 colours runs into the pixel data"},
        {"NoPixelsAfterPalette", file(cut(g8, 70)),
         "not a readable BMP: pixel data needs 24 bytes past offset 70, file has 70 bytes"},
        {"PaletteCountAboveDepth",
         file(with32(uncompressed(stripes(5, 3, 4), 4, false, 16), kColoursUsed, 17)),
         "not a readable BMP: palette of 17 colours for bit depth 4"},
        {"NoPalette", file(uncompressed(stripes(5, 3, 1), 8, false, 0)),
         "not a readable BMP: no palette for bit depth 8"},
        {"PixelPastPalette", file([&] {
             // Rows are stored bottom first and padded to 8 bytes, so the top row is the last 8 of
             // the 94, from byte 86 on. A checker that stopped after the first rows would miss
             // this pixel.
             Bytes b = g8;
             b[b.size() - 8] = 200; // the first pixel of the top row
             return b;
         }()),
         "not a readable BMP: pixel colour 200 is past the 4-colour palette"},
        {"OneBitPastPalette", file(uncompressed(stripes(5, 3, 2), 1, false, 1)),
         "not a readable BMP: pixel colour 1 is past the 1-colour palette"},
        // The ninth pixel is the first bit of the second byte.
        {"OneBitPastPaletteInSecondByte", file(assemble(mono9, {0x00, 0x80, 0, 0})),
         "not a readable BMP: pixel colour 1 is past the 1-colour palette"},
        {"OneBitPastPaletteLastOfFirstByte", file(assemble(mono9, {0x01, 0x00, 0, 0})),
         "not a readable BMP: pixel colour 1 is past the 1-colour palette"},
        {"PaletteCountAboveDepth8", file(with32(g8full, kColoursUsed, 257)),
         "not a readable BMP: palette of 257 colours for bit depth 8"},
        {"TruncatedPixelData", file(cut(g24, g24.size() - 1)),
         "not a readable BMP: pixel data needs 48 bytes past offset 54, file has 101 bytes"},
        {"TruncatedPixelDataLastRow", file(cut(uncompressed(stripes(160, 40, 4), 24), 1000)),
         "not a readable BMP: pixel data needs 19200 bytes past offset 54, file has 1000 bytes"},
        {"TruncatedCorePixelData", file(cut(core24, core24.size() - 4)),
         "not a readable BMP: pixel data needs"},
        {"TruncatedPaddingOf1Bit", file(cut(uncompressed(stripes(5, 3, 2), 1), 62 + 11)),
         "not a readable BMP: pixel data needs 12 bytes"},
        // 33 pixels of 1 bit fill one word and one bit of the next.
        {"TruncatedPaddingOf1BitWide", file(cut(uncompressed(stripes(33, 2, 2), 1), 62 + 15)),
         "not a readable BMP: pixel data needs 16 bytes"},
        {"TruncatedBitfields", file(cut(masks16, masks16.size() - 2)),
         "not a readable BMP: pixel data needs"},
        // The reader's RLE decoders write without bounds checks.
        {"Rle8RunOf255In8x8", file(rle(8, 8, 8, {255, 1, 0, 1})),
         "not a readable BMP: RLE data runs past the picture"},
        {"Rle8RunPastRow", file(rle(8, 8, 8, {4, 1, 5, 1, 0, 1})),
         "not a readable BMP: RLE data runs past the picture"},
        {"Rle8LiteralPastRow", file(rle(4, 2, 8, {2, 1, 0, 3, 1, 2, 3, 0, 0, 1})),
         "not a readable BMP: RLE data runs past the picture"},
        {"Rle8SkipPastTop", file(rle(8, 8, 8, {0, 2, 0, 255, 1, 1, 0, 1})),
         "not a readable BMP: RLE data runs past the picture"},
        {"Rle8SkipOneRowPastTop", file(rle(4, 2, 8, {0, 0, 0, 2, 0, 1, 0, 1})),
         "not a readable BMP: RLE data runs past the picture"},
        {"Rle8SkipPastRow", file(rle(8, 8, 8, {0, 2, 9, 0, 0, 1})),
         "not a readable BMP: RLE data runs past the picture"},
        {"Rle8NoEndMarker", file(rle(4, 4, 8, {4, 1, 0, 0, 4, 2, 0, 0})),
         "not a readable BMP: RLE data runs past the end of the file"},
        {"Rle8EndsInsideCommand", file(rle(4, 4, 8, {4, 1, 0})),
         "not a readable BMP: RLE data runs past the end of the file"},
        {"Rle8LiteralPastEnd", file(rle(8, 2, 8, {0, 5, 1, 1, 1})),
         "not a readable BMP: RLE data runs past the end of the file"},
        {"Rle8LiteralPadPastEnd", file(rle(3, 1, 8, {0, 3, 1, 1, 1})),
         "not a readable BMP: RLE data runs past the end of the file"},
        {"Rle8SkipPastEnd", file(rle(8, 2, 8, {0, 2, 1})),
         "not a readable BMP: RLE data runs past the end of the file"},
        {"Rle8RunPastPalette", file(rle(4, 1, 8, {4, 9, 0, 1}, 4)),
         "not a readable BMP: pixel colour 9 is past the 4-colour palette"},
        {"Rle8RunOnePastPalette", file(rle(4, 1, 8, {4, 4, 0, 1}, 4)),
         "not a readable BMP: pixel colour 4 is past the 4-colour palette"},
        {"Rle8LiteralOnePastPalette", file(rle(4, 1, 8, {0, 3, 1, 2, 4, 0, 0, 1}, 4)),
         "not a readable BMP: pixel colour 4 is past the 4-colour palette"},
        {"Rle8LiteralPastPalette", file(rle(4, 1, 8, {0, 3, 1, 2, 7, 0, 0, 1}, 4)),
         "not a readable BMP: pixel colour 7 is past the 4-colour palette"},
        {"Rle8TopDown", file(with32(rle(8, 8, 8, {8, 1, 0, 1}), kHeight, neg(-8))),
         "not a readable BMP: height -8 (top-down pictures are not supported)"},
        {"Rle4RunPastRow", file(rle(5, 2, 4, {6, 0x12, 0, 1})),
         "not a readable BMP: RLE data runs past the picture"},
        {"Rle4LiteralPastRow", file(rle(5, 2, 4, {0, 6, 0x12, 0x12, 0x12, 0, 0, 1})),
         "not a readable BMP: RLE data runs past the picture"},
        {"Rle4LiteralPastEnd", file(rle(8, 2, 4, {0, 5, 0x12, 0x12})),
         "not a readable BMP: RLE data runs past the end of the file"},
        {"Rle4LiteralWithoutPad", file(rle(6, 1, 4, {0, 6, 0x23, 0x01, 0x23, 0, 1})),
         "not a readable BMP: RLE data runs past the end of the file"},
        {"Rle4SkipPastTop", file(rle(5, 2, 4, {0, 2, 0, 2, 0, 1})),
         "not a readable BMP: RLE data runs past the picture"},
        {"Rle4RunPastPalette", file(rle(4, 1, 4, {4, 0x15, 0, 1}, 4)),
         "not a readable BMP: pixel colour 5 is past the 4-colour palette"},
        {"Rle4RunOnePastPalette", file(rle(4, 1, 4, {4, 0x41, 0, 1}, 4)),
         "not a readable BMP: pixel colour 4 is past the 4-colour palette"},
        {"Rle4RunLowNibbleOnePastPalette", file(rle(4, 1, 4, {4, 0x14, 0, 1}, 4)),
         "not a readable BMP: pixel colour 4 is past the 4-colour palette"},
        // A run of two shows both nibbles; one of one only the high one.
        {"Rle4RunOfTwoPastPalette", file(rle(2, 1, 4, {2, 0x15, 0, 1}, 4)),
         "not a readable BMP: pixel colour 5 is past the 4-colour palette"},
        // A literal's third pixel is the high nibble of its second byte.
        {"Rle4LiteralThirdPixelPastPalette", file(rle(3, 1, 4, {0, 3, 0x12, 0xf0, 0, 1}, 4)),
         "not a readable BMP: pixel colour 15 is past the 4-colour palette"},
    };
}

class BmpCheckRefuses : public testing::TestWithParam<Refused> {};

// Makes the file, asks the checker and compares the start of its answer. The path returned by
// `make` is a temporary, which lives until the call that reads it is over.
TEST_P(BmpCheckRefuses, WithReason) {
    TempDir dir;
    const Refused& c = GetParam();
    std::string reason = bmp_file_problem(c.make(dir).c_str());
    // Searching backwards from position 0 can match only there, so this means "starts with"; on a
    // mismatch the result is npos and the whole reason is printed.
    EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << "reason was \"" << reason << "\"";
}

INSTANTIATE_TEST_SUITE_P(Table, BmpCheckRefuses, testing::ValuesIn(refused_cases()),
                         [](const testing::TestParamInfo<Refused>& i) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and made of letters and digits.
                             return std::string(i.param.name);
                         });

// The table above matches the start of a reason; a height of 0 is no
// top-down picture, though that reason starts the same way.
TEST(BmpCheckRefusesExactly, HeightZero) {
    TempDir dir;
    write_file(dir / "case.bmp", with32(good24(), kHeight, 0));
    EXPECT_EQ(bmp_file_problem((dir / "case.bmp").c_str()), "not a readable BMP: height 0");
}

// ---------------------------------------------------------------------------
// Uncompressed paletted pictures with a short palette: a pixel naming its
// last colour passes, one naming the next is refused, wherever it sits in
// its byte. The pixel is in the top row, the last one the checker reads; the
// row of nine pixels ends inside a byte at every depth.

struct ShortPalette {
    const char* name;
    // `palette` is the number of colours stored, which may be fewer than `bits` allows; the
    // highest index that passes is palette - 1.
    int bits, palette;
    int x, index; // the one pixel of the top row not 0
    // Spelled out for each row, not worked out from `palette`, so the table states the rule
    // independently of the code that applies it.
    bool refused;
};
void PrintTo(const ShortPalette& c, std::ostream* os) { *os << c.name; }

class BmpCheckShortPalette : public testing::TestWithParam<ShortPalette> {};

// Builds a 9 x 2 picture of colour 0 with one other pixel and compares the whole answer, empty for
// an accepted file. With 4 bits and 15 colours, index 14 passes and 15 is refused.
TEST_P(BmpCheckShortPalette, RefusesAPixelPastIt) {
    TempDir dir;
    const ShortPalette& c = GetParam();
    Picture p{9, 2, std::vector<int>(18, 0)};
    // The picture lists its top row first, so x alone is the position in the list. At one bit per
    // pixel, x = 7 is the last bit of the first byte and x = 8 the first bit of the second.
    p.index[static_cast<std::size_t>(c.x)] = c.index;
    Layout l;
    l.w = p.w;
    l.h = p.h;
    l.bits = c.bits;
    l.palette = c.palette;
    // The rows are packed at the full bit depth whatever the palette's size, which is how an index
    // past the palette gets into the file.
    write_file(dir / "case.bmp", assemble(l, rows(p, c.bits)));
    const std::string past = "not a readable BMP: pixel colour " + std::to_string(c.index) +
                             " is past the " + std::to_string(c.palette) + "-colour palette";
    EXPECT_EQ(bmp_file_problem((dir / "case.bmp").c_str()), c.refused ? past : "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, BmpCheckShortPalette, testing::Values(
    //           name                         bits palette  x  index refused
    ShortPalette{"OneBitLastColour",             1,    1,   8,   0,  false},
    ShortPalette{"OneBitFirstOfByte",            1,    1,   0,   1,  true},
    ShortPalette{"OneBitLastOfByte",             1,    1,   7,   1,  true},
    ShortPalette{"OneBitInSecondByte",           1,    1,   8,   1,  true},
    ShortPalette{"FourBitsLastColour",           4,    3,   1,   2,  false},
    ShortPalette{"FourBitsHighNibble",           4,    3,   0,   3,  true},
    ShortPalette{"FourBitsLowNibble",            4,    3,   1,   3,  true},
    ShortPalette{"FourBitsLastPixel",            4,    3,   8,   3,  true},
    ShortPalette{"EightBitsLastColour",          8,    5,   8,   4,  false},
    ShortPalette{"EightBitsFirstPixel",          8,    5,   0,   5,  true},
    ShortPalette{"EightBitsLastPixel",           8,    5,   8,   5,  true},
    // One colour short of a full palette, and a full one.
    ShortPalette{"OneBitFullPalette",            1,    2,   8,   1,  false},
    ShortPalette{"FourBitsOneShort",             4,   15,   3,  15,  true},
    ShortPalette{"FourBitsOneShortLastColour",   4,   15,   3,  14,  false},
    ShortPalette{"FourBitsFullPalette",          4,   16,   3,  15,  false},
    ShortPalette{"EightBitsOneShort",            8,  255,   3, 255,  true},
    ShortPalette{"EightBitsOneShortLastColour",  8,  255,   3, 254,  false},
    ShortPalette{"EightBitsFullPalette",         8,  256,   3, 255,  false}),
    [](const testing::TestParamInfo<ShortPalette>& i) { return std::string(i.param.name); });
// clang-format on

TEST(BmpCheckFileSystem, NullOrEmptyPathIsMissing) {
    // Neither call names a file, and both must give an answer instead of reaching the file system
    // with a bad pointer.
    EXPECT_EQ(bmp_file_problem(nullptr), "missing");
    EXPECT_EQ(bmp_file_problem(""), "missing");
}

// The two paths fail differently: one goes through a folder that does not exist, the other uses a
// plain file as a folder. The system has a separate error for each, and both must read as
// "missing".
TEST(BmpCheckFileSystem, MissingFolderOnTheWayIsMissing) {
    TempDir dir;
    write_file(dir / "plain.bmp", good24());
    EXPECT_EQ(bmp_file_problem((dir / "nowhere/x.bmp").c_str()), "missing");
    EXPECT_EQ(bmp_file_problem((dir / "plain.bmp/x.bmp").c_str()), "missing");
}

// The extension of a bare file name, one read from the working folder.
TEST(BmpCheckFileSystem, NameWithoutAFolder) {
    TempDir dir;
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process, so it is put back at the end, before the
    // scratch folder is removed. The checks in between are EXPECTs, which do not leave the test
    // early and skip that step.
    fs::current_path(dir.path());
    struct Case {
        const char* name;
        const char* reason;
    };
    const char* const not_bmp = "not a readable BMP: name does not end in .bmp";
    // Capitals are as good as small letters. "bmp" has no dot and so no extension, and "case.bmp."
    // ends in a dot, so neither counts as a .bmp name.
    for (const Case& c : {Case{"case.bmp", ""}, Case{"CASE.BMP", ""}, Case{"case.txt", not_bmp},
                          Case{"bmp", not_bmp}, Case{"case.bmp.", not_bmp}}) {
        write_file(c.name, good24());
        EXPECT_EQ(bmp_file_problem(c.name), c.reason) << c.name;
    }
    fs::current_path(before);
}

// Root reads every file, so as root the check runs in a child that has
// become the unprivileged user "nobody".
std::string problem_without_privileges(const fs::path& path) {
    // An ordinary user is already held to the file's permissions, so no child is needed.
    if (geteuid() != 0) return bmp_file_problem(path.c_str());
    // The child cannot hand a string back through its exit status, so the reason travels through a
    // pipe.
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The group is changed first: once the process has given up root's user id, it may no
        // longer change its group. If either call fails, the text "no setuid" takes the place of a
        // reason.
        std::string r =
            setgid(65534) == 0 && setuid(65534) == 0 ? bmp_file_problem(path.c_str()) : "no setuid";
        ssize_t ignored = write(fds[1], r.data(), r.size());
        (void)ignored;
        // _exit skips the exit handlers and static destructors the child inherited; those belong
        // to the parent's test run.
        _exit(0);
    }
    // read() reports the end only when no writer is left. With this copy of the write end open,
    // the loop below would wait for ever.
    close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    // The child is waited for after the pipe is drained, so it cannot be stuck in a write while
    // the parent sits here.
    waitpid(pid, nullptr, 0);
    return out;
}

// The unprivileged check proves nothing unless that user reaches the folder.
bool reachable_without_privileges(const TempDir& dir) {
    write_file(dir / "open.bmp", good24());
    // An empty reason means the file was reached and accepted. Any other answer, "no setuid"
    // included, makes the caller skip its test.
    return problem_without_privileges(dir / "open.bmp").empty();
}
constexpr const char* kUnreachable =
    "an unprivileged user cannot reach the scratch folder: set TMPDIR to one it can";

TEST(BmpCheckFileSystem, UnreadableFile) {
    TempDir dir;
    // Other users need the execute right on the folder to reach a file in it by name. Without
    // that, a good file would look unreadable too and the test would pass for the wrong reason.
    fs::permissions(dir.path(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    if (!reachable_without_privileges(dir)) GTEST_SKIP() << kUnreachable;
    fs::path path = dir / "locked.bmp";
    write_file(path, good24());
    // No rights for anyone, the owner included, so the check holds whether it runs as the owner or
    // as the child's user.
    fs::permissions(path, fs::perms::none);
    EXPECT_EQ(problem_without_privileges(path), "unreadable");
}

// Here the file keeps its rights and the folder around it has none, so the file cannot even be
// looked up. The answer must be "unreadable", since nothing shows that the file is missing.
TEST(BmpCheckFileSystem, FileInUnreadableFolder) {
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    if (!reachable_without_privileges(dir)) GTEST_SKIP() << kUnreachable;
    fs::create_directory(dir / "locked");
    write_file(dir / "locked" / "x.bmp", good24());
    fs::permissions(dir / "locked", fs::perms::none);
    EXPECT_EQ(problem_without_privileges(dir / "locked" / "x.bmp"), "unreadable");
    // The scratch folder's destructor adds rights to the top folder only. An ordinary user could
    // not look inside this one to empty it, and it would be left behind.
    fs::permissions(dir / "locked", fs::perms::owner_all);
}

// ---------------------------------------------------------------------------
// Accepted files: the library must read each one exactly as drawn.

struct Accepted {
    const char* name;
    // The whole file, kept in memory because the test feeds it to the reader twice, from disk and
    // from a buffer.
    Bytes bytes;
    Picture picture; // indices into colours()
};
void PrintTo(const Accepted& c, std::ostream* os) { *os << c.name; }

// A picture from its indices, top row first. The height follows from the count, so 18 indices at
// width 6 make three rows; the count must be a multiple of `w`.
Picture grid(int w, std::vector<int> index) {
    return {w, static_cast<int>(index.size()) / w, index};
}

// Files at the edge of what the checker lets through, each with the picture it must show. They
// guard against a checker that grows too strict, as the refused cases guard against a lax one.
std::vector<Accepted> accepted_cases() {
    const Picture p4 = stripes(5, 3, 4);
    const Picture p2 = stripes(5, 3, 2);
    const Picture wide2 = stripes(33, 2, 2);
    const Picture odd4 = stripes(9, 2, 4);
    Bytes gap = uncompressed(p4, 8, false, 4); // 8 stray bytes between palette and pixels
    // Byte 70 is where the four colours end, 54 + 4 * 4. The pixels move up by 8, so the header's
    // offset becomes 78.
    gap.insert(gap.begin() + 70, 8, 0xee);
    put32(gap, kOffset, 78);
    Bytes unpadded = uncompressed(p4, 8, false, 4); // the last colour has 3 bytes
    // Byte 69 is the unused fourth byte of the last colour. The pixels then start at 69, leaving
    // 15 bytes for the palette: three whole colours and the three bytes that matter of the fourth.
    unpadded.erase(unpadded.begin() + 69);
    put32(unpadded, kOffset, 69);
    // With a count of 0 the header no longer tells how many colours are stored. The pixels do use
    // the fourth one, so it must be counted although it is a byte short.
    put32(unpadded, kColoursUsed, 0);
    // Three pixels of 4 bits fill a byte and a half of a 4-byte row. In 0x12, 0x3f the pixels are
    // 1, 2 and 3; the final f would be past the four colours if it were taken for a pixel.
    Layout one_row;
    one_row.w = 3;
    one_row.h = 1;
    one_row.bits = 4;
    one_row.palette = 4;
    // One bit per pixel and a single colour, so a set bit counted as a pixel is refused. In 0x1f
    // the first three bits are 0 and the five set ones lie past the row.
    Layout mono = one_row;
    mono.bits = 1;
    mono.palette = 1;
    Layout mono9 = mono;
    // The ninth pixel is the top bit of the second byte. In 0x7f that bit is 0 and the seven after
    // it are set, so reading one bit too many shows.
    mono9.w = 9;
    // Index 255 names the last of 256 colours (white, like every fourth).
    Bytes last_colour = uncompressed(p4, 8);
    last_colour[54 + 256 * 4] = 255; // bottom row, first pixel
    Picture last_colour_picture = p4;
    // The picture counts rows from the top and the file from the bottom: the file's first pixel is
    // row 2, column 0, at index 2 * 5. 255 shows the same colour as 3.
    last_colour_picture.index[2 * 5] = 3;
    // Bytes past 256 colours before the pixels are no more colours.
    Bytes past_full = uncompressed(p4, 8);
    past_full.insert(past_full.begin() + 54 + 256 * 4, 8, 0xee);
    // The palette ends at 54 + 1024 = 1078, and the 8 bytes put in there move the first pixel to
    // 1086, where index 255 is written next.
    put32(past_full, kOffset, 54 + 256 * 4 + 8);
    past_full[54 + 256 * 4 + 8] = 255;
    // The case Rle8, traced: 0,3 starts a literal of 3, 2, 1 and a pad byte; 3,2 adds three 2s, so
    // the bottom row is 3 2 1 2 2 2. 0,0 ends the line, and 0,2,0,1 moves no pixel right and one
    // row up, leaving the middle row at 0. The runs 4,1 then 1,2 then 1,3 fill the top row with 1
    // 1 1 1 2 3, and 0,1 ends the picture.
    return {
        {"Rgb24", uncompressed(p4, 24), p4},
        {"Rgb24Wide", uncompressed(stripes(801, 2, 4), 24), stripes(801, 2, 4)},
        {"Rgb32", uncompressed(p4, 32), p4},
        {"Rgb16", uncompressed(p4, 16), p4},
        {"Paletted8Full", uncompressed(p4, 8), p4},
        {"Paletted8Short", uncompressed(p4, 8, false, 4), p4},
        {"Paletted8GapBeforePixels", gap, p4},
        {"Paletted8LastColourUnpadded", unpadded, p4},
        {"Paletted4", uncompressed(p4, 4), p4},
        // Bits past the last pixel of a row are not pixels.
        {"Paletted4JunkAfterRow", assemble(one_row, {0x12, 0x3f, 0xff, 0xff}), grid(3, {1, 2, 3})},
        {"Paletted1JunkAfterRow", assemble(mono, {0x1f, 0xff, 0xff, 0xff}), grid(3, {0, 0, 0})},
        {"Paletted1JunkAfterSecondByteBit", assemble(mono9, {0x00, 0x7f, 0xff, 0xff}),
         grid(9, {0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"Paletted8Index255", last_colour, last_colour_picture},
        {"Paletted8Index255GapAfterFullPalette", past_full, last_colour_picture},
        {"Paletted4OddWidth", uncompressed(odd4, 4), odd4},
        {"Paletted1", uncompressed(p2, 1), p2},
        {"Paletted1Wide", uncompressed(wide2, 1), wide2},
        {"Bitfields565", bitfields(p4, 16, {0xf800, 0x7e0, 0x1f}), p4},
        {"Bitfields555", bitfields(p4, 16, {0x7c00, 0x3e0, 0x1f}), p4},
        {"Bitfields888", bitfields(p4, 32, {0xff0000, 0xff00, 0xff}), p4},
        {"Core24", uncompressed(p4, 24, true), p4},
        {"Core8", uncompressed(p4, 8, true), p4},
        {"Core1", uncompressed(p2, 1, true), p2},
        // Bottom row first: a literal, a run, end of line; a skip up one row
        // (which stays colour 0); runs; end of picture.
        {"Rle8", rle(6, 3, 8, {0, 3, 3, 2, 1, 0, 3, 2, 0, 0, 0, 2, 0, 1, 4, 1, 1, 2, 1, 3, 0, 1}),
         grid(6, {1, 1, 1, 1, 2, 3, 0, 0, 0, 0, 0, 0, 3, 2, 1, 2, 2, 2})},
        // The last line's end ends the picture without a marker.
        {"Rle8NoEndMarker", rle(2, 2, 8, {2, 1, 0, 0, 2, 2, 0, 0}), grid(2, {2, 2, 1, 1})},
        // An odd literal is padded to 16 bits: the pad byte is no command.
        {"Rle8OddLiteralPadded", rle(3, 2, 8, {0, 3, 1, 2, 3, 0, 0, 0, 3, 1, 0, 1}),
         grid(3, {1, 1, 1, 1, 2, 3})},
        {"Rle8SkipToRowEnd", rle(3, 1, 8, {1, 2, 0, 2, 2, 0, 0, 1}), grid(3, {2, 0, 0})},
        {"Rle8ShortPalette", rle(4, 1, 8, {4, 3, 0, 1}, 4), grid(4, {3, 3, 3, 3})},
        {"Rle4", rle(6, 2, 4, {5, 0x12, 1, 0x30, 0, 0, 0, 6, 0x23, 0x01, 0x23, 0x00, 0, 1}),
         grid(6, {2, 3, 0, 1, 2, 3, 1, 2, 1, 2, 1, 3})},
        {"Rle4OddRun", rle(3, 1, 4, {3, 0x21, 0, 1}, 4), grid(3, {2, 1, 2})},
        // The low nibble after a literal's last pixel is not a pixel.
        {"Rle4LiteralUnusedNibble", rle(3, 1, 4, {0, 3, 0x12, 0x3f, 0, 1}, 4), grid(3, {1, 2, 3})},
        // A run of one pixel uses only the high nibble.
        {"Rle4SinglePixelRuns", rle(2, 1, 4, {1, 0x2f, 1, 0x1f, 0, 1}, 4), grid(2, {2, 1})},
    };
}

// RLE literals of every length modulo 4, each the whole picture and followed
// by the end marker at the end of the file: the checker must take exactly
// the bytes the reader takes. Every byte of a literal, pad included, would
// be a run past the picture if read as a command, and a literal taken too
// long swallows the end marker, so a count off either way is refused.
std::vector<Accepted> rle_literal_cases() {
    struct Literal {
        const char* name;
        int bits, n;
    };
    // Lengths start at 3 because a 0 followed by 0, 1 or 2 is a command: end of line, end of
    // picture or skip. Four lengths in a row cover each remainder modulo 4.
    const Literal literals[] = {{"Rle8Literal3", 8, 3}, {"Rle8Literal4", 8, 4},
                                {"Rle8Literal5", 8, 5}, {"Rle8Literal6", 8, 6},
                                {"Rle4Literal3", 4, 3}, {"Rle4Literal4", 4, 4},
                                {"Rle4Literal5", 4, 5}, {"Rle4Literal6", 4, 6}};
    std::vector<Accepted> out;
    for (const Literal& l : literals) {
        Bytes stream = {0, static_cast<std::uint8_t>(l.n)};
        std::vector<int> index;
        for (int j = 0; j < l.n; ++j) {
            // Colours 8 to 15 of the 16, or 129 and up of the 256: every byte is 0x80 or more.
            const int v = l.bits == 8 ? 129 + j : 8 + j;
            // The palette repeats its four colours, so index 129 shows colour 1 and index 8 shows
            // colour 0.
            index.push_back(v % 4);
            // At 8 bits a pixel is a byte. At 4 bits an even pixel opens a byte with its value in
            // the high half and f in the low one, and an odd pixel replaces that f. Five pixels, 8
            // to 12, become 0x89, 0xab, 0xcf.
            if (l.bits == 8)
                stream.push_back(static_cast<std::uint8_t>(v));
            else if (j % 2 == 0)
                stream.push_back(static_cast<std::uint8_t>(v << 4 | 0xf));
            else
                stream.back() = static_cast<std::uint8_t>((stream.back() & 0xf0) | v);
        }
        // A literal is padded to a 16-bit boundary. Five pixels take 6 bytes at 8 bits; at 4 bits
        // they fill 3 bytes and take 2 * ((5 + 3) / 4) = 4, while four pixels fit in 2 with no
        // pad.
        const std::size_t bytes = l.bits == 8 ? l.n + l.n % 2 : 2 * ((l.n + 3) / 4);
        // The 2 is for the escape and the count. The pad is 0xff and not 0, so that it is a long
        // run if it is ever read as a command.
        stream.resize(2 + bytes, 0xff);
        stream.insert(stream.end(), {0, 1});
        // The picture is one row exactly as wide as the literal, leaving no room for a pixel too
        // many.
        out.push_back({l.name, rle(l.n, 1, l.bits, stream), grid(l.n, index)});
    }
    return out;
}

class BmpCheckAccepts : public testing::TestWithParam<Accepted> {
  protected:
    // The reader needs the library running at a known colour depth. Both tables below use this
    // fixture.
    static void SetUpTestSuite() { start_allegro(); }
};

// Checks the file three ways: the checker accepts it, the library's reader shows the expected
// pixels, and that reader never asks for data past the end of the file.
TEST_P(BmpCheckAccepts, AndTheLibraryReadsIt) {
    TempDir dir;
    const Accepted& c = GetParam();
    fs::path path = dir / "case.bmp";
    write_file(path, c.bytes);
    // An ASSERT, so that a file the checker turns down is not handed to the library's reader.
    ASSERT_EQ(bmp_file_problem(path.c_str()), "");

    BITMAP* bmp = load_bitmap(path.c_str(), nullptr);
    ASSERT_NE(bmp, nullptr);
    ASSERT_EQ(bitmap_color_depth(bmp), 32);
    ASSERT_EQ(bmp->w, c.picture.w);
    ASSERT_EQ(bmp->h, c.picture.h);
    // Counts the wrong pixels so that only the first five are reported. One shifted row could
    // otherwise bury the log.
    int wrong = 0;
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x) {
            // The file stores an index or a raw colour depending on its format, so the comparison
            // is made on the colour shown, which suits them all.
            Rgb want = colours()[static_cast<std::size_t>(c.picture.at(x, y))];
            int got = getpixel(bmp, x, y);
            if (got != makecol(want.r, want.g, want.b) && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << got;
        }
    destroy_bitmap(bmp);

    // Starts at the value the test must not end with, so a load that left it untouched would fail
    // the last check.
    bool past_end = true;
    bmp = memload::load(c.bytes.data(), c.bytes.size(), &past_end);
    ASSERT_NE(bmp, nullptr);
    destroy_bitmap(bmp);
    EXPECT_FALSE(past_end) << "the reader wanted more bytes than the file has";
}

INSTANTIATE_TEST_SUITE_P(Table, BmpCheckAccepts, testing::ValuesIn(accepted_cases()),
                         [](const testing::TestParamInfo<Accepted>& i) {
                             return std::string(i.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(RleLiterals, BmpCheckAccepts, testing::ValuesIn(rle_literal_cases()),
                         [](const testing::TestParamInfo<Accepted>& i) {
                             return std::string(i.param.name);
                         });

// The game's own pictures, when they are there.
TEST(BmpCheckGamePictures, AllAccepted) {
    fs::path folder = fs::path(RUMO_SOURCE_DIR) / "Arquivos" / "Imagens";
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no pictures in " << folder;
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The match is exact, so other files in the folder, a name in capitals among them, are
        // passed over.
        if (entry.path().extension() != ".bmp") continue;
        ++seen;
        EXPECT_EQ(bmp_file_problem(entry.path().c_str()), "") << entry.path();
    }
    // A folder without pictures is reported as skipped, since a pass would claim a check that was
    // not made.
    if (seen == 0) GTEST_SKIP() << "no pictures in " << folder;
}

// ---------------------------------------------------------------------------
// The reason the checker exists: these inputs break the library's reader.

#if defined(__SANITIZE_ADDRESS__)
#define RUMO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC defines a macro under the address sanitizer and Clang answers through __has_feature. The
// nested #if keeps a preprocessor without __has_feature from having to parse the call.
#define RUMO_ASAN 1
#endif
#endif

// A file that must be refused and that brings the reader down when it is loaded all the same.
struct Dangerous {
    const char* name;
    Bytes bytes;
};
void PrintTo(const Dangerous& c, std::ostream* os) { *os << c.name; }

class BmpCheckDangerous : public testing::TestWithParam<Dangerous> {
  protected:
    static void SetUpTestSuite() { start_allegro(); }
};

// Shows both halves: the checker refuses the file, for whatever reason, and the reader really
// crashes on it. If the crash ever stopped, the second half would fail and tell that the refusal
// is no longer needed for that.
TEST_P(BmpCheckDangerous, RefusedThoughTheLibraryWouldCrash) {
    TempDir dir;
    fs::path path = dir / "case.bmp";
    write_file(path, GetParam().bytes);
    EXPECT_NE(bmp_file_problem(path.c_str()), "");
#ifdef RUMO_ASAN
    GTEST_SKIP() << "the sanitizer's allocator hides the library's overrun";
#else
    // In this style the child is a fresh start of the test program that runs this test again up to
    // the EXPECT_DEATH, instead of a bare fork of a process that may have threads. The lines above
    // therefore run in the child too, with a scratch folder of its own.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The crash stays in the child. The empty pattern accepts any output, as a crash leaves no
    // message that could be relied on.
    EXPECT_DEATH(load_bitmap(path.c_str(), nullptr), "");
#endif
}

// No crash here: the reader quietly makes up the missing pixels.
TEST(BmpCheckTruncated, RefusedThoughTheLibraryLoadsIt) {
    // A plain TEST has no fixture to start the library, so it does so itself.
    start_allegro();
    TempDir dir;
    // 80 bytes leave 26 after the headers: the bottom row of 16 and 10 bytes of the next, out of
    // 48.
    Bytes b = cut(good24(), 80);
    write_file(dir / "case.bmp", b);
    EXPECT_NE(bmp_file_problem((dir / "case.bmp").c_str()), "");
    // Starts false, the opposite of what is expected, so the reader has to be seen running past
    // the end for the test to pass.
    bool past_end = false;
    BITMAP* bmp = memload::load(b.data(), b.size(), &past_end);
    ASSERT_NE(bmp, nullptr);
    destroy_bitmap(bmp);
    EXPECT_TRUE(past_end);
}

// A skip of a few rows past the top lands on whatever the heap holds there,
// which may or may not crash; 8 million rows put the row pointer the reader
// looks up 64 MiB away, below the program's heap, where nothing is mapped.
Bytes far_skip() {
    Bytes s;
    // A skip holds its row count in one byte, so 255 is the most a command can add and the
    // distance is built up by repeating it: 32768 * 255 is 8355840 rows. At 8 bytes a row pointer
    // that is just under 64 MiB.
    for (int i = 0; i < 32768; ++i)
        s.insert(s.end(), {0, 2, 0, 255});
    // The skips only move the position. This run of one pixel is what makes the reader use the far
    // row; the end marker closes the stream.
    s.insert(s.end(), {1, 1, 0, 1});
    return s;
}

// The two cases leave the picture in different ways: a run of 255 in a row of 64 writes 191 pixels
// too many, and the skips reach a row that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Table, BmpCheckDangerous,
    testing::Values(Dangerous{"Rle8RunOf255In64x64", rle(64, 64, 8, {255, 1, 0, 1})},
                    Dangerous{"Rle8SkipFarPastTop", rle(8, 8, 8, far_skip())}),
    [](const testing::TestParamInfo<Dangerous>& i) { return std::string(i.param.name); });

} // namespace
