"""The fullscreen figures, each screen in a private Xvfb of its own (1920 x 1080
and 3840 x 2160 unless given):

1. The CPU of the game and of the X server at --fps 200, the plain 800 x 600
   window against --fullscreen, in the root menu and in play (screen 1, the
   boats standing still), in ROUNDS rounds that take the two in turn, so both
   meet the same load: each round's ratios, then their median and range.
2. The server's CPU for each frame the game shows fullscreen against
   bench_bare_xrender (beside GAME, in bench/), which makes the same XRender
   copy at the same pace and nothing else, again in rounds taken in turn.
3. The same comparison in instructions, which no load moves: a server of the
   same size run under callgrind, the instructions it ran for each present
   (only where valgrind is installed).

The pointer stands at (1, 1) in every run: on a black bar in fullscreen, so a
software cursor is never drawn again over the picture. Prints figures;
nothing passes or fails.

    fullscreen.py GAME [SECONDS [ROUNDS [SCREEN...]]]
"""

import ctypes
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "tools"))
import game_run  # noqa: E402

# Read again on every entry into screen 1: how the bench knows play began.
SCREEN1_PICTURE = os.path.join(ROOT, "Arquivos", "Imagens", "Barreira1.bmp")


def on_cpu(pid):
    """Nanoseconds the process has run on a CPU, all its threads together."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:  # a thread that ended meanwhile
            pass
    return total


def bytes_read(pid):
    """What the process has read from files (the X connection is not read with read())."""
    with open(f"/proc/{pid}/io") as f:
        for line in f:
            if line.startswith("rchar:"):
                return int(line.split()[1])
    return 0


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


class Frames:
    """Counts the frames that reach the screen: one damage event of the
    root window each (XDamage, raw rectangles; one copy or composite a frame)."""

    def __init__(self):
        self.x11, self.xd = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXdamage.so.1")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XPending.argtypes = [ctypes.c_void_p]
        self.x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xd.XDamageQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p] * 2
        self.xd.XDamageCreate.restype = ctypes.c_ulong
        self.xd.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self.xd.XDamageDestroy.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(os.environ["DISPLAY"].encode())
        event, error = ctypes.c_int(), ctypes.c_int()
        self.xd.XDamageQueryExtension(self.dpy, ctypes.byref(event), ctypes.byref(error))
        self.event = event.value

    def count_for(self, seconds):
        damage = self.xd.XDamageCreate(self.dpy, self.x11.XDefaultRootWindow(self.dpy), 0)
        self.x11.XSync(self.dpy, 0)
        buf = ctypes.create_string_buffer(192)
        n, end = 0, time.monotonic() + seconds
        while time.monotonic() < end:
            while self.x11.XPending(self.dpy):
                self.x11.XNextEvent(self.dpy, buf)
                n += ctypes.c_int.from_buffer(buf).value == self.event
            time.sleep(0.001)
        self.xd.XDamageDestroy(self.dpy, damage)
        self.x11.XSync(self.dpy, 0)
        return n


class Program:
    """A program on the private display, ended however the block is left."""

    def __init__(self, command):
        self.command = command

    def __enter__(self):
        env = {
            "DISPLAY": os.environ["DISPLAY"],
            "PATH": "/usr/bin:/bin",
            "HOME": os.environ["HOME"],
        }
        self.err = tempfile.TemporaryFile()
        self.p = subprocess.Popen(self.command, cwd=ROOT, env=env,
                                  stdout=subprocess.DEVNULL, stderr=self.err)  # fmt: skip
        self.pid = self.p.pid
        return self

    def __exit__(self, *_):
        self.p.terminate()
        self.p.wait()
        self.err.close()

    def wait_until(self, seconds, what, ready):
        """Polls `ready` until it holds; past the deadline, ends the bench
        saying what never came, and what the program wrote."""
        end = time.monotonic() + seconds
        while not ready():
            if self.p.poll() is not None or time.monotonic() > end:
                self.err.seek(0)
                said = self.err.read().decode(errors="replace").strip()
                ended = f" (it ended with {self.p.returncode})" if self.p.poll() is not None else ""
                sys.exit(f"fullscreen.py: {what} never came in {seconds} s from "
                         f"{' '.join(self.command)}{ended}\n{said}")  # fmt: skip
            time.sleep(0.01)

    def wait_first_frame(self, frames, seconds=20):
        self.wait_until(seconds, "the first frame", lambda: frames.count_for(0.2) > 0)

    def enter_play(self):
        """Enter on the root menu's first option, held until screen 1's
        picture has been read again."""
        before, size = bytes_read(self.pid), os.path.getsize(SCREEN1_PICTURE)
        xdotool("keydown", "Return")
        try:
            self.wait_until(10, "screen 1 (its picture read again after Enter)",
                            lambda: bytes_read(self.pid) - before >= size)  # fmt: skip
        finally:
            xdotool("keyup", "Return")


def shares(command, seconds, frames, play=False):
    """The shares of a core of the program and of the server, and the frames
    a second shown, over `seconds` once the program has settled."""
    server = int(os.environ["WITH_XVFB_PID"])
    xdotool("mousemove", "1", "1")
    with Program(command) as p:
        p.wait_first_frame(frames)
        if play:
            p.enter_play()
        time.sleep(1)
        g0, s0, t0 = on_cpu(p.pid), on_cpu(server), time.monotonic()
        shown = frames.count_for(seconds)
        g1, s1, t1 = on_cpu(p.pid), on_cpu(server), time.monotonic()
    span = (t1 - t0) * 1e9
    return (g1 - g0) / span, (s1 - s0) / span, shown * 1e9 / span


def spread(values):
    return f"{statistics.median(values):.2f} ({min(values):.2f} to {max(values):.2f})"


def side_by_side(game, place, seconds, rounds, frames):
    screen = os.environ["RUMO_XVFB_SCREEN"]
    play = place == "play"
    games, totals = [], []
    for r in range(rounds):
        pg, ps, pf = shares([game, "--fps", "200"], seconds, frames, play)
        fg, fs, ff = shares([game, "--fps", "200", "--fullscreen"], seconds, frames, play)
        games.append(fg / pg)
        totals.append((fg + fs) / (pg + ps))
        print(f"  {screen}, {place}, round {r + 1}: x1 game {pg:.1%} server {ps:.1%} "
              f"({pf:.1f} frames/s); --fullscreen game {fg:.1%} server {fs:.1%} "
              f"({ff:.1f} frames/s); game {games[-1]:.2f} x, total {totals[-1]:.2f} x",
              flush=True)  # fmt: skip
    print(f"{screen}, {place}: --fullscreen against x1 over {rounds} rounds, median (range): "
          f"game {spread(games)} x, game and server {spread(totals)} x", flush=True)  # fmt: skip


def bare_loop(game):
    return os.path.join(os.path.dirname(game), "bench", "bench_bare_xrender")


def against_bare(game, seconds, rounds, frames):
    screen = os.environ["RUMO_XVFB_SCREEN"]
    ratios = []
    for r in range(rounds):
        _, gs, gf = shares([game, "--fps", "200", "--fullscreen"], seconds, frames)
        # The pixmap on the shared segment, as the game makes it where the server can.
        _, bs, bf = shares([bare_loop(game), str(seconds + 10), "200", "pixmap"], seconds, frames)
        ratios.append((gs / gf) / (bs / bf))
        print(f"  {screen}, present, round {r + 1}: server {gs / gf * 1e6:.0f} us a frame for "
              f"the game ({gf:.1f} frames/s), {bs / bf * 1e6:.0f} us for the bare loop "
              f"({bf:.1f} frames/s): {ratios[-1]:.3f} x", flush=True)  # fmt: skip
    print(f"{screen}, present: the server's CPU a frame, the game's against the bare loop's, "
          f"over {rounds} rounds, median (range): {spread(ratios)} x", flush=True)  # fmt: skip


def composite_calls(dump):
    """The total instructions of a callgrind dump of the server, and the
    calls its request dispatch made to CompositePicture (the caller that
    spent the most through it: a cursor put up again calls it too)."""
    names, by_caller, total = {}, {}, 0
    caller = callee = None
    with open(dump) as f:
        lines = iter(f)
        for line in lines:
            if line.startswith(("fn=", "cfn=")):
                kind, _, rest = line.rstrip("\n").partition("=")
                ident, _, name = rest.partition(" ")
                if name:
                    names[ident] = name
                if kind == "fn":
                    caller = ident
                else:
                    callee = names.get(ident)
            elif line.startswith("calls=") and callee == "CompositePicture":
                calls = int(line[6:].split()[0])
                cost = int(next(lines).split()[1])  # "position cost" after a calls line
                n, c = by_caller.get(caller, (0, 0))
                by_caller[caller] = (n + calls, c + cost)
            elif line.startswith("summary:"):
                total = int(line.split()[1])
    if not by_caller:
        return total, 0
    return total, max(by_caller.values(), key=lambda nc: nc[1])[0]


def ask(control, *args):
    """A request to callgrind in the server; quiet unless it fails."""
    done = subprocess.run([*control, *args], capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"fullscreen.py: {' '.join(control + list(args))} failed:\n{done.stderr}")


def instructions_inner(game, seconds, out):
    """Under a server run by callgrind: its instructions for each present of
    the game and of the bare loop, counted between a zero and a dump."""
    screen = os.environ["RUMO_XVFB_SCREEN"]
    server = os.environ["WITH_XVFB_PID"]
    control = ["callgrind_control", f"--vgdb-prefix={out}/vgdb"]
    frames = Frames()
    counts = {}
    for n, (name, command) in enumerate(
        [
            ("game", [game, "--fps", "200", "--fullscreen"]),
            ("bare loop", [bare_loop(game), "100000", "200", "pixmap"]),
        ],
        start=1,
    ):
        xdotool("mousemove", "1", "1")
        with Program(command) as p:
            # Everything is many times slower under callgrind.
            p.wait_first_frame(frames, seconds=180)
            time.sleep(2)
            ask(control, "--zero", server)
            time.sleep(seconds)
            ask(control, f"--dump={name}", server)
        (dump,) = glob.glob(os.path.join(out, f"server.*.{n}"))
        counts[name] = composite_calls(dump)
    (gt, gn), (bt, bn) = counts["game"], counts["bare loop"]
    if not gn or not bn:
        sys.exit("fullscreen.py: no composite reached the server under callgrind")
    print(f"{screen}, present, in instructions: the server ran {gt / gn:,.0f} a present for the "
          f"game ({gn} presents), {bt / bn:,.0f} for the bare loop ({bn}): "
          f"{(gt / gn) / (bt / bn):.4f} x", flush=True)  # fmt: skip


def inner(game, seconds, rounds):
    frames = Frames()
    side_by_side(game, "root menu", seconds, rounds, frames)
    side_by_side(game, "play", seconds, rounds, frames)
    against_bare(game, seconds, rounds, frames)


def main():
    game = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    if os.environ.get("WITH_XVFB_DISPLAY"):
        out = os.environ.get("RUMO_BENCH_CALLGRIND_OUT")
        return instructions_inner(game, seconds, out) if out else inner(game, seconds, rounds)
    screens = sys.argv[4:] or ["1920x1080x24", "3840x2160x24"]
    me = [sys.executable, "-B", os.path.abspath(__file__), game, str(seconds), str(rounds)]
    for screen in screens:
        env = {**os.environ, "RUMO_XVFB_SCREEN": screen}
        subprocess.run([game_run.WITH_XVFB, *me], env=env, check=True)
    if not (shutil.which("valgrind") and shutil.which("callgrind_control")):
        print("(no valgrind: the instructions a present are not counted)")
        return
    for screen in screens:
        out = tempfile.mkdtemp(prefix="fullscreen-callgrind-")
        try:
            under = (f"valgrind --tool=callgrind --vgdb-prefix={out}/vgdb "
                     f"--callgrind-out-file={out}/server.%p")  # fmt: skip
            env = {**os.environ, "RUMO_XVFB_SCREEN": screen, "RUMO_XVFB_UNDER": under,
                   "RUMO_BENCH_CALLGRIND_OUT": out}  # fmt: skip
            subprocess.run([game_run.WITH_XVFB, *me], env=env, check=True)
        finally:
            shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    main()
