// A bad picture file, at start-up or at a screen entry, ends the run with a
// message naming the file and a non-zero status; the game never draws from
// it and never crashes.

#include "Harness.h"
#include "Jogador.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

using namespace harness;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

void put32(Bytes& b, std::size_t at, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(u >> (8 * i));
}

// A plain uncompressed 24-bit picture of w x h.
Bytes bmp24(int w, int h) {
    const int row = (w * 3 + 3) / 4 * 4;
    Bytes b(54 + static_cast<std::size_t>(row) * h, 0x40);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<std::int32_t>(b.size()));
    put32(b, 6, 0);
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, w);
    put32(b, 22, h);
    b[26] = 1;
    b[27] = 0;
    b[28] = 24;
    b[29] = 0;
    put32(b, 30, 0);
    put32(b, 34, row * h);
    put32(b, 38, 2835);
    put32(b, 42, 2835);
    put32(b, 46, 0);
    put32(b, 50, 0);
    return b;
}

// 8 x 8, 8 bits, RLE8, whose first run of 255 pixels overruns its row: the
// library's reader writes past the picture on this one.
Bytes rle8_overrun() {
    Bytes b(54 + 1024, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 10, 54 + 1024);
    put32(b, 14, 40);
    put32(b, 18, 8);
    put32(b, 22, 8);
    b[26] = 1;
    b[28] = 8;
    put32(b, 30, 1);
    put32(b, 46, 256);
    Bytes data = {255, 1, 0, 1}; // run of 255, end of picture
    b.insert(b.end(), data.begin(), data.end());
    put32(b, 2, static_cast<std::int32_t>(b.size()));
    put32(b, 34, static_cast<std::int32_t>(data.size()));
    return b;
}

struct Damage {
    const char* what;
    std::function<void(const fs::path&)> apply;
    const char* reason; // start of the reason in the message
};

const std::vector<Damage>& damages() {
    static const std::vector<Damage> all = {
        {"missing", [](const fs::path& p) { fs::remove(p); }, "missing"},
        {"zero bytes", [](const fs::path& p) { write(p, {}); }, "empty file"},
        {"truncated header",
         [](const fs::path& p) {
             Bytes b = read(p);
             b.resize(30);
             write(p, b);
         },
         "not a readable BMP"},
        {"truncated pixel data",
         [](const fs::path& p) {
             Bytes b = read(p);
             b.resize(b.size() / 2);
             write(p, b);
         },
         "not a readable BMP"},
        {"wrong magic",
         [](const fs::path& p) {
             Bytes b = read(p);
             b[0] = 'P';
             b[1] = 'K';
             write(p, b);
         },
         "not a readable BMP"},
        {"absurd size",
         [](const fs::path& p) {
             Bytes b = read(p);
             put32(b, 18, 1 << 30);
             put32(b, 22, 1 << 30);
             write(p, b);
         },
         "not a readable BMP"},
        {"negative width",
         [](const fs::path& p) {
             Bytes b = read(p);
             put32(b, 18, -800);
             write(p, b);
         },
         "not a readable BMP"},
        {"unsupported bit depth",
         [](const fs::path& p) {
             Bytes b = read(p);
             b[28] = 7;
             write(p, b);
         },
         "not a readable BMP"},
        {"unsupported compression",
         [](const fs::path& p) {
             Bytes b = read(p);
             put32(b, 30, 9);
             write(p, b);
         },
         "not a readable BMP"},
        {"a directory",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         "not a file"},
        {"malformed RLE", [](const fs::path& p) { write(p, rle8_overrun()); },
         "not a readable BMP"},
    };
    return all;
}

std::string message_for(const std::string& file, const std::string& reason) {
    return "rumo-a-praia: cannot use picture \"Arquivos//Imagens//" + file + "\": " + reason;
}

// A bad picture must end the run before anything is drawn.
void no_frame(Game& g) { g.stop("a frame was drawn"); }

struct BadPicture : ::testing::Test {
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void TearDown() override {
        for (auto& d : dirs)
            fs::remove_all(d);
    }
    std::vector<std::string> dirs;
    std::string fresh() {
        dirs.push_back(copy_pictures());
        return dirs.back();
    }
    static fs::path picture(const std::string& dir, const std::string& file) {
        return fs::path(dir) / "Arquivos" / "Imagens" / file;
    }
};

// Every start-up picture, each with a different damage, so that every load
// site and every kind of damage is seen.
TEST_F(BadPicture, AtStartUp) {
    const char* files[] = {"mar.bmp",      "Barreira1.bmp", "Tanque1.bmp",  "Aquatico1.bmp",
                           "Objeto1b.bmp", "Objeto2b.bmp",  "Menuraiz.bmp", "Menucreditos.bmp",
                           "Menusair.bmp", "mar.bmp",       "Aquatico1.bmp"};
    const auto& all = damages();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Damage& d = all[i];
        std::string file = files[i % std::size(files)];
        std::string dir = fresh();
        d.apply(picture(dir, file));
        Options o;
        o.workdir = dir;
        o.echo = true;
        EXPECT_EXIT(play_and_exit(o, no_frame), ::testing::ExitedWithCode(1),
                    "^(load_bitmap: [^\n]*\n)*" + message_for(file, d.reason))
            << file << ": " << d.what;
    }
}

TEST_F(BadPicture, TooSmallForItsLayout) {
    struct Case {
        const char* file;
        int w, h;
        const char* needs;
    };
    const Case cases[] = {
        {"mar.bmp", 800, 1799, "800 x 1800"},    {"Tanque1.bmp", 61, 31, "62 x 31"},
        {"Aquatico1.bmp", 96, 29, "96 x 30"},    {"Objeto1b.bmp", 702, 359, "703 x 359"},
        {"Objeto2b.bmp", 703, 358, "703 x 359"},
    };
    for (const Case& c : cases) {
        std::string dir = fresh();
        write(picture(dir, c.file), bmp24(c.w, c.h));
        Options o;
        o.workdir = dir;
        o.echo = true;
        EXPECT_EXIT(play_and_exit(o, no_frame), ::testing::ExitedWithCode(1),
                    message_for(c.file, std::string("too small: needs ") + c.needs) +
                        ".*Draw the picture at least that large")
            << c.file;
    }
}

TEST_F(BadPicture, TheSmallestPicturesThatFitAreAccepted) {
    std::string dir = fresh();
    write(picture(dir, "Tanque1.bmp"), bmp24(62, 31));
    write(picture(dir, "Aquatico1.bmp"), bmp24(96, 30));
    write(picture(dir, "Objeto2b.bmp"), bmp24(703, 359));
    write(picture(dir, "Menusair.bmp"), bmp24(1, 1)); // menu pictures have no layout
    Options o;
    o.workdir = dir;
    Game g(o);
    g.on_frame = [](Game& r) { r.stop("first frame"); };
    g.play();
    EXPECT_EQ(g.stopped_by, "first frame");
}

// The overlays are read again on every screen entry: damage them after
// start-up and walk into the screen.
TEST_F(BadPicture, AtAScreenEntry) {
    struct Route {
        const char* file;
        const char* where;
    };
    const Route routes[] = {{"Praia1.bmp", "screen 2"}, {"Barreira1.bmp", "screen 1"}};
    const auto& all = damages();
    for (const Route& route : routes) {
        for (const Damage& d : all) {
            std::string dir = fresh();
            fs::path target = picture(dir, route.file);
            Options o;
            o.workdir = dir;
            o.echo = true;
            bool damaged = false;
            auto walk_in = [&](Game& r) {
                if (r.showing() == Screen::Root && !damaged) {
                    d.apply(target);
                    damaged = true;
                    r.hold({KEY_ENTER});
                } else if (r.showing() == Screen::Level1) {
                    // Straight to the exit line of screen 1.
                    r.p1().setx(809);
                    r.p1().sety(100);
                    r.p2().setx(809);
                    r.p2().sety(330);
                    r.hold({KEY_RIGHT, KEY_D});
                } else {
                    r.stop("a frame was drawn past the entry");
                }
            };
            EXPECT_EXIT(play_and_exit(o, walk_in), ::testing::ExitedWithCode(1),
                        message_for(route.file, d.reason))
                << route.where << ": " << d.what;
        }
    }
}

} // namespace
