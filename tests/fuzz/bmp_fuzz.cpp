// Any file the picture checker lets through must be read by the library
// without crashing, without failing and without reading past its end.

#include "BmpCheck.h"
#include "MemoryLoad.h"

#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string scratch; // the file the checker and the library read
long accepted = 0;

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "FINDING: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "the library did not start headless\n");
        std::exit(1);
    }
    set_color_depth(32);
    const char* dir = std::getenv("TMPDIR");
    scratch =
        std::string(dir && *dir ? dir : "/tmp") + "/bmp_fuzz_" + std::to_string(getpid()) + ".bmp";
    std::atexit([] { std::remove(scratch.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(scratch.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    std::string reason = bmp_file_problem(scratch.c_str());
    if (!reason.empty()) return 0;
    ++accepted;

    BITMAP* bmp = load_bitmap(scratch.c_str(), nullptr);
    if (!bmp) finding("the library refused an accepted file");
    if (bmp->w <= 0 || bmp->h <= 0 || bitmap_color_depth(bmp) != 32)
        finding("odd bitmap from an accepted file");
    destroy_bitmap(bmp);

    bool past_end = false;
    bmp = memload::load(data, size, &past_end);
    if (!bmp) finding("the library refused an accepted file from memory");
    destroy_bitmap(bmp);
    if (past_end) finding("the library read past the end of an accepted file");
    return 0;
}

#ifdef BMP_FUZZ_REPLAY
// Without libFuzzer: runs each file named on the command line once, for
// tools such as valgrind that see into the uninstrumented library.
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("replayed %d files, %ld accepted\n", argc - 1, accepted);
    return 0;
}
#endif
