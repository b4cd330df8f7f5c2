"""--desktop and the window's focus.  Without a window manager focus follows
the pointer and no focus event comes: a key released over another window is
let go of in the game too, within a frame, as the present counter's input
lines show.  Under a window manager (openbox), with focus on another window
the game stops its frames (its CPU falls to almost nothing) and, with focus
back, goes on from where it was; fullscreen, the window keeps showing the
last frame meanwhile."""

import ctypes
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import driver as d  # noqa: E402
import game_run  # noqa: E402
from window_fullscreen import SCREEN, FitSession  # noqa: E402
from desktop import child_of, geometry, openbox  # noqa: E402

KEY_DOWN = 85  # the library's scancode
OUTSIDE = (950, 700)  # on the 1024 x 768 screen, off the 800 x 600 window


def cpu_share(pid, seconds):
    """The share of a core process `pid` used over the next `seconds`."""

    def ticks():
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    before, t0 = ticks(), time.monotonic()
    time.sleep(seconds)
    return (ticks() - before) / os.sysconf("SC_CLK_TCK") / (time.monotonic() - t0)


def held_lines(log):
    """For each input line of the counter's log, whether Down was held."""
    try:
        with open(log) as f:
            lines = [line.split() for line in f]
    except FileNotFoundError:
        return []
    return [f"k{KEY_DOWN}" in w[5:] for w in lines if w and w[0] == "in"]


def wait_log(s, what, test):
    deadline = time.monotonic() + 10
    while not test():
        s.alive()
        d.check(time.monotonic() < deadline, f"the counter's log never showed {what}")
        time.sleep(0.005)


def stuck_key(s, menus, counter):
    log = os.path.join(s.home, "presents.log")
    s.start_game("--desktop", env={"LD_PRELOAD": game_run.preload(s.game_path, counter),
                                   "RUMO_PROBE_LOG": log, "RUMO_PROBE_EVERY": "1000000"})  # fmt: skip
    s.wait_window()
    s.wait_for("the root menu", lambda sh: menus.root(sh) == 1)
    s.down("Down")
    try:
        wait_log(s, "Down held", lambda: any(held_lines(log)))
        # Released over the screen's root: the game's window hears nothing.
        s.move(*OUTSIDE)
    finally:
        s.up("Down")
    held = len(held_lines(log))
    s.move(*d.NEUTRAL)
    wait_log(s, "Down let go", lambda: not all(held_lines(log)[held - 1 :]))
    rc = s.press_until_exit("Escape")
    d.check(rc == 0, f"exit status {rc}")


def paused(s, menus, *options):
    fullscreen = "--fullscreen" in options
    s.start_game("--desktop", *options)
    s.fullscreen = False
    managed = s.wait_window(size=SCREEN if fullscreen else (d.W, d.H))["WINDOW"]
    # Where the window manager put it.
    s.fit_to(*((0, 0, *SCREEN) if fullscreen else geometry(s, child_of(s, managed))))
    s.fullscreen = True
    s.move(*d.NEUTRAL)
    s.wait_for("the root menu", lambda sh: menus.root(sh) == 1)
    front = s.shot()
    focused = cpu_share(s.game.pid, 1)
    d.log(f"{' '.join(options)} in front: {focused:.0%} of a core")
    # Another client's window takes the focus.
    x11, dpy = s.input.x11, s.input.dpy
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [
        ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2  # fmt: skip
    x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    other = x11.XCreateSimpleWindow(dpy, x11.XDefaultRootWindow(dpy), 0, 0, 200, 200, 0, 0, 0)
    x11.XMapWindow(dpy, other)
    x11.XSync(dpy, 0)
    s.xdo("windowactivate", "--sync", str(other))
    deadline = time.monotonic() + 10
    while (away := cpu_share(s.game.pid, 0.5)) > min(0.1, focused / 4):
        d.check(time.monotonic() < deadline, f"the game kept {away:.0%} of a core in the back")
    d.log(f"in the back: {away:.0%} of a core")
    if fullscreen:
        # The rows the other window and its frame leave alone show the last
        # frame, shown again while the game waits.
        _, oy, _, oh = geometry(s, str(other))
        hidden = range(oy - 40, oy + oh + 10)
        rows = [r for r in range(d.H)
                if not set(range(s.y + s.first_y[r], s.y + s.last_y[r] + 1)) & set(hidden)]  # fmt: skip
        back = s.shot()
        line = d.W * 3
        same = [r for r in rows if back.rgb[r * line : (r + 1) * line] == front.rgb[r * line : (r + 1) * line]]  # fmt: skip
        d.check(len(rows) > d.H // 2 and same == rows,
                f"in the back, {len(rows) - len(same)} of {len(rows)} rows changed")  # fmt: skip
    s.xdo("windowactivate", "--sync", managed)
    x11.XDestroyWindow(dpy, other)
    x11.XSync(dpy, 0)
    s.pointer_seen("option 2 under the pointer", 400, 360, lambda sh: menus.root(sh) == 2)
    rc = s.press_until_exit("Escape")
    d.check(rc == 0, f"exit status {rc}")


def main():
    ap = d.argument_parser(__doc__)
    ap.add_argument("--counter", required=True, help="the present counter to preload")
    args = ap.parse_args()
    menus = d.Menus(d.load_pictures(args.pictures))
    with FitSession(args.game, args.pictures, args.shots) as s:
        s.fit_to(0, 0, d.W, d.H)
        stuck_key(s, menus, os.path.abspath(args.counter))
        with openbox(s):
            for options in [(), ("--fullscreen",)]:
                paused(s, menus, *options)


if __name__ == "__main__":
    d.run(main)
