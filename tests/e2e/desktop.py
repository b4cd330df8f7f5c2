"""What the window tests share on a desktop: client messages as a window
manager or a pager sends them, a window manager (openbox) for the length
of a block, and the geometry of a window and its child."""

import contextlib
import ctypes
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import driver as d  # noqa: E402

OPENBOX = "/usr/bin/openbox"
CLIENT_MESSAGE = 33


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


def send_message(s, to, window, message_type, values, mask=0):
    """A 32-bit client message about `window`, sent to window `to` (the
    window itself, or the root with `mask` for the window manager)."""
    x11, dpy = s.input.x11, s.input.dpy
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]  # fmt: skip
    event = XEvent()
    m = event.xclient
    m.type, m.window, m.format = CLIENT_MESSAGE, window, 32
    m.message_type = atom(s, message_type)
    for i, value in enumerate(values):
        m.l[i] = value
    d.check(x11.XSendEvent(dpy, to, 0, mask, ctypes.byref(event)), "XSendEvent failed")
    x11.XSync(dpy, 0)


def wm_ready(s):
    """Whether a window manager has said it runs (_NET_SUPPORTING_WM_CHECK)."""
    p = subprocess.run(["/usr/bin/xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=s.env(),
                       capture_output=True, text=True)  # fmt: skip
    return "window id #" in p.stdout


@contextlib.contextmanager
def openbox(s):
    """openbox on the session's screen, from when it has taken the screen."""
    wm = subprocess.Popen([OPENBOX, "--sm-disable"], env=s.env(),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)  # fmt: skip
    try:
        deadline = time.monotonic() + 30
        while not wm_ready(s):
            d.check(time.monotonic() < deadline, "openbox never took the screen")
            time.sleep(0.1)
        yield wm
    finally:
        wm.terminate()
        wm.wait()


def child_of(s, window):
    """The library's drawing window, the one child of its managed window."""
    p = subprocess.run(["/usr/bin/xwininfo", "-children", "-id", window], env=s.env(),
                       capture_output=True, text=True, check=True)  # fmt: skip
    ids = [line.split()[0] for line in p.stdout.splitlines() if line.strip().startswith("0x")]
    d.check(len(ids) == 1, f"the managed window has children {ids}")
    return str(int(ids[0], 16))


def geometry(s, window):
    """The window's place and size. A window that has gone is the game's
    end, most often: that is what is reported then, with its status."""
    out = s.xdo("getwindowgeometry", "--shell", window, check=False)
    if "WIDTH=" not in out:
        # The library destroys its windows a moment before the process ends.
        deadline = time.monotonic() + 2
        while s.game.poll() is None and time.monotonic() < deadline:
            time.sleep(0.01)
        s.alive()
        raise d.Failure(f"window {window} has gone while the game runs")
    values = dict(line.split("=", 1) for line in out.split())
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
