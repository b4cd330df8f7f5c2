// A bad picture file, at start-up or at a screen entry, ends the run with a
// message naming the file and a non-zero status; the game never draws from
// it and never crashes.

#include "BmpFiles.h"
#include "Harness.h"
#include "Jogador.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

using namespace harness;
using namespace runner;
using namespace bmpfiles;
namespace fs = std::filesystem;

namespace {

// A plain uncompressed 24-bit picture of w x h.
Bytes bmp24(int w, int h) { return uncompressed(stripes(w, h, 4), 24); }

// 8 x 8, 8 bits, RLE8, whose first run of 255 pixels overruns its row: the
// library's reader writes past the picture on this one.
Bytes rle8_overrun() { return rle(8, 8, 8, {255, 1, 0, 1}); }

struct Damage {
    const char* what;
    std::function<void(const fs::path&)> apply;
    const char* reason; // start of the reason in the message
};

const std::vector<Damage>& damages() {
    static const std::vector<Damage> all = {
        {"missing", [](const fs::path& p) { fs::remove(p); }, "missing"},
        {"zero bytes", [](const fs::path& p) { write_file(p, {}); }, "empty file"},
        {"truncated header",
         [](const fs::path& p) {
             Bytes b = read_file(p);
             b.resize(30);
             write_file(p, b);
         },
         "not a readable BMP"},
        {"truncated pixel data",
         [](const fs::path& p) {
             Bytes b = read_file(p);
             b.resize(b.size() / 2);
             write_file(p, b);
         },
         "not a readable BMP"},
        {"wrong magic",
         [](const fs::path& p) {
             Bytes b = read_file(p);
             b[0] = 'P';
             b[1] = 'K';
             write_file(p, b);
         },
         "not a readable BMP"},
        {"absurd size",
         [](const fs::path& p) {
             Bytes b = read_file(p);
             put32(b, kWidth, 1u << 30);
             put32(b, kHeight, 1u << 30);
             write_file(p, b);
         },
         "not a readable BMP"},
        {"negative width",
         [](const fs::path& p) {
             Bytes b = read_file(p);
             put32(b, kWidth, static_cast<std::uint32_t>(-800));
             write_file(p, b);
         },
         "not a readable BMP"},
        {"unsupported bit depth",
         [](const fs::path& p) {
             Bytes b = read_file(p);
             b[kBits] = 7;
             write_file(p, b);
         },
         "not a readable BMP"},
        {"unsupported compression",
         [](const fs::path& p) {
             Bytes b = read_file(p);
             put32(b, kCompression, 9);
             write_file(p, b);
         },
         "not a readable BMP"},
        {"a directory",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         "not a file"},
        {"malformed RLE", [](const fs::path& p) { write_file(p, rle8_overrun()); },
         "not a readable BMP"},
    };
    return all;
}

std::string message_for(const std::string& file, const std::string& reason) {
    return "rumo-a-praia: cannot use picture \"Arquivos//Imagens//" + file + "\": " + reason;
}

// A bad picture must end the run before anything is drawn.
void no_frame(Game& game) { game.stop("a frame was drawn"); }

struct BadPicture : ::testing::Test {
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void TearDown() override {
        for (auto& d : dirs)
            fs::remove_all(d);
    }
    std::vector<std::string> dirs;
    // Pictures with their own copies of the files named, for a run in this process.
    std::string fresh(const std::vector<std::string>& own) {
        dirs.push_back(copy_pictures(own));
        return dirs.back();
    }
    static fs::path picture(const std::string& dir, const std::string& file) {
        return fs::path(dir) / "Arquivos" / "Imagens" / file;
    }
};

// Plays in a death test's child, in pictures made there: the parent makes
// none, and what the child leaves goes with the scratch root.
[[noreturn]] void play_damaged(const std::string& file,
                               const std::function<void(const fs::path&)>& damage,
                               std::function<void(Game&)> on_frame) {
    RunOptions o;
    o.workdir = copy_pictures({file});
    o.echo = true;
    if (damage) damage(BadPicture::picture(o.workdir, file));
    play_and_exit(o, std::move(on_frame));
}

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
        EXPECT_EXIT(play_damaged(file, d.apply, no_frame), ::testing::ExitedWithCode(1),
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
        auto shrink = [&c](const fs::path& p) { write_file(p, bmp24(c.w, c.h)); };
        EXPECT_EXIT(play_damaged(c.file, shrink, no_frame), ::testing::ExitedWithCode(1),
                    message_for(c.file, std::string("too small: needs ") + c.needs) +
                        ".*Draw the picture at least that large")
            << c.file;
    }
}

TEST_F(BadPicture, TheSmallestPicturesThatFitAreAccepted) {
    std::string dir = fresh({"Tanque1.bmp", "Aquatico1.bmp", "Objeto2b.bmp", "Menusair.bmp"});
    write_file(picture(dir, "Tanque1.bmp"), bmp24(62, 31));
    write_file(picture(dir, "Aquatico1.bmp"), bmp24(96, 30));
    write_file(picture(dir, "Objeto2b.bmp"), bmp24(703, 359));
    write_file(picture(dir, "Menusair.bmp"), bmp24(1, 1)); // menu pictures have no layout
    RunOptions o;
    o.workdir = dir;
    Game game(o);
    game.on_frame = [&game](Game&) { game.stop("first frame"); };
    game.play();
    EXPECT_EQ(game.stopped_by, "first frame");
}

// The overlay of screens 2 and 3 is first loaded when play reaches screen
// 2; it is checked at start-up all the same, before any picture is loaded
// and before the first frame.
TEST_F(BadPicture, TheLaterScreensPictureIsRefusedBeforeTheFirstFrame) {
    for (const Damage& d : damages()) {
        EXPECT_EXIT(play_damaged("Praia1.bmp", d.apply, no_frame), ::testing::ExitedWithCode(1),
                    "^" + message_for("Praia1.bmp", d.reason) + ".*\nharness: loads=0 presents=0\n")
            << d.what;
    }
}

// The box shows the stderr line's words in lines of at most 80 characters,
// the file's name in the first, even from a folder whose path is longer
// than a line.
[[noreturn]] void play_damaged_deep(const Damage& d) {
    RunOptions o;
    const fs::path dir = copy_pictures({"Praia1.bmp"});
    const fs::path deep = dir / std::string(60, 'f') / std::string(60, 'g');
    fs::create_directories(deep);
    fs::rename(dir / "Arquivos", deep / "Arquivos");
    o.workdir = deep.string();
    o.echo = true;
    d.apply(BadPicture::picture(o.workdir, "Praia1.bmp"));
    play_and_exit(o, no_frame);
}

TEST_F(BadPicture, TheBoxFitsItsLinesIn80Characters) {
    const std::string box = "\nallegro_message: \\[cannot use picture "
                            "\"Arquivos//Imagens//Praia1\\.bmp\":\n([^\n]{0,80}\n)+\\]\n";
    for (const Damage& d : damages())
        EXPECT_EXIT(play_damaged_deep(d), ::testing::ExitedWithCode(1), box) << d.what;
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
            bool damaged = false;
            auto walk_in = [&](Game& game) {
                if (game.showing() == Screen::Root && !damaged) {
                    d.apply(picture(game.options().workdir, route.file));
                    damaged = true;
                    game.hold({KEY_ENTER});
                } else if (game.showing() == Screen::Level1) {
                    // Straight to the exit line of screen 1.
                    const ExitLine& line = exit_line(Screen::Level1, Screen::Level2);
                    place_players(game, line.p1, line.p2);
                    game.hold(line.keys());
                } else {
                    game.stop("a frame was drawn past the entry");
                }
            };
            EXPECT_EXIT(play_damaged(route.file, {}, walk_in), ::testing::ExitedWithCode(1),
                        message_for(route.file, d.reason))
                << route.where << ": " << d.what;
        }
    }
}

} // namespace
