// Each kind of refused picture ends the run with a hint that fits its cause.
#include "BmpFiles.h"
#include "GerenciadorGrafico.h"
#include "Picture.h"
#include "Probe.h"
#include "Scratch.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace bmpfiles;

namespace {

// A well-formed 24-bit file without a palette. Tanque1 needs 62 x 31, so at that size only what a
// test changes can get it refused.
Bytes picture(int w, int h) { return uncompressed(stripes(w, h, 3), 24); }

// The regex for a whole message: the fixed prefix, the cause, its hint.
std::string message(const std::string& cause, const std::string& hint) {
    // Both arguments go in as regex text, so callers escape the parentheses and dots that must
    // match literally. The ^ pins the message to the start of stderr; with no $, a hint may stop
    // early.
    return "^rumo-a-praia: cannot use picture \"Arquivos//Imagens//Tanque1\\.bmp\": " + cause +
           "\\. " + hint;
}

// Each test runs with a scratch folder as the current one, since the game names its pictures by a
// relative path. The picture itself is left to the test.
struct PictureMessage : ::testing::Test {
    static void SetUpTestSuite() {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(32);
    }
    void SetUp() override {
        dir = scratch::make_dir("picture-message");
        fs::create_directories(dir / "Arquivos" / "Imagens");
        old = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        // Step out first, so that the folder being removed is no longer the current one.
        fs::current_path(old);
        fs::remove_all(dir);
    }
    fs::path dir, old;
    fs::path file() const { return dir / "Arquivos" / "Imagens" / "Tanque1.bmp"; }
};

TEST_F(PictureMessage, HintFollowsTheCause) {
    const std::string format =
        "The game reads BMP files stored bottom-up with a 40-byte \\(Windows\\) or 12-byte "
        "\\(OS/2\\) header: 1, 4 or 8 bits.*\"Do not write color space information\"";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string expected;
    };
    const std::string where = (dir / "Arquivos" / "Imagens" / "Tanque1.bmp").string();
    const Case cases[] = {
        {"missing", [](const fs::path&) {},
         message("missing", "The game looked for " + where +
                                "\\. Start it from the folder that holds Arquivos.*reinstall")},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); },
         message("not a file", where + " is a folder or a special file")},
        {"empty", [](const fs::path& p) { write_file(p, {}); },
         message("empty file", "The file is empty; reinstall the game\\.")},
        {"top-down",
         [](const fs::path& p) {
             Bytes b = picture(62, 31);
             // Height -31 is stored as 0xFFFFFFE1; the rows stay as they were.
             put32(b, kHeight, static_cast<std::uint32_t>(-31));
             write_file(p, b);
         },
         message("not a readable BMP: height -31 \\(top-down pictures are not supported\\)",
                 format)},
        {"colour space header",
         [](const fs::path& p) {
             Bytes b = picture(62, 31);
             // Only the size field changes, from 40 to 124; the header itself keeps its 40 bytes.
             put32(b, kInfoSize, 124);
             write_file(p, b);
         },
         message("not a readable BMP: unsupported header size 124", format)},
        {"too small", [](const fs::path& p) { write_file(p, picture(61, 31)); },
         message("too small: needs 62 x 31, has 61 x 31",
                 "Draw the picture at least that large, or reinstall the game\\.")},
    };
    for (const Case& c : cases) {
        // The case before may have left a file or a folder here, and "missing" needs neither.
        fs::remove_all(file());
        c.make(file());
        // load_picture ends the process, so it runs in a child and the loop goes on.
        EXPECT_EXIT(load_picture(::Picture::Tanque1), ::testing::ExitedWithCode(1), c.expected)
            << c.what;
    }
}

// Root reads every file, so as root the picture is loaded by a child that
// has become the unprivileged user "nobody".
void drop_privileges() {
    if (geteuid() != 0) return;
    // Groups go before the user: once setuid has given root up, the process may no longer change
    // them.
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) {
        std::fputs("cannot become the unprivileged user\n", stderr);
        // Status 3 cannot pass for the refusal's 1, and _Exit skips the exit hooks inherited from
        // the test.
        std::_Exit(3);
    }
}

// Whether the unprivileged user can read `path` at all: without that the
// refusal below proves nothing.
bool readable_without_privileges(const fs::path& path) {
    // In a child, because root given up cannot be taken back. access() asks for the real user,
    // which setuid changes too when root calls it.
    pid_t pid = fork();
    if (pid == 0) {
        drop_privileges();
        std::_Exit(access(path.c_str(), R_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    // A failed fork or wait, or a child ended by a signal, counts as not readable.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST_F(PictureMessage, UnreadableFileSaysSo) {
    fs::permissions(dir, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    write_file(file(), picture(62, 31));
    // Asked while the file still has its permissions: a no here can only come from the way to it,
    // such as a closed parent folder.
    if (!readable_without_privileges(file()))
        GTEST_SKIP() << "an unprivileged user cannot reach " << dir << ": set TMPDIR to one it can";
    fs::permissions(file(), fs::perms::none);
    // Privileges are dropped in the child alone, so TearDown keeps the test's own.
    EXPECT_EXIT(
        {
            drop_privileges();
            load_picture(::Picture::Tanque1);
        },
        ::testing::ExitedWithCode(1),
        message("unreadable", ".* is there but cannot be read: check its permissions"));
}

// The box's lines: parts on lines of their own, words carried over, a word
// longer than a line cut; characters counted, not bytes.
TEST(BoxText, LinesOfAtMost80Characters) {
    const std::string a80(80, 'a'), b20(20, 'b');
    std::string e79;
    // 79 characters but 158 bytes: a count of bytes would break this line far too early.
    for (int i = 0; i < 79; ++i)
        e79 += "\u00e9";
    struct Case {
        const char* what;
        std::vector<std::string> parts;
        std::string box;
    };
    // The lengths sit at the limit: 76 + " word" is 81, one too many, so the word moves down. The
    // path's last slash is character 72, so the cut falls there and not at 80. 79 + 3 two-byte
    // characters make 82, cut into 80 and 2.
    const Case cases[] = {
        {"one part", {"not enough memory"}, "not enough memory\n"},
        {"three parts: the last after an empty line",
         {"cannot use picture \"x.bmp\":", "missing.", "Reinstall the game."},
         "cannot use picture \"x.bmp\":\nmissing.\n\nReinstall the game.\n"},
        {"words carried over", {a80.substr(0, 76) + " word"}, a80.substr(0, 76) + "\nword\n"},
        {"a word longer than a line, no slash", {a80 + b20}, a80 + "\n" + b20 + "\n"},
        {"a path cut after its last slash in the line",
         {"/" + a80.substr(0, 70) + "/" + b20},
         "/" + a80.substr(0, 70) + "/\n" + b20 + "\n"},
        {"79 two-byte characters and a word", {e79 + " x"}, e79 + "\nx\n"},
        {"a word over two lines long", {a80 + a80 + b20}, a80 + "\n" + a80 + "\n" + b20 + "\n"},
        {"the rest of a cut word takes the next word",
         {a80 + b20 + " word"},
         a80 + "\n" + b20 + " word\n"},
        {"a long word after a short one starts a line",
         {"x " + a80 + b20},
         "x\n" + a80 + "\n" + b20 + "\n"},
        {"a long word of two-byte characters",
         {e79 + "\u00e9\u00e9\u00e9"},
         e79 + "\u00e9\n\u00e9\u00e9\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Probe::box_text(c.parts), c.box) << c.what;
}

} // namespace
