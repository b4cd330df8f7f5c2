#include "Scratch.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <signal.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace scratch {

namespace {

// Names the root for the children of the program that made it.
constexpr const char* kInherited = "TEST_SCRATCH_ROOT";

pid_t owner = 0;
// A plain buffer: the root is removed at exit, after static strings are gone.
char owned[4096];

// Folders a test locked (to see an unreadable file refused) must not stop
// the removal of what they hold.
void unlock(const fs::path& dir) {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) unlock(it->path());
}

void remove_owned() {
    if (getpid() != owner) return; // a forked child leaves the root to its parent
    unlock(owned);
    std::error_code ec;
    fs::remove_all(owned, ec);
}

// The program's pid in a root's name, NAME-pidPID-XXXXXX; 0 if none.
pid_t owner_of(const std::string& name) {
    const std::size_t end = name.size() > 7 ? name.size() - 7 : 0; // the '-' before XXXXXX
    const std::size_t at = name.rfind("-pid", end);
    if (end == 0 || name[end] != '-' || at == std::string::npos) return 0;
    const std::string digits = name.substr(at + 4, end - at - 4);
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return static_cast<pid_t>(std::stoi(digits));
}

// A root whose program is gone was left by a run killed before its exit:
// removed by the next run here.
void remove_abandoned(const fs::path& base) {
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t pid = owner_of(it->path().filename().string());
        if (pid <= 0 || kill(pid, 0) == 0 || errno != ESRCH) continue;
        unlock(it->path());
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

std::string make_root() {
    if (const char* inherited = std::getenv(kInherited); inherited && *inherited) return inherited;
    const char* tmp = std::getenv("TMPDIR");
    fs::path base = tmp && *tmp ? tmp : "/tmp";
    std::error_code ec;
    fs::create_directories(base, ec);
    remove_abandoned(base);
    std::string dir = (base / (std::string(program_invocation_short_name) + "-pid" +
                               std::to_string(getpid()) + "-XXXXXX"))
                          .string();
    if (dir.size() >= sizeof owned || !mkdtemp(dir.data())) {
        std::fprintf(stderr, "scratch: cannot make a folder in %s: %s\n", base.c_str(),
                     std::strerror(errno));
        std::abort();
    }
    // Other users may look in: some tests read files as an unprivileged user.
    fs::permissions(dir, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add,
                    ec);
    std::strcpy(owned, dir.c_str());
    owner = getpid();
    std::atexit(remove_owned);
    setenv(kInherited, dir.c_str(), 1);
    return dir;
}

// Made before main(), so that it is in the environment of every death test.
[[maybe_unused]] const std::string& made_at_start = root();

} // namespace

const std::string& root() {
    static const std::string dir = make_root();
    return dir;
}

std::string make_dir(const std::string& what) {
    std::string dir = root() + "/" + what + "-XXXXXX";
    if (!mkdtemp(dir.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp in " + root());
    return dir;
}

} // namespace scratch
