"""--desktop under a window manager (openbox) on a 1920 x 1080 screen: the
window can be resized and maximised, and the picture follows it, as large
as fits with its aspect kept, on black, every screen pixel the game pixel the
server's sampling gives it, with the pointer read where it is drawn; F11 and
Alt+Enter turn fullscreen on and off (that Enter is not the menu's), and
fullscreen takes no grab: another client can grab the keyboard."""

import ctypes
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import driver as d  # noqa: E402
import desktop as w  # noqa: E402
from window_fullscreen import SCREEN, FitSession, exact  # noqa: E402


def maximise(s, window):
    """What a window manager's maximise button asks for."""
    states = [w.atom(s, "_NET_WM_STATE_MAXIMIZED_VERT"), w.atom(s, "_NET_WM_STATE_MAXIMIZED_HORZ")]
    root = s.input.x11.XDefaultRootWindow(s.input.dpy)
    w.send_message(s, root, window, "_NET_WM_STATE", [1, *states, 1], 0x180000)


def keyboard_grabbed_by_another(s):
    """Whether a client of its own can grab the keyboard now: no grab is held."""
    x11, dpy = s.input.x11, s.input.dpy
    x11.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_int, ctypes.c_ulong]  # fmt: skip
    x11.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    status = x11.XGrabKeyboard(dpy, x11.XDefaultRootWindow(dpy), 0, 1, 1, 0)
    x11.XUngrabKeyboard(dpy, 0)
    x11.XSync(dpy, 0)
    return status == 0


def follow(s, drawing, what, test):
    """Waits until the drawing window's geometry passes test, then reads the
    picture from there."""
    deadline = time.monotonic() + 30
    while True:
        s.alive()
        place = w.geometry(s, drawing)
        if test(place):
            break
        d.check(time.monotonic() < deadline, f"the window never {what}: {place}")
        time.sleep(0.05)
    d.log("window", what, place)
    s.fit_to(*place)
    return place


def main():
    args = d.arguments(__doc__)
    pics = d.load_pictures(args.pictures)
    menus = d.Menus(pics)
    with FitSession(args.game, args.pictures, args.shots) as s:
        with w.openbox(s):
            run(s, menus)


def run(s, menus):
    s.start_game("--fps", "200", "--desktop")
    managed = s.wait_window()["WINDOW"]
    drawing = w.child_of(s, managed)
    s.fullscreen = True
    place = follow(s, drawing, "showed", lambda p: p[2:] == (d.W, d.H))
    s.wait_for("the root menu in the window", exact(lambda sh: menus.root(sh) == 1))
    # Resized by hand, then maximised: the picture and the pointer follow.
    s.xdo("windowsize", managed, "1000", "750")
    follow(s, drawing, "took 1000 x 750", lambda p: p[2:] == (1000, 750))
    shot, _ = s.wait_for("the root menu at 1000 x 750", exact(lambda sh: menus.root(sh) == 1))
    s.keep(shot, "resized")
    s.pointer_seen("option 2 under the pointer at 1000 x 750", 400, 360,
                   exact(lambda sh: menus.root(sh) == 2))  # fmt: skip
    maximise(s, int(managed))
    place = follow(s, drawing, "was maximised", lambda p: p[2] > 1000 and p[3] > 750)
    shot, _ = s.wait_for("the root menu maximised", exact(lambda sh: menus.root(sh) == 2))
    s.keep(shot, "maximised")
    s.pointer_seen("option 3 under the pointer maximised", 400, 420,
                   exact(lambda sh: menus.root(sh) == 3))  # fmt: skip
    # F11: fullscreen, with no grab; Alt+Enter: back, with "Sair" lit, which
    # Enter would choose: the game goes on.
    # Each key held until the window answers, as a player's press lasts frames.
    s.down("F11")
    try:
        follow(s, drawing, "went fullscreen", lambda p: p == (0, 0, *SCREEN))
    finally:
        s.up("F11")
    shot, _ = s.wait_for("the root menu fullscreen", exact(lambda sh: menus.root(sh) == 3))
    s.keep(shot, "fullscreen")
    d.check(keyboard_grabbed_by_another(s), "the keyboard is grabbed while fullscreen")
    s.down("Alt_L", "Return")
    try:
        follow(s, drawing, "left fullscreen", lambda p: p == place)
    finally:
        s.up("Return", "Alt_L")
    shot, _ = s.wait_for("the root menu back in the window", exact(lambda sh: menus.root(sh) == 3))
    s.keep(shot, "back")
    s.move(*d.NEUTRAL)
    rc = s.press_until_exit("Escape")
    d.check(rc == 0, f"exit status {rc}")


if __name__ == "__main__":
    d.run(main)
