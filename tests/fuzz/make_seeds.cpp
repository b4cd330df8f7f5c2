// Writes the fuzzer's seed corpus: small valid pictures of every kind the
// checker accepts.

#include "BmpFiles.h"

#include <cstdio>
#include <string>

using namespace bmpfiles;

namespace {
// A file that cannot be opened is skipped without a message and main still returns 0, so DIR has
// to exist beforehand.
void save(const std::string& dir, const char* name, const Bytes& b) {
    std::string path = dir + "/" + name + ".bmp";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    // The 1-bit seed gets its own picture: nine pixels need a second byte in each row.
    Picture p4 = stripes(5, 3, 4), p2 = stripes(9, 2, 2);
    save(dir, "rgb24", uncompressed(p4, 24));
    save(dir, "rgb32", uncompressed(p4, 32));
    save(dir, "rgb16", uncompressed(p4, 16));
    save(dir, "pal8", uncompressed(p4, 8));
    save(dir, "pal8short", uncompressed(p4, 8, false, 4));
    save(dir, "pal4", uncompressed(p4, 4));
    save(dir, "pal1", uncompressed(p2, 1));
    save(dir, "core24", uncompressed(p4, 24, true));
    save(dir, "core8", uncompressed(p4, 8, true, 4));
    save(dir, "bits565", bitfields(p4, 16, {0xf800, 0x7e0, 0x1f}));
    save(dir, "bits888", bitfields(p4, 32, {0xff0000, 0xff00, 0xff}));
    // Literal run 3, 2, 1 and a pad byte, a run of three 2s, end of line, a delta of 0 across and
    // 1 row on, then 4 + 1 + 1 pixels.
    save(dir, "rle8",
         rle(6, 3, 8, {0, 3, 3, 2, 1, 0, 3, 2, 0, 0, 0, 2, 0, 1, 4, 1, 1, 2, 1, 3, 0, 1}, 4));
    // Ends on an end-of-line code, with no end-of-picture code after it.
    save(dir, "rle8eol", rle(2, 2, 8, {2, 1, 0, 0, 2, 2, 0, 0}, 4));
    save(dir, "rle4",
         rle(6, 2, 4, {5, 0x12, 1, 0x30, 0, 0, 0, 6, 0x23, 0x01, 0x23, 0x00, 0, 1}, 4));
    return 0;
}
