"""The Linux tarball, unpacked in a folder of this run's own.

Cases: the game's ELF (what it needs of the system), the same bytes from a
second copy of the sources, the end-to-end tests
against the unpacked game, the tarball's launcher in a Debian root holding
only libX11 and libXext (its menu against this machine's build), and
add-to-menu.sh then --remove in a home of the run's own.  Prints one line a
case and "N passed, N failed" at the end; status 1 if a case failed.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import driver as d  # noqa: E402

# What a distribution of the last ten years has: glibc 2.17 came in 2012.
NEEDED = {
    "libX11.so.6",
    "libXext.so.6",
    "libm.so.6",
    "libpthread.so.0",
    # glibc's too, up to 2.34 the home of dlopen: the game opens libXrender
    # when there is one (no dependency), and SDL what it finds at run time.
    "libdl.so.2",
    "libc.so.6",
    "ld-linux-x86-64.so.2",
}
GLIBC_FLOOR = (2, 17)

# The end-to-end tests run against the unpacked game, each in an X server of
# its own, as CTest registers them (read from its listing, so their
# arguments and screens stay the normal pass's).
# The pads' cases that read no present counter: it cannot see a static library.
E2E = re.compile(
    r"e2e\.(smoke|player_session|window_desktop|window_scale.*|key_places"
    r"|gamepads_(menus|plugging|none))$"
)


def door_options():
    """The options every door starts the game with, from the one place."""
    with open(os.path.join(HERE, "..", "..", "data", "door-options")) as f:
        return next(line for line in f if not line.startswith("#")).split()


def unpack(tarball, into):
    """The tarball's one folder, unpacked into `into`."""
    with tarfile.open(tarball) as t:
        top = {m.name.split("/", 1)[0] for m in t.getmembers()}
        d.check(len(top) == 1, f"{tarball} holds more than one folder: {sorted(top)}")
        t.extractall(into)
    return os.path.join(into, top.pop())


def game_of(folder):
    return os.path.join(folder, "lib", "games", "rumo-a-praia", "rumo-a-praia")


def data_of(folder):
    return os.path.join(folder, "share", "games", "rumo-a-praia")


class InRoot(d.Session):
    """The tarball's launcher in a Debian root, drawing on this run's X
    server through its abstract socket, which a chroot does not hide."""

    def __init__(self, root, launcher, pictures, shots):
        super().__init__(launcher, pictures, shots)
        self.root = root

    def start_game(self, *args):
        inside = "/" + os.path.relpath(self.game_path, self.root)
        # The root's /proc in a mount namespace of the game's own, gone with it.
        return self.spawn(
            ["unshare", "--mount", "--propagation", "private", "sh", "-ec"]
            + ['mount -t proc proc "$0/proc" && exec chroot "$0" "$@"', self.root]
            + ["/usr/bin/env", "-i", f"DISPLAY={self.display}"]
            + ["PATH=/usr/bin:/bin", "HOME=/tmp", inside, *args]
        )


def root_menu(session, menus, *args):
    # The pointer leaves where the last game left it, so that the move into
    # this game's window is one it sees.
    session.move(0, 0)
    session.start_game(*args)
    session.wait_window()
    shot, _ = session.wait_for("the root menu", lambda sh: menus.root(sh) == 1)
    session.keep(shot, "root-menu")
    rc = session.press_until_exit("Escape")
    d.check(rc == 0, f"the game ended with status {rc} after Escape in the root menu")
    return shot


class Cases:
    def __init__(self, args, work, folder):
        self.args, self.work, self.folder = args, work, folder

    def elf(self):
        game = game_of(self.folder)
        dynamic = subprocess.run(
            ["readelf", "-d", "-W", game], capture_output=True, text=True, check=True
        ).stdout
        needed = set(re.findall(r"\(NEEDED\)\s+Shared library: \[([^]]+)\]", dynamic))
        d.check(needed and needed <= NEEDED, f"the game needs {sorted(needed - NEEDED)} too")
        symbols = subprocess.run(
            ["readelf", "-V", "-W", game], capture_output=True, text=True, check=True
        ).stdout
        versions = set(re.findall(r"Name: (GLIBC_[0-9.]+|GLIBCXX_\S+|CXXABI_\S+)", symbols))
        cxx = sorted(v for v in versions if not v.startswith("GLIBC_"))
        d.check(not cxx, f"the game asks for the C++ runtime's versions {cxx}")
        glibc = max(tuple(int(n) for n in v[6:].split(".")) for v in versions)
        d.check(
            glibc <= GLIBC_FLOOR,
            f"the game asks for GLIBC_{'.'.join(map(str, glibc))}, past 2.17",
        )
        d.log(f"needs {' '.join(sorted(needed))}; GLIBC_{'.'.join(map(str, glibc))} at most")

    def same_bytes(self):
        with open(self.args.tarball, "rb") as f:
            first = f.read()
        with open(self.args.second, "rb") as f:
            second = f.read()
        if first == second:
            return
        other = unpack(self.args.second, os.path.join(self.work, "second"))
        differ = subprocess.run(
            ["diff", "-rq", "--no-dereference", self.folder, other], capture_output=True, text=True
        ).stdout
        d.check(
            False, f"a second copy of the sources packs other bytes: {differ or 'the tar itself'}"
        )

    def e2e(self):
        with open(self.args.e2e_tests) as f:
            listed = [t for t in json.load(f)["tests"] if E2E.match(t["name"])]
        d.check(listed, f"no end-to-end test named in {self.args.e2e_tests}")
        base = {k: v for k, v in os.environ.items() if not k.startswith(("DISPLAY", "WITH_XVFB"))}
        # The unpacked game and its data in place of the build's.
        swap = {"--game": game_of(self.folder), "--pictures": data_of(self.folder)}

        def one(test):
            name = test["name"]
            command = list(test["command"])
            for i, arg in enumerate(command[:-1]):
                if arg in swap:
                    command[i + 1] = swap[arg]
                elif arg == "--shots":
                    command[i + 1] = os.path.join(self.args.shots, name)
            props = {p["name"]: p["value"] for p in test.get("properties", [])}
            env = dict(base, **dict(e.split("=", 1) for e in props.get("ENVIRONMENT", [])))
            log = os.path.join(self.work, name + ".log")
            with open(log, "w") as out:
                try:
                    rc = subprocess.run(
                        command,
                        env=env,
                        stdout=out,
                        stderr=subprocess.STDOUT,
                        timeout=props.get("TIMEOUT"),
                    ).returncode
                except subprocess.TimeoutExpired:
                    rc = "timed out"
            with open(log) as f:
                return name, rc, f.read()

        with concurrent.futures.ThreadPoolExecutor(self.args.jobs) as pool:
            results = list(pool.map(one, listed))
        failed = [name for name, rc, _ in results if rc != 0]
        for name, rc, output in results:
            if rc != 0:
                print(f"--- {name} (status {rc}):\n{output}", flush=True)
            else:
                d.log(f"{name}: {output.strip().splitlines()[-1]}")
        d.check(not failed, f"end-to-end tests failed against the tarball's game: {failed}")

    def debian13_menu(self):
        pics = d.load_pictures(self.args.native_pictures)
        menus = d.Menus(pics)
        with d.Session(
            self.args.native, self.args.native_pictures, self.args.shots + "/native"
        ) as s:
            native = root_menu(s, menus, *door_options())
        # The root is shared by every run: a copy whose run was killed goes now.
        scratch = os.path.join(self.args.run_root, "tmp")
        for entry in os.listdir(scratch):
            owner = re.fullmatch(r"tarball-(\d+)-.*", entry)
            if owner and not os.path.exists(f"/proc/{owner[1]}"):
                shutil.rmtree(os.path.join(scratch, entry), ignore_errors=True)
        place = tempfile.mkdtemp(prefix=f"tarball-{os.getpid()}-", dir=scratch)
        try:
            shutil.copytree(self.folder, os.path.join(place, "game"), symlinks=True)
            launcher = os.path.join(place, "game", "rumo-a-praia")
            with InRoot(
                self.args.run_root, launcher, data_of(self.folder), self.args.shots + "/root"
            ) as s:
                # No argument: the launcher's own options, the same as above.
                shot = root_menu(s, menus)
        finally:
            shutil.rmtree(place)
        differ = sum(a != b for a, b in zip(native.rgb, shot.rgb))
        d.check(differ == 0, f"the root menu differs from this machine's build in {differ} bytes")

    def add_to_menu(self):
        # A folder name the desktop entry's Exec key must quote.
        folder = unpack(self.args.tarball, os.path.join(self.work, "a game's $folder"))
        home = os.path.join(self.work, "home")
        data = os.path.join(home, ".local", "share")
        # The data folder is the user's own: it is there before and stays.
        os.makedirs(data)
        env = {"HOME": home, "PATH": "/usr/bin:/bin"}
        script = os.path.join(folder, "add-to-menu.sh")
        subprocess.run([script], env=env, check=True, capture_output=True)
        entry = os.path.join(data, "applications", "rumo-a-praia.desktop")
        check = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        d.check(
            check.returncode == 0 and not check.stdout.strip(),
            f"desktop-file-validate: {check.stdout}",
        )
        with open(entry) as f:
            text = f.read()
        quoted = '"' + os.path.join(folder, "rumo-a-praia").replace("$", "\\\\$") + '"'
        execs = re.findall(r"^Exec=(.*)$", text, re.M)
        d.check(
            execs and all(e.startswith(" ".join([quoted, *door_options()])) for e in execs),
            f"the entry's Exec lines do not start the unpacked game: {execs}",
        )
        for size in ("48x48", "256x256"):
            icon = os.path.join(data, "icons", "hicolor", size, "apps", "rumo-a-praia.png")
            d.check(os.path.isfile(icon), f"no {size} icon in the user's data folder")
        subprocess.run([script, "--remove"], env=env, check=True, capture_output=True)
        left = [
            os.path.relpath(os.path.join(p, n), data)
            for p, ds, fs in os.walk(data)
            for n in ds + fs
        ]
        d.check(not left, f"add-to-menu.sh --remove left {left}")


CASES = ["elf", "same_bytes", "e2e", "debian13_menu", "add_to_menu"]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--tarball", required=True)
    ap.add_argument("--e2e-tests", required=True, help="ctest --show-only=json-v1's listing")
    ap.add_argument("--second", required=True, help="the tarball from a second copy of the sources")
    ap.add_argument("--native", required=True, help="this machine's build of the game")
    ap.add_argument("--native-pictures", required=True, help="the folder holding Arquivos")
    ap.add_argument("--run-root", required=True, help="a Debian root with libX11 and libXext")
    ap.add_argument("--shots", required=True)
    ap.add_argument("--jobs", type=int, default=2, help="end-to-end tests at once")
    ap.add_argument("--case", action="append", help="run this case only (more than once: these)")
    args = ap.parse_args()
    d.game_run.private_display()
    work = tempfile.mkdtemp(prefix="tarball-test-")
    try:
        folder = unpack(args.tarball, os.path.join(work, "unpacked"))
        cases = Cases(args, work, folder)
        passed, failed = d.run_cases(
            "tarball", cases, args.case or CASES, (d.Failure, subprocess.SubprocessError, OSError)
        )
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return d.cases_summary(passed, failed)


if __name__ == "__main__":
    sys.exit(main())
