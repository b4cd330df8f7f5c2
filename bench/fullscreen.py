"""The CPU of the game and of the X server with --fullscreen at --fps 200 in
the root menu, against the plain 800 x 600 window at the same pace, side by
side in one private Xvfb for each screen (1920 x 1080 and 3840 x 2160 unless
given): the game's own share of a core, the server's, each against x1, and
the frames a second that reach the screen (XDamage on the root window).
Then the present alone: the server's share while the game runs
--fullscreen against while bench_bare_xrender (beside GAME, in bench/)
makes the same XRender copy at the same pace.
Prints figures; nothing passes or fails.

    fullscreen.py GAME [SECONDS [SCREEN...]]
"""

import ctypes
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "tools"))
import game_run  # noqa: E402


def ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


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


def measure(game, args, seconds, frames):
    """The shares of a core of the game and of the server over `seconds`,
    after two seconds to settle in the root menu, and the frames a second."""
    return measure_command([game, "--fps", "200", *args], seconds, frames)


def measure_command(command, seconds, frames):
    env = {"DISPLAY": os.environ["DISPLAY"], "PATH": "/usr/bin:/bin", "HOME": os.environ["HOME"]}
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    p = subprocess.Popen(command, cwd=root, env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)  # fmt: skip
    server = int(os.environ["WITH_XVFB_PID"])
    try:
        time.sleep(2)
        g0, s0, t0 = ticks(p.pid), ticks(server), time.monotonic()
        shown = frames.count_for(seconds)
        g1, s1, t1 = ticks(p.pid), ticks(server), time.monotonic()
    finally:
        p.terminate()
        p.wait()
    hz = os.sysconf("SC_CLK_TCK") * (t1 - t0)
    return (g1 - g0) / hz, (s1 - s0) / hz, shown / (t1 - t0)


def inner(game, seconds):
    screen = os.environ["RUMO_XVFB_SCREEN"]
    frames = Frames()
    pg, ps, pf = measure(game, [], seconds, frames)
    fg, fs, ff = measure(game, ["--fullscreen"], seconds, frames)
    print(f"{screen}: x1 game {pg:.0%} server {ps:.0%} ({pf:.1f} frames/s); "
          f"--fullscreen game {fg:.0%} server {fs:.0%} ({ff:.1f} frames/s); "
          f"game {fg / pg:.2f} x, total {(fg + fs) / (pg + ps):.2f} x")  # fmt: skip
    bare = os.path.join(os.path.dirname(game), "bench", "bench_bare_xrender")
    # The pixmap on the shared segment, as the game makes it where the server can.
    bg, bs, bf = measure_command([bare, str(seconds + 10), "200", "pixmap"], seconds, frames)
    print(f"{screen}: bare XRender loop: itself {bg:.0%} server {bs:.0%} ({bf:.1f} frames/s); "
          f"the game's present against it: server {fs / bs:.2f} x")  # fmt: skip


def main():
    game = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    if os.environ.get("WITH_XVFB_DISPLAY"):
        return inner(game, seconds)
    screens = sys.argv[3:] or ["1920x1080x24", "3840x2160x24"]
    for screen in screens:
        env = {**os.environ, "RUMO_XVFB_SCREEN": screen}
        subprocess.run([game_run.WITH_XVFB, sys.executable, "-B", os.path.abspath(__file__),
                        game, str(seconds)], env=env, check=True)  # fmt: skip


if __name__ == "__main__":
    main()
