// Checks the committed pictures against the rectangles the game reads from
// them, in both languages. Each check takes a BITMAP, so the same check is
// also run on small broken pictures made in memory, to show that it catches
// the fault.

#include "BmpFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <allegro.h>

namespace {

struct Rect {
    int x, y, w, h;
};

std::string str(const Rect& r) {
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
           std::to_string(r.h) + ")";
}

std::string at(int x, int y) { return " at (" + std::to_string(x) + "," + std::to_string(y) + ")"; }

bool contains(const Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// Sheet frames, as the game reads them.
const std::vector<Rect> kPlayerFrames = {
    {11, 5, 130, 354},    // down
    {173, 5, 130, 354},   // up
    {348, 154, 354, 130}, // right, also the menu cursor
    {349, 3, 354, 130},   // left
};
const std::vector<Rect> kTankFrames = {{0, 0, 31, 31}, {31, 0, 31, 31}};
const std::vector<Rect> kFishFrames = {{3, 0, 30, 30}, {35, 0, 30, 30}, {66, 0, 30, 30}};

// Mouse hot zones as inclusive pixel ranges turned into rectangles.
Rect zone(int x0, int x1, int y0, int y1) { return {x0, y0, x1 - x0 + 1, y1 - y0 + 1}; }

// Where the cursor (a player's sheet frame, shrunk) lands on a menu.
Rect place(int x, int y) { return {x, y, 111, 40}; }

// The Portuguese set holds all ten pictures; the English one only the three
// menus, which carry words.
struct PictureSet {
    const char* folder;
};
const PictureSet kPortuguese = {"/Arquivos/Imagens/"};
const PictureSet kEnglish = {"/data/en/Arquivos/Imagens/"};
const PictureSet kSets[] = {kPortuguese, kEnglish};

std::string picture_path(const std::string& name, const PictureSet& set = kPortuguese) {
    return std::string(RUMO_SOURCE_DIR) + set.folder + name;
}

class Pictures : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static bool started = false;
        if (!started) {
            ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
            set_color_depth(32);
            started = true;
        }
    }

    BITMAP* load(const std::string& name, const PictureSet& set = kPortuguese) {
        BITMAP* b = load_bitmap(picture_path(name, set).c_str(), nullptr);
        if (b) owned_.push_back(b);
        return b;
    }

    BITMAP* blank(int w, int h, int colour) {
        BITMAP* b = create_bitmap(w, h);
        clear_to_color(b, colour);
        owned_.push_back(b);
        return b;
    }

    void TearDown() override {
        for (BITMAP* b : owned_)
            destroy_bitmap(b);
    }

  private:
    std::vector<BITMAP*> owned_;
};

int mask() { return makecol(255, 0, 255); }

bool is_mask(BITMAP* b, int x, int y) { return getpixel(b, x, y) == mask(); }

// ---------------------------------------------------------------- checks
// Each returns an empty string when the picture is right, else the first fault.

// Every frame holds a drawing that keeps `margin` mask pixels from the
// frame's edge, and every pixel outside the frames is mask colour.
std::string sheet_problem(BITMAP* b, const std::vector<Rect>& frames, int margin) {
    for (const Rect& f : frames) {
        if (f.x + f.w > b->w || f.y + f.h > b->h)
            return "frame " + str(f) + " lies outside the " + std::to_string(b->w) + "x" +
                   std::to_string(b->h) + " sheet";
        bool drawn = false;
        for (int y = f.y; y < f.y + f.h; ++y)
            for (int x = f.x; x < f.x + f.w; ++x) {
                bool edge = x < f.x + margin || x >= f.x + f.w - margin || y < f.y + margin ||
                            y >= f.y + f.h - margin;
                if (is_mask(b, x, y)) continue;
                if (edge) return "frame " + str(f) + " is drawn into its margin" + at(x, y);
                drawn = true;
            }
        if (!drawn) return "frame " + str(f) + " is empty";
    }
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x) {
            bool inside = false;
            for (const Rect& f : frames)
                inside = inside || contains(f, x, y);
            if (!inside && !is_mask(b, x, y)) return "pixel outside every frame" + at(x, y);
        }
    return "";
}

// The sea scrolls from row 1200 back to row 615: rows 1200-1799 must repeat
// rows 615-1214, and no pixel may be mask colour.
std::string sea_problem(BITMAP* b) {
    if (b->w < 800 || b->h < 1800) return "sea smaller than 800x1800";
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x)
            if (is_mask(b, x, y)) return "mask colour in the sea" + at(x, y);
    for (int y = 1200; y < 1800; ++y)
        for (int x = 0; x < 800; ++x)
            if (getpixel(b, x, y) != getpixel(b, x, y - 585))
                return "row " + std::to_string(y) + " differs from row " + std::to_string(y - 585) +
                       at(x, y);
    return "";
}

// Rectangles that must be all mask (the sea shows) or all drawn.
std::string region_problem(BITMAP* b, const Rect& r, bool want_mask) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (is_mask(b, x, y) != want_mask)
                return std::string(want_mask ? "drawn pixel in clear area "
                                             : "hole in solid area ") +
                       str(r) + at(x, y);
    return "";
}

// Something is drawn in a hot zone when its average colour stands apart
// from that of a thin ring of picture around it.
std::string zone_problem(BITMAP* b, const Rect& z) {
    const int ring = 10;
    double in[3] = {0, 0, 0}, out[3] = {0, 0, 0};
    int nin = 0, nout = 0;
    for (int y = z.y - ring; y < z.y + z.h + ring; ++y)
        for (int x = z.x - ring; x < z.x + z.w + ring; ++x) {
            if (x < 0 || y < 0 || x >= b->w || y >= b->h) continue;
            int c = getpixel(b, x, y);
            double* sum = contains(z, x, y) ? in : out;
            (contains(z, x, y) ? nin : nout)++;
            sum[0] += getr(c);
            sum[1] += getg(c);
            sum[2] += getb(c);
        }
    double d = 0;
    for (int i = 0; i < 3; ++i)
        d += std::pow(in[i] / nin - out[i] / nout, 2);
    if (std::sqrt(d) < 40) return "nothing stands out in zone " + str(z);
    return "";
}

// One menu in two languages agrees when the frame of each zone (a band
// across the zone's edge, leaving out the label inside) and each place the
// cursor covers hold the very same pixels in both.
std::string agreement_problem(BITMAP* a, BITMAP* b, const std::vector<Rect>& zones,
                              const std::vector<Rect>& places) {
    if (a->w != b->w || a->h != b->h) return "the two pictures differ in size";
    auto first_difference = [&](const Rect& r, const Rect& hole) -> std::string {
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, a->h); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, a->w); ++x)
                if (!contains(hole, x, y) && getpixel(a, x, y) != getpixel(b, x, y))
                    return at(x, y);
        return "";
    };
    const int ring = 10, edge = 4;
    for (const Rect& z : zones) {
        const Rect outer = {z.x - ring, z.y - ring, z.w + 2 * ring, z.h + 2 * ring};
        const Rect label = {z.x + edge, z.y + edge, z.w - 2 * edge, z.h - 2 * edge};
        std::string d = first_difference(outer, label);
        if (!d.empty()) return "the frame of zone " + str(z) + " differs" + d;
    }
    for (const Rect& p : places) {
        std::string d = first_difference(p, {0, 0, 0, 0});
        if (!d.empty()) return "the cursor place " + str(p) + " differs" + d;
    }
    return "";
}

// ---------------------------------------------------------------- layouts

struct Sheet {
    const char* file;
    int min_w, min_h;
    const std::vector<Rect>* frames;
    int margin;
};
const Sheet kSheets[] = {
    {"Objeto1b.bmp", 703, 359, &kPlayerFrames, 2},
    {"Objeto2b.bmp", 703, 359, &kPlayerFrames, 2},
    {"Tanque1.bmp", 62, 31, &kTankFrames, 1},
    {"Aquatico1.bmp", 96, 30, &kFishFrames, 1},
};

struct Overlay {
    const char* file;
    std::vector<Rect> clear; // where the sea must show
    std::vector<Rect> solid; // where the land or reef must cover it
};
const Overlay kOverlays[] = {
    // Screen 1 holds the players right of x 91 and between y 92 and 502;
    // the right side stays open.
    {"Barreira1.bmp", {{91, 92, 709, 411}}, {{0, 0, 30, 600}, {0, 0, 800, 30}, {0, 570, 800, 30}}},
    // Screens 2 and 3 hold the players left of x 600; the tank patrols
    // x 670-731 over the sand.
    {"Praia1.bmp", {{0, 0, 601, 600}}, {{620, 0, 180, 600}}},
};

struct MenuPicture {
    const char* file;
    std::vector<Rect> zones;
    std::vector<Rect> places; // of the cursor, one for each highlighted option
};
const MenuPicture kMenus[] = {
    {"Menuraiz.bmp",
     {zone(260, 534, 266, 320), zone(200, 603, 335, 384), zone(290, 481, 402, 448)},
     {place(153, 275), place(90, 340), place(176, 403)}},
    {"Menucreditos.bmp", {zone(260, 524, 533, 575)}, {}},
    {"Menusair.bmp",
     {zone(91, 249, 454, 509), zone(510, 688, 442, 514)},
     {place(114, 509), place(550, 509)}},
};

const char* const kAllFiles[] = {
    "mar.bmp",      "Barreira1.bmp", "Praia1.bmp",   "Tanque1.bmp",      "Aquatico1.bmp",
    "Objeto1b.bmp", "Objeto2b.bmp",  "Menuraiz.bmp", "Menucreditos.bmp", "Menusair.bmp"};

// ---------------------------------------------------------------- the committed pictures

TEST_F(Pictures, FilesAreUncompressed24BitBmps) {
    std::vector<std::pair<PictureSet, std::string>> files;
    for (const char* name : kAllFiles)
        files.push_back({kPortuguese, name});
    for (const MenuPicture& m : kMenus)
        files.push_back({kEnglish, m.file});
    for (const auto& [set, name] : files) {
        SCOPED_TRACE(picture_path(name, set));
        const bmpfiles::Bytes h = bmpfiles::read_file(picture_path(name, set));
        ASSERT_GE(h.size(), bmpfiles::kMasks) << "missing, or shorter than its headers";
        EXPECT_EQ(h[0], 'B');
        EXPECT_EQ(h[1], 'M');
        EXPECT_EQ(bmpfiles::get16(h, bmpfiles::kBits), 24u) << "bits per pixel";
        EXPECT_EQ(bmpfiles::get32(h, bmpfiles::kCompression), 0u) << "compression";
        EXPECT_NE(load(name, set), nullptr);
    }
}

TEST_F(Pictures, SheetsHoldEveryFrameAndNothingElse) {
    for (const Sheet& s : kSheets) {
        SCOPED_TRACE(s.file);
        BITMAP* b = load(s.file);
        ASSERT_NE(b, nullptr);
        EXPECT_GE(b->w, s.min_w);
        EXPECT_GE(b->h, s.min_h);
        EXPECT_EQ(sheet_problem(b, *s.frames, s.margin), "");
    }
}

TEST_F(Pictures, PlayersDifferInColour) {
    // The two sheets share a layout; they must not be the same picture.
    BITMAP* a = load("Objeto1b.bmp");
    BITMAP* b = load("Objeto2b.bmp");
    ASSERT_TRUE(a && b);
    int differ = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            differ += getpixel(a, x, y) != getpixel(b, x, y);
    EXPECT_GT(differ, 5000);
}

TEST_F(Pictures, SeaRepeatsOverItsScroll) {
    BITMAP* b = load("mar.bmp");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->w, 800);
    EXPECT_EQ(b->h, 1800);
    EXPECT_EQ(sea_problem(b), "");
}

TEST_F(Pictures, OverlaysLetTheSeaShowWherePlayersGo) {
    for (const Overlay& o : kOverlays) {
        SCOPED_TRACE(o.file);
        BITMAP* b = load(o.file);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->w, 800);
        EXPECT_EQ(b->h, 600);
        for (const Rect& r : o.clear)
            EXPECT_EQ(region_problem(b, r, true), "");
        for (const Rect& r : o.solid)
            EXPECT_EQ(region_problem(b, r, false), "");
    }
}

TEST_F(Pictures, MenusAreOpaqueWithEveryZoneDrawn) {
    for (const PictureSet& set : kSets)
        for (const MenuPicture& m : kMenus) {
            SCOPED_TRACE(picture_path(m.file, set));
            BITMAP* b = load(m.file, set);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->w, 800);
            EXPECT_EQ(b->h, 600);
            EXPECT_EQ(region_problem(b, {0, 0, 800, 600}, false), "");
            for (const Rect& z : m.zones)
                EXPECT_EQ(zone_problem(b, z), "");
        }
}

TEST_F(Pictures, MenusAgreeInBothLanguages) {
    for (const MenuPicture& m : kMenus) {
        SCOPED_TRACE(m.file);
        BITMAP* pt = load(m.file, kPortuguese);
        BITMAP* en = load(m.file, kEnglish);
        ASSERT_TRUE(pt && en);
        EXPECT_EQ(agreement_problem(pt, en, m.zones, m.places), "");
    }
}

// ---------------------------------------------------------------- broken fixtures

TEST_F(Pictures, SheetCheckCatchesStrayAndMissingPixels) {
    struct Case {
        const char* name;
        std::function<void(BITMAP*)> spoil;
        bool ok;
    };
    const int ink = makecol(200, 30, 40);
    const Case cases[] = {
        {"frames filled inside their margins", [](BITMAP*) {}, true},
        {"pixel between the down and up frames", [&](BITMAP* b) { putpixel(b, 150, 100, ink); },
         false},
        {"pixel right of the left frame", [&](BITMAP* b) { putpixel(b, 702, 140, ink); }, false},
        {"pixel on the right frame's edge", [&](BITMAP* b) { putpixel(b, 348, 154, ink); }, false},
        {"up frame left empty", [](BITMAP* b) { rectfill(b, 173, 5, 173 + 129, 5 + 353, mask()); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BITMAP* b = blank(703, 359, mask());
        for (const Rect& f : kPlayerFrames)
            rectfill(b, f.x + 2, f.y + 2, f.x + f.w - 3, f.y + f.h - 3, ink);
        c.spoil(b);
        EXPECT_EQ(sheet_problem(b, kPlayerFrames, 2).empty(), c.ok)
            << sheet_problem(b, kPlayerFrames, 2);
    }
    // a sheet one column too narrow for the left frame
    EXPECT_NE(sheet_problem(blank(702, 359, mask()), kPlayerFrames, 2), "");
}

TEST_F(Pictures, SeaCheckCatchesSeamsAndHoles) {
    struct Case {
        const char* name;
        int h;
        std::function<void(BITMAP*)> spoil;
        bool ok;
    };
    const Case cases[] = {
        {"rows with period 585", 1800, [](BITMAP*) {}, true},
        {"one row off in the repeated band", 1800,
         [](BITMAP* b) { hline(b, 0, 1500, 799, makecol(10, 20, 30)); }, false},
        {"one pixel off in the band it repeats", 1800,
         [](BITMAP* b) { putpixel(b, 799, 615, makecol(10, 20, 30)); }, false},
        {"mask colour above the shown rows", 1800, [](BITMAP* b) { putpixel(b, 5, 10, mask()); },
         false},
        {"too short", 1799, [](BITMAP*) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BITMAP* b = blank(800, c.h, 0);
        for (int y = 0; y < c.h; ++y)
            hline(b, 0, y, 799, makecol(0, (y % 585) * 255 / 584, 160));
        c.spoil(b);
        EXPECT_EQ(sea_problem(b).empty(), c.ok) << sea_problem(b);
    }
}

TEST_F(Pictures, OverlayCheckCatchesCoveredSeaAndHoles) {
    const Overlay& reef = kOverlays[0];
    auto problems = [&](BITMAP* b) {
        std::string p;
        for (const Rect& r : reef.clear)
            p += region_problem(b, r, true);
        for (const Rect& r : reef.solid)
            p += region_problem(b, r, false);
        return p;
    };
    BITMAP* good = blank(800, 600, mask());
    rectfill(good, 0, 0, 90, 599, makecol(120, 110, 100));
    rectfill(good, 0, 0, 799, 91, makecol(120, 110, 100));
    rectfill(good, 0, 503, 799, 599, makecol(120, 110, 100));
    EXPECT_EQ(problems(good), "");

    BITMAP* rock_in_play = blank(800, 600, mask());
    blit(good, rock_in_play, 0, 0, 0, 0, 800, 600);
    putpixel(rock_in_play, 400, 300, makecol(120, 110, 100));
    EXPECT_NE(problems(rock_in_play), "");

    BITMAP* hole = blank(800, 600, mask());
    blit(good, hole, 0, 0, 0, 0, 800, 600);
    putpixel(hole, 10, 590, mask());
    EXPECT_NE(problems(hole), "");
}

TEST_F(Pictures, ZoneCheckCatchesAnEmptyZone) {
    BITMAP* b = blank(800, 600, makecol(20, 60, 120));
    const Rect z = zone(260, 534, 266, 320);
    EXPECT_NE(zone_problem(b, z), "");
    rectfill(b, z.x + 4, z.y + 2, z.x + z.w - 3, z.y + z.h - 3, makecol(244, 204, 120));
    EXPECT_EQ(zone_problem(b, z), "");
    // the same button drawn beside the zone does not count
    EXPECT_NE(zone_problem(b, zone(200, 603, 335, 384)), "");
}

TEST_F(Pictures, AgreementCheckCatchesAMovedButtonOrAStrayWord) {
    const Rect z = zone(260, 534, 266, 320);
    const Rect p = place(153, 275);
    const int sea = makecol(20, 60, 120), plank = makecol(244, 204, 120), ink = makecol(70, 40, 22);
    // A button filling its zone, with a label of the given width at its centre.
    auto menu = [&](int dy, int label_w) {
        BITMAP* b = blank(800, 600, sea);
        rectfill(b, z.x + 4, z.y + 2 + dy, z.x + z.w - 3, z.y + z.h - 3 + dy, plank);
        const int cx = z.x + z.w / 2, cy = z.y + z.h / 2 + dy;
        rectfill(b, cx - label_w / 2, cy - 12, cx + label_w / 2, cy + 12, ink);
        return b;
    };
    struct Case {
        const char* name;
        int dy, label_w;
        std::function<void(BITMAP*)> spoil;
        bool ok;
    };
    // clang-format off
    const Case cases[] = {
        {"only the label's width differs", 0, 60, [](BITMAP*) {}, true},
        {"button one pixel lower", 1, 100, [](BITMAP*) {}, false},
        {"label wider than its button", 0, z.w - 4, [](BITMAP*) {}, false},
        {"a word under the cursor", 0, 100, [&](BITMAP* b) { putpixel(b, p.x + 50, p.y + 39, ink); }, false},
    };
    // clang-format on
    BITMAP* pt = menu(0, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BITMAP* en = menu(c.dy, c.label_w);
        c.spoil(en);
        EXPECT_EQ(agreement_problem(pt, en, {z}, {p}).empty(), c.ok)
            << agreement_problem(pt, en, {z}, {p});
    }
    EXPECT_NE(agreement_problem(pt, blank(800, 599, sea), {z}, {p}), "");
}

} // namespace
