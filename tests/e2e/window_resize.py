"""--desktop under a window manager (openbox) on a 1920 x 1080 screen: the
window can be resized and maximised, and the picture follows it, as large
as fits with its aspect kept, on black, every screen pixel the game pixel the
server's sampling gives it, with the pointer read where it is drawn; F11 and
Alt+Enter turn fullscreen on and off (that Enter is not the menu's), in the
menus and in play, where play goes on from where it was; fullscreen takes no
grab: another client can grab the keyboard."""

import ctypes
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import driver as d  # noqa: E402
import desktop as w  # noqa: E402
from window_fullscreen import SCREEN, FitSession, exact  # noqa: E402

START = (250, 250)  # player 1's place when play begins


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
            run(s, pics, menus)


def run(s, pics, menus):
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
    in_play(s, pics, menus, managed, drawing, place)


def in_play(s, pics, menus, managed, drawing, place):
    """Both toggles in play: the window follows each, and play answers its
    keys after it, from where it was (the enemies neither reset nor gone)."""
    ov = d.Overlays(pics)
    p1 = d.player_frames(pics["Objeto1b"])

    def player_1(facing):
        def at(sh):
            if ov.screen_overlay(sh) != "barrier":
                return None
            where = d.locate(sh, p1[facing], [START[0]], range(91, 481))
            return where and where[1]

        return at

    s.pointer_seen("option 1 under the pointer", 400, 300, exact(lambda sh: menus.root(sh) == 1))
    s.click_until("screen 1", exact(lambda sh: ov.screen_overlay(sh) == "barrier"))
    s.move(*d.NEUTRAL)
    _, y = s.wait_for("player 1 at its start", exact(player_1("down")))
    for keys, what, test, facing, further in (
        (("F11",), "went fullscreen in play", lambda p: p == (0, 0, *SCREEN), "up", -1),
        (("Alt_L", "Return"), "left fullscreen in play", lambda p: p == place, "down", 1),
    ):
        s.down(*keys)
        try:
            follow(s, drawing, what, test)
        finally:
            s.up(*reversed(keys))
        key = "Up" if facing == "up" else "Down"
        shot, y = s.press_until(
            f"player 1 moving {facing} after it {what}",
            (key,),
            exact(
                lambda sh, y=y: (now := player_1(facing)(sh)) and (now - y) * further > 0 and now
            ),
        )
        s.keep(shot, what.replace(" ", "-"))
    # Play ends as a window manager's close button ends it.
    w.send_message(s, int(managed), int(managed), "WM_PROTOCOLS", [w.atom(s, "WM_DELETE_WINDOW")])
    rc = s.wait_exit()
    d.check(rc == 0, f"exit status {rc}")


if __name__ == "__main__":
    d.run(main)
