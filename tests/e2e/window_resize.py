"""--desktop under a window manager (openbox) on a 1920 x 1080 screen: the
window can be resized and maximised, and the picture follows it, as large
as fits with its aspect kept, on black, every screen pixel the game pixel the
server's sampling gives it, with the pointer read where it is drawn; F11 and
Alt+Enter turn fullscreen on and off (that Enter is not the menu's), and
fullscreen takes no grab: another client can grab the keyboard."""

import ctypes
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import driver as d  # noqa: E402
from window_fullscreen import SCREEN, FitSession, exact  # noqa: E402

OPENBOX = "/usr/bin/openbox"


class ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("l", ctypes.c_long * 5),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


def atom(s, name):
    x11 = s.input.x11
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    return x11.XInternAtom(s.input.dpy, name.encode(), 0)


def maximise(s, window):
    """What a window manager's maximise button asks for."""
    x11, dpy = s.input.x11, s.input.dpy
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]  # fmt: skip
    event = XEvent()
    m = event.xclient
    m.type, m.window, m.format = 33, window, 32
    m.message_type = atom(s, "_NET_WM_STATE")
    m.l[0], m.l[3] = 1, 1
    m.l[1] = atom(s, "_NET_WM_STATE_MAXIMIZED_VERT")
    m.l[2] = atom(s, "_NET_WM_STATE_MAXIMIZED_HORZ")
    root = x11.XDefaultRootWindow(dpy)
    d.check(x11.XSendEvent(dpy, root, 0, 0x180000, ctypes.byref(event)), "XSendEvent failed")
    x11.XSync(dpy, 0)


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


def wm_ready(s):
    """Whether a window manager has said it runs (_NET_SUPPORTING_WM_CHECK)."""
    p = subprocess.run(["/usr/bin/xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=s.env(),
                       capture_output=True, text=True)  # fmt: skip
    return "window id #" in p.stdout


def child_of(s, window):
    """The library's drawing window, the one child of its managed window."""
    p = subprocess.run(["/usr/bin/xwininfo", "-children", "-id", window], env=s.env(),
                       capture_output=True, text=True, check=True)  # fmt: skip
    ids = [line.split()[0] for line in p.stdout.splitlines() if line.strip().startswith("0x")]
    d.check(len(ids) == 1, f"the managed window has children {ids}")
    return str(int(ids[0], 16))


def geometry(s, window):
    values = dict(
        line.split("=", 1) for line in s.xdo("getwindowgeometry", "--shell", window).split()
    )
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def follow(s, drawing, what, test):
    """Waits until the drawing window's geometry passes test, then reads the
    picture from there."""
    deadline = time.monotonic() + 30
    while True:
        s.alive()
        place = geometry(s, drawing)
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
        wm = subprocess.Popen([OPENBOX, "--sm-disable"], env=s.env(),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)  # fmt: skip
        try:
            deadline = time.monotonic() + 30
            while not wm_ready(s):
                d.check(time.monotonic() < deadline, "openbox never took the screen")
                time.sleep(0.1)
            run(s, menus)
        finally:
            wm.terminate()
            wm.wait()


def run(s, menus):
    s.start_game("--fps", "200", "--desktop")
    managed = s.wait_window()["WINDOW"]
    drawing = child_of(s, managed)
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
