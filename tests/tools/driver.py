"""Drives the real game in a private Xvfb and reads the screen back: the
end-to-end tests' driver, which the pad and wine tests share.

Only the standard library, Xlib, xdotool and ImageMagick are used.  Pixel
checks work on raw 800 x 600 RGB screenshots, read through the driver's own
X connection, and on the game's own pictures, converted the way the library
converts them when it loads them.
"""

import argparse
import ctypes
import errno
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

import game_run

W, H = 800, 600
MAGENTA = b"\xff\x00\xff"
BLACK = b"\x00\x00\x00"

XDOTOOL = "/usr/bin/xdotool"
CONVERT = "/usr/bin/convert"

# Every key a test may press; all are released before and after a run.
ALL_KEYS = ["Up", "Down", "Left", "Right", "w", "a", "s", "d", "Return", "Escape"]

PICTURES = [
    "mar",
    "Barreira1",
    "Praia1",
    "Tanque1",
    "Aquatico1",
    "Objeto1b",
    "Objeto2b",
    "Menuraiz",
    "Menucreditos",
    "Menusair",
]

# A spot inside the window that lies in no hot zone of any menu.
NEUTRAL = (760, 50)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def log(*parts):
    print(time.strftime("%H:%M:%S"), *parts, flush=True)


def _die_with_parent():
    # PR_SET_PDEATHSIG: a test killed by its runner takes its processes along.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)


# ---------------------------------------------------------------- pictures

# An 8-bit BMP goes through the library's 6-bit palette on loading.
_SCALE6 = [4 * v + v // 16 for v in range(64)]


class Picture:
    def __init__(self, path):
        with open(path, "rb") as f:
            header = f.read(30)
        check(len(header) == 30 and header[:2] == b"BM", f"{path} is not a BMP file")
        w, h = struct.unpack("<ii", header[18:26])
        bpp = struct.unpack("<H", header[28:30])[0]
        self.w, self.h = w, abs(h)
        data = subprocess.run(
            [CONVERT, path, "-depth", "8", "rgb:-"], capture_output=True, check=True
        ).stdout
        check(len(data) == self.w * self.h * 3, f"{path}: unexpected size")
        if bpp <= 8:
            data = data.translate(bytes(_SCALE6[c >> 2] for c in range(256)))
        self.rgb = data
        self.path = path

    def px(self, x, y):
        o = (y * self.w + x) * 3
        return self.rgb[o : o + 3]


def load_pictures(root):
    folder = os.path.join(root, "Arquivos", "Imagens")
    missing = [n for n in PICTURES if not os.path.isfile(os.path.join(folder, n + ".bmp"))]
    check(not missing, f"pictures missing in {folder}: {', '.join(missing)}")
    return {n: Picture(os.path.join(folder, n + ".bmp")) for n in PICTURES}


class Sprite:
    """The opaque pixels a masked stretch blit puts on the screen."""

    def __init__(self, pic, sx, sy, sw, sh, dw, dh):
        check(
            sx + sw <= pic.w and sy + sh <= pic.h,
            f"{pic.path} is too small for the rectangle at ({sx}, {sy})",
        )
        self.w, self.h = dw, dh
        self.pixels = []  # (dx, dy, rgb)
        for j in range(dh):
            y = sy + j * sh // dh
            for i in range(dw):
                c = pic.px(sx + i * sw // dw, y)
                if c != MAGENTA:
                    self.pixels.append((i, j, c))
        check(self.pixels, f"sprite from {pic.path} at ({sx}, {sy}) is fully transparent")
        # Extreme pixels reject a wrong position before the full comparison.
        picks = {}
        for p in self.pixels:
            i, j, _ = p
            for key, value in (
                ("l", i),
                ("r", -i),
                ("t", j),
                ("b", -j),
                ("tl", i + j),
                ("br", -i - j),
                ("tr", j - i),
                ("bl", i - j),
            ):
                if key not in picks or value < picks[key][0]:
                    picks[key] = (value, p)
        self.samples = list({p for _, p in picks.values()})


def player_frames(pic):
    """The four player frames, drawn at half their size in the sheet."""
    return {
        "down": Sprite(pic, 11, 5, 130, 354, 65, 177),
        "up": Sprite(pic, 173, 5, 130, 354, 65, 177),
        "right": Sprite(pic, 348, 154, 354, 130, 177, 65),
        "left": Sprite(pic, 349, 3, 354, 130, 177, 65),
    }


def cursor_sprite(pic):
    return Sprite(pic, 348, 154, 354, 130, 111, 40)


def tank_frames(pic):
    return [Sprite(pic, sx, 0, 31, 31, 62, 62) for sx in (0, 31)]


def fish_frames(pic):
    return [Sprite(pic, sx, 0, 30, 30, 60, 60) for sx in (3, 35, 66)]


# ----------------------------------------------------------------- screens


class Shot:
    def __init__(self, rgb):
        check(len(rgb) == W * H * 3, f"screenshot has {len(rgb)} bytes")
        self.rgb = rgb

    def px(self, x, y):
        o = (y * W + x) * 3
        return self.rgb[o : o + 3]

    def black(self):
        return self.rgb.count(0) == len(self.rgb)

    def save_png(self, path):
        rows = b"".join(b"\x00" + self.rgb[y * W * 3 : (y + 1) * W * 3] for y in range(H))

        def chunk(kind, body):
            c = kind + body
            return struct.pack(">I", len(body)) + c + struct.pack(">I", zlib.crc32(c))

        png = (
            b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 6))
            + chunk(b"IEND", b"")
        )
        with open(path, "wb") as f:
            f.write(png)


def inside(x, y, rects):
    for rx, ry, rw, rh in rects:
        if rx <= x < rx + rw and ry <= y < ry + rh:
            return True
    return False


def match(shot, sprite, x, y, skip=()):
    """Share of the sprite's on-screen opaque pixels that the shot shows."""
    return _match(shot, sprite, x, y, skip)[0]


def _match(shot, sprite, x, y, skip):
    rgb = shot.rgb
    for i, j, c in sprite.samples:
        X, Y = x + i, y + j
        if 0 <= X < W and 0 <= Y < H and not inside(X, Y, skip):
            o = (Y * W + X) * 3
            if rgb[o : o + 3] != c:
                return 0.0, 0
    seen = hits = 0
    for i, j, c in sprite.pixels:
        X, Y = x + i, y + j
        if 0 <= X < W and 0 <= Y < H and not inside(X, Y, skip):
            seen += 1
            o = (Y * W + X) * 3
            if rgb[o : o + 3] == c:
                hits += 1
    return (hits / seen if seen else 0.0), seen


def locate(shot, sprite, xs, ys, threshold=0.98, skip=()):
    """Best position of a sprite among the candidates, or None.

    A sprite that is mostly off the screen cannot be placed: what shows of a
    plain picture fits many positions.  Among equal matches the position
    that shows more of the sprite wins.
    """
    best, where = (threshold, 0), None
    least = 0.97 * len(sprite.pixels)
    for y in ys:
        for x in xs:
            m, seen = _match(shot, sprite, x, y, skip)
            if seen >= least and (m, seen) >= best:
                best, where = (m, seen), (x, y)
    return where


_menu_screens = {}


def menu_screen(pic):
    """What a full-screen menu picture leaves on the screen: its mask-colour
    pixels, and whatever lies beyond its size, show the cleared (black) buffer."""
    if pic.path not in _menu_screens:
        out = bytearray(W * H * 3)
        for y in range(min(pic.h, H)):
            for x in range(min(pic.w, W)):
                c = pic.px(x, y)
                if c != MAGENTA:
                    o = (y * W + x) * 3
                    out[o : o + 3] = c
        _menu_screens[pic.path] = bytes(out)
    return _menu_screens[pic.path]


def picture_difference(shot, pic, skip=()):
    """Pixels outside the skipped rectangles where the shot is not the picture."""
    want = menu_screen(pic)
    wrong = 0
    for y in range(H):
        a = shot.rgb[y * W * 3 : (y + 1) * W * 3]
        b = want[y * W * 3 : (y + 1) * W * 3]
        if a == b:
            continue
        for x in range(W):
            if a[x * 3 : x * 3 + 3] != b[x * 3 : x * 3 + 3] and not inside(x, y, skip):
                wrong += 1
    return wrong


class Menus:
    """Which menu picture is up, and where its cursor stands."""

    ROOT = [(153, 275), (90, 340), (176, 403)]
    DIALOG = [(114, 509), (550, 509)]

    def __init__(self, pics):
        self.pics = pics
        self.cursor = cursor_sprite(pics["Objeto1b"])

    def option(self, shot, name, places):
        """The option whose cursor alone sets the shot apart from the picture."""
        for n, (x, y) in enumerate(places, 1):
            rect = (x, y, self.cursor.w, self.cursor.h)
            if (
                match(shot, self.cursor, x, y) >= 0.98
                and picture_difference(shot, self.pics[name], [rect]) == 0
            ):
                return n
        return None

    def root(self, shot):
        return self.option(shot, "Menuraiz", self.ROOT)

    def dialog(self, shot):
        return self.option(shot, "Menusair", self.DIALOG)

    def credits(self, shot):
        return picture_difference(shot, self.pics["Menucreditos"]) == 0


class Overlays:
    """Tells screen 1 (barrier) from screens 2 and 3 (beach) by the pixels
    where the two overlays differ, and finds the enemies."""

    FISH_AT = [(50, 50), (210, 110), (355, 178)]
    TANK_X = 670

    def __init__(self, pics):
        self.pics = pics
        self.only = {}
        self.sampled = {}
        for name, other in (("Barreira1", "Praia1"), ("Praia1", "Barreira1")):
            a, b = pics[name], pics[other]
            own = []
            for y in range(min(a.h, H)):
                for x in range(min(a.w, W)):
                    c = a.px(x, y)
                    if c == MAGENTA:
                        continue
                    if x < b.w and y < b.h and b.px(x, y) == c:
                        continue
                    own.append((x, y, c))
            self.only[name] = own
        check(
            self.only["Barreira1"] or self.only["Praia1"],
            "Barreira1.bmp and Praia1.bmp look the same on the screen",
        )
        self.fish = fish_frames(pics["Aquatico1"])
        self.tank = tank_frames(pics["Tanque1"])

    def missing(self, shot, name, skip=()):
        """Opaque pixels of an overlay, outside the skipped rectangles, that
        the shot does not show."""
        pic = self.pics[name]
        wrong = 0
        for y in range(min(pic.h, H)):
            for x in range(min(pic.w, W)):
                c = pic.px(x, y)
                if c != MAGENTA and shot.px(x, y) != c and not inside(x, y, skip):
                    wrong += 1
        return wrong

    def score(self, shot, name, step=1):
        """Share of every step-th pixel of the overlay's own that the shot
        shows. Asked of nearly every shot, so the offsets are worked out once."""
        key = (name, step)
        if key not in self.sampled:
            own = self.only[name][::step]
            self.sampled[key] = ([(y * W + x) * 3 for x, y, _ in own], [c for _, _, c in own])
        offsets, want = self.sampled[key]
        if not offsets:
            return 0.0
        rgb = shot.rgb
        return sum(map(bytes.__eq__, [rgb[o : o + 3] for o in offsets], want)) / len(offsets)

    def screen_overlay(self, shot, step=7):
        """'barrier' (screen 1), 'beach' (screens 2 and 3) or None."""
        b = self.score(shot, "Barreira1", step=step) if self.only["Barreira1"] else None
        p = self.score(shot, "Praia1", step=step) if self.only["Praia1"] else None
        if (b is None or b >= 0.9) and (p is None or p < 0.5):
            return "barrier"
        if (p is None or p >= 0.9) and (b is None or b < 0.5):
            return "beach"
        return None

    def fish_seen(self, shot, skip=()):
        seen = 0
        for x, y in self.FISH_AT:
            if max(match(shot, f, x, y, skip) for f in self.fish) >= 0.95:
                seen += 1
        return seen

    def tank_y(self, shot):
        for frame in self.tank:
            where = locate(shot, frame, [self.TANK_X], range(10, 481), threshold=0.95)
            if where:
                return where[1]
        return None


# ------------------------------------------------------------------ session

# How long a walk may go on with nothing it tracks moving on the screen.
STALL = 30


class _XImage(ctypes.Structure):
    # The head of Xlib's XImage, up to the masks.
    _fields_ = [
        *((n, ctypes.c_int) for n in ("width", "height", "xoffset", "format")),
        ("data", ctypes.c_void_p),
        *(
            (n, ctypes.c_int)
            for n in (
                "byte_order",
                "bitmap_unit",
                "bitmap_bit_order",
                "bitmap_pad",
                "depth",
                "bytes_per_line",
                "bits_per_pixel",
            )
        ),
        *((n, ctypes.c_ulong) for n in ("red_mask", "green_mask", "blue_mask")),
    ]


class XTest:
    """Key and pointer events, and screenshots, through one connection of
    our own: no process to start between a press and the check that the
    game has seen it."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(_XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                       ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                       ctypes.c_ulong, ctypes.c_int]  # fmt: skip
        self.x11.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        for name, args in (
            ("XTestFakeKeyEvent", [ctypes.c_uint, ctypes.c_int]),
            ("XTestFakeButtonEvent", [ctypes.c_uint, ctypes.c_int]),
            ("XTestFakeMotionEvent", [ctypes.c_int, ctypes.c_int, ctypes.c_int]),
        ):
            getattr(self.xtst, name).argtypes = [ctypes.c_void_p, *args, ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        check(self.dpy, f"cannot open display {display}")

    def _code(self, name):
        if isinstance(name, int):  # a keycode: a place on the keyboard, whatever the layout
            return name
        code = self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))
        check(code, f"no key code for {name}")
        return code

    def keys(self, names, down):
        for name in names:
            self.xtst.XTestFakeKeyEvent(self.dpy, self._code(name), down, 0)
        self.x11.XSync(self.dpy, 0)

    def sync(self):
        """Reads what the server has sent: after a change of keymap, a key's
        name is looked up in the new one."""
        self.x11.XSync(self.dpy, 0)

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, down, 0)
        self.x11.XSync(self.dpy, 0)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, 0, x, y, 0)
        self.x11.XSync(self.dpy, 0)

    def shot(self, w=W, h=H):
        """The screen's top left w x h pixels (800 x 600 unless asked), as RGB bytes."""
        ZPIXMAP, ALL_PLANES = 2, 0xFFFFFFFF
        root = self.x11.XDefaultRootWindow(self.dpy)
        image = self.x11.XGetImage(self.dpy, root, 0, 0, w, h, ALL_PLANES, ZPIXMAP)
        check(image, "XGetImage gave no image of the screen")
        try:
            i = image.contents
            # Xvfb's 24-bit screen: four bytes a pixel, blue first.
            check(
                (i.bits_per_pixel, i.byte_order, i.red_mask, i.green_mask, i.blue_mask)
                == (32, 0, 0xFF0000, 0xFF00, 0xFF),
                f"the screen's pixels are not 32-bit BGRX ({i.bits_per_pixel} bits, "
                f"masks {i.red_mask:x} {i.green_mask:x} {i.blue_mask:x})",
            )
            raw = ctypes.string_at(i.data, i.bytes_per_line * h)
        finally:
            self.x11.XDestroyImage(image)
        if i.bytes_per_line != w * 4:
            raw = b"".join(raw[y * i.bytes_per_line :][: w * 4] for y in range(h))
        rgb = bytearray(w * h * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = raw[2::4], raw[1::4], raw[0::4]
        return bytes(rgb)

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


# The game's own thread sleeps in rest(), and only there, in one of these
# system calls.
_REST_CALLS = game_run.syscalls("select", "pselect6", "nanosleep", "clock_nanosleep")


def run_folder(kept):
    """This run's own folder for its screenshots, beside the kept one (a
    rename away from it); folders that killed runs left there go."""
    parent, name = os.path.split(kept)
    os.makedirs(parent, exist_ok=True)
    prefix = f".{name}.run-"
    for old in os.listdir(parent):
        if old.startswith(prefix):
            pid = old[len(prefix) :].split("-", 1)[0]
            if pid.isdigit() and not os.path.exists(f"/proc/{pid}"):
                shutil.rmtree(os.path.join(parent, old), ignore_errors=True)
    folder = tempfile.mkdtemp(prefix=f"{prefix}{os.getpid()}-", dir=parent)
    os.chmod(folder, 0o755)
    return folder


def publish(folder, kept):
    """Puts this run's screenshots in the place of the kept ones, so that
    the last run to finish leaves its own.  A run that finishes at the same
    time may move in between; then it goes too, and this run's stay."""
    parent, name = os.path.split(kept)
    for _ in range(10):
        try:
            os.rename(folder, kept)  # onto nothing, or onto an empty folder
            return
        except OSError as e:
            if e.errno not in (errno.ENOTEMPTY, errno.EEXIST):
                raise
        old = tempfile.mkdtemp(prefix=f".{name}.old-", dir=parent)
        try:
            os.rename(kept, os.path.join(old, name))
        except FileNotFoundError:
            pass
        shutil.rmtree(old, ignore_errors=True)
    log("screenshots left in", folder)


class Session:
    """One run of the game in the private Xvfb this script runs under."""

    def __init__(self, game, pictures, shots):
        self.display = game_run.private_display()
        self.game_path = os.path.abspath(game)
        self.pictures = os.path.abspath(pictures)
        self.kept = os.path.abspath(shots)
        self.shots = run_folder(self.kept)
        self.game = self.input = None
        self.started = []  # (pid, time) of every game run
        self.game_thread = None
        self.home = tempfile.mkdtemp(prefix="e2e-home-")
        self.output = open(os.path.join(self.home, "output"), "w+b")
        self.count = 0
        self.box_checked = float("-inf")

    # -- processes
    def __enter__(self):
        # A test ended by its runner still releases its keys and ends the game.
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
        self.input = XTest(self.display)
        self.release_all()
        return self

    def __exit__(self, *exc):
        try:
            if self.input:
                self.release_all()
                self.input.close()
        finally:
            if self.game and self.game.poll() is None:
                self.game.kill()
                self.game.wait()
            self.output.close()
            shutil.rmtree(self.home, ignore_errors=True)
            publish(self.shots, self.kept)
        # However each run ended, even killed, it leaves no shared memory.
        left = {pid: game_run.segments_left(pid, t) for pid, t in self.started}
        left = {pid: ids for pid, ids in left.items() if ids}
        if left and not exc[0]:
            raise Failure(f"SysV shared memory left by the game (pid: segment ids): {left}")
        if left:
            log("SysV shared memory left by the game (pid: segment ids):", left)
        return False

    def env(self):
        """What a program of this session runs with: the private display, and
        a PATH and a home folder of the session's own."""
        return {"DISPLAY": self.display, "PATH": "/usr/bin:/bin", "HOME": self.home}

    def spawn(self, command, env=None, cwd=None, stderr=subprocess.STDOUT):
        """Starts `command` as the session's game, in `env` and `cwd` (this
        script's unless given): its output goes into the session's, and it
        ends should this script die."""
        self.game = subprocess.Popen(
            command,
            cwd=cwd,
            env=env,
            stdout=self.output,
            stderr=stderr,
            preexec_fn=_die_with_parent,
        )
        return self.game

    def start_game(self, *args, env=None):
        """Starts the game with `args`, with the variables of `env` added to
        the session's environment."""
        started = time.time()
        self.spawn([self.game_path, *args], {**self.env(), **(env or {})}, cwd=self.pictures)
        self.started.append((self.game.pid, started))
        log("game pid", self.game.pid, *args)
        return self.game

    def game_output(self):
        self.output.seek(0)
        return self.output.read().decode(errors="replace").strip()

    def wait_window(self, timeout=30, size=(W, H)):
        """Waits until the game's window, 800 x 600 unless size says otherwise,
        is mapped, then moves the pointer in.  Returns the window's geometry
        as xdotool reports it."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.alive()
            for wid in self.xdo("search", "--onlyvisible", "--name", ".", check=False).split():
                geometry = self.xdo("getwindowgeometry", "--shell", wid, check=False)
                values = dict(line.split("=", 1) for line in geometry.split())
                if values.get("WIDTH") == str(size[0]) and values.get("HEIGHT") == str(size[1]):
                    self.move(*NEUTRAL)
                    return values
            time.sleep(0.1)
        raise Failure(f"the game's window did not show within {timeout} s")

    def alive(self):
        if self.game.poll() is not None:
            raise Failure(
                f"the game ended early with status {self.game.returncode}: " f"{self.game_output()}"
            )
        # A box lasts, and the game says why on its output first: a search
        # of the display at once then, else once a second is enough.
        now = time.monotonic()
        if os.fstat(self.output.fileno()).st_size == 0 and now < self.box_checked + 1:
            return
        self.box_checked = now
        if self.xdo("search", "--class", "xmessage", check=False).strip():
            raise Failure(f"the game shows a message box: {self.game_output()}")

    def wait_exit(self, timeout=30):
        try:
            rc = self.game.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the game did not end within {timeout} s")
        if self.game_output():
            log("game output:", self.game_output())
        return rc

    def rss_kib(self):
        with open(f"/proc/{self.game.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise Failure("no VmRSS for the game")

    def _thread(self):
        """The game's own thread: the first one the main thread starts."""
        if self.game_thread is None:
            self.game_thread = game_run.game_thread(self.game.pid)
            check(self.game_thread, "the game has no thread besides its main one")
        return self.game_thread

    def resting(self):
        try:
            return game_run.syscall_of(self.game.pid, self._thread()) in _REST_CALLS
        except FileNotFoundError:
            return False

    def wait_rest(self, what, timeout=30):
        deadline = time.monotonic() + timeout
        while not self.resting():
            if time.monotonic() > deadline:
                self.alive()
                raise Failure(f"the game never paused after {what}")
            time.sleep(0.001)

    # -- input
    def xdo(self, *args, check=True):
        p = subprocess.run(
            [XDOTOOL, *args], env=self.env(), capture_output=True, text=True, timeout=60
        )
        if check and p.returncode != 0:
            raise Failure(f"xdotool {' '.join(args)}: {p.stderr.strip()}")
        return p.stdout

    def release_all(self):
        self.input.keys(ALL_KEYS, False)
        self.input.button(False)

    def down(self, *keys):
        self.input.keys(keys, True)

    def up(self, *keys):
        self.input.keys(keys, False)

    def move(self, x, y):
        self.input.move(x, y)

    def step(self, key):
        """A key the game answers by one step and a pause in rest(): held
        until the game sits in that pause, so it is seen exactly once."""
        self.game_thread = None  # threads come and go; look again
        check(not self.resting(), f"the game was already paused before {key}")
        self.down(key)
        try:
            self.wait_rest(key)
        finally:
            self.up(key)

    def pointer_seen(self, what, x, y, test, timeout=30):
        """Moves the pointer to (x, y) until the screen shows that the game saw
        it.  A motion sent as the window maps can come before the library's
        mouse driver and be lost; the library then takes the pointer for
        (400, 300), inside the root menu's first zone, and keeps that option
        highlighted whatever the keys do."""
        deadline = time.monotonic() + timeout
        nudge = 0
        while True:
            self.move(x + nudge, y)
            resend = time.monotonic() + 1
            while time.monotonic() < resend:
                self.alive()
                shot = self.shot()
                value = test(shot)
                if value:
                    return shot, value
                time.sleep(0.05)
            if time.monotonic() > deadline:
                self.keep(shot, "failed-" + what.replace(" ", "-"))
                raise Failure(f"the game never saw the pointer at ({x}, {y}): {what}")
            nudge ^= 1

    def press_until(self, what, keys, test, timeout=30):
        """Holds keys until the screen shows what they lead to, so that the
        game cannot miss them; for keys that a longer hold does not repeat."""
        self.down(*keys)
        try:
            return self.wait_for(what, test, timeout)
        finally:
            self.up(*keys)

    def click_until(self, what, test, timeout=30):
        """The same with the mouse button, at the pointer's place."""
        self.input.button(True)
        try:
            return self.wait_for(what, test, timeout)
        finally:
            self.input.button(False)

    def press_until_exit(self, key, timeout=30):
        self.down(key)
        try:
            return self.wait_exit(timeout)
        finally:
            self.up(key)

    # -- screen
    def shot(self):
        return Shot(self.input.shot())

    def grab(self, w, h):
        """The raw RGB of the screen's top left w x h pixels."""
        return self.input.shot(w, h)

    def keep(self, shot, name):
        self.count += 1
        path = os.path.join(self.shots, f"{self.count:02d}-{name}.png")
        shot.save_png(path)
        log("shot", path)
        return path

    def wait_for(self, what, test, timeout=30, progress=None, pause=0.05):
        """Polls screenshots until test(shot) gives a true value.  With a
        progress function the time limit counts from the last shot on which
        its value changed, not from the start."""
        deadline = time.monotonic() + timeout
        last = None
        while True:
            self.alive()
            shot = self.shot()
            value = test(shot)
            if value:
                return shot, value
            if progress:
                now = progress(shot)
                if now != last:
                    last, deadline = now, time.monotonic() + timeout
            if time.monotonic() > deadline:
                self.keep(shot, "failed-" + what.replace(" ", "-"))
                still = " with nothing moving" if progress else ""
                raise Failure(f"timed out waiting for {what}{still} ({timeout} s)")
            time.sleep(pause)

    def wait_still(self, what, where, timeout=30):
        """where(shot) once it is the same on two shots in a row: after a
        walk the game may take a few frames to see the keys let go."""
        last = None

        def test(shot):
            nonlocal last
            now, before = where(shot), last
            last = now
            return now and now == before and now

        return self.wait_for(what, test, timeout)

    def hold_until(self, what, keys, test, progress, stall=STALL):
        """A walk to a bound or through a passage: holds the keys while
        polling, and lets go whatever happens.  Fails once progress(shot)
        stays the same for stall seconds."""
        self.down(*keys)
        try:
            return self.wait_for(what, test, stall, progress, pause=0)
        finally:
            self.up(*keys)

    def walk_to(self, what, keys, where, goal, stall=STALL):
        """A walk that must stop inside a range: short holds, each followed
        by a shot, kept short enough that one hold moves at most a few dozen
        pixels.  where(shot) gives the walker's coordinate or None; the walk
        ends when goal(coordinate) holds."""
        hold, last = 0.02, None
        deadline = time.monotonic() + stall
        while True:
            self.alive()
            shot = self.shot()
            now = where(shot)
            if now is not None and goal(now):
                return shot, now
            if now != last:
                if now is not None and last is not None:
                    moved = abs(now - last)
                    if moved > 40:
                        hold /= 2
                    elif moved < 10:
                        hold = min(hold * 2, 0.25)
                last, deadline = now, time.monotonic() + stall
            elif time.monotonic() > deadline:
                self.keep(shot, "failed-" + what.replace(" ", "-"))
                raise Failure(f"timed out waiting for {what} with nothing moving ({stall} s)")
            self.down(*keys)
            try:
                time.sleep(hold)
            finally:
                self.up(*keys)


def argument_parser(description):
    ap = argparse.ArgumentParser(description=description)
    ap.add_argument("--game", required=True, help="the game's executable")
    ap.add_argument("--pictures", required=True, help="the folder that holds Arquivos/Imagens")
    ap.add_argument("--shots", required=True, help="where to keep the screenshots")
    return ap


def arguments(description):
    return argument_parser(description).parse_args()


def run_cases(area, cases, names, errors, on_failure=None, after=None):
    """Runs the methods of cases named, each logged as PASS or FAIL
    area.name; an exception among errors fails that case alone, after
    on_failure(name). after() follows every case, however it ended. Returns
    (passed, failed)."""
    passed = failed = 0
    for name in names:
        t0 = time.monotonic()
        try:
            getattr(cases, name)()
            passed += 1
            log(f"PASS {area}.{name} ({time.monotonic() - t0:.1f} s)")
        except errors as e:
            if on_failure:
                on_failure(name)
            failed += 1
            log(f"FAIL {area}.{name}: {e}")
        finally:
            if after:
                after()
    return passed, failed


def cases_summary(passed, failed):
    """The line the passes' scripts read, and the status to end with."""
    print(f"{passed} passed, {failed} failed", flush=True)
    return 1 if failed else 0


def run(main):
    """Runs a test body, turning a Failure into exit status 1."""
    t0 = time.monotonic()
    try:
        main()
    except Failure as e:
        log("FAIL:", e)
        sys.exit(1)
    log(f"PASS in {time.monotonic() - t0:.1f} s")
