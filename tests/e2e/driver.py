"""Drives the real game in a private Xvfb and reads the screen back.

Only the standard library, xdotool and ImageMagick are used.  Pixel checks
work on raw 800 x 600 RGB screenshots and on the game's own pictures,
converted the way the library converts them when it loads them.
"""

import argparse
import ctypes
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

W, H = 800, 600
MAGENTA = b"\xff\x00\xff"
BLACK = b"\x00\x00\x00"

XVFB = "/usr/bin/Xvfb"
XDOTOOL = "/usr/bin/xdotool"
IMPORT = "/usr/bin/import"
CONVERT = "/usr/bin/convert"

XVFB_ARGS = ["-screen", "0", "1024x768x24", "-br", "-nolisten", "tcp"]

# Every key a test may press; all are released before and after a run.
ALL_KEYS = ["Up", "Down", "Left", "Right", "w", "a", "s", "d", "Return", "Escape"]

PICTURES = ["mar", "Barreira1", "Praia1", "Tanque1", "Aquatico1", "Objeto1b",
            "Objeto2b", "Menuraiz", "Menucreditos", "Menusair"]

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
        data = subprocess.run([CONVERT, path, "-depth", "8", "rgb:-"],
                              capture_output=True, check=True).stdout
        check(len(data) == self.w * self.h * 3, f"{path}: unexpected size")
        if bpp <= 8:
            data = data.translate(bytes(_SCALE6[c >> 2] for c in range(256)))
        self.rgb = data
        self.path = path

    def px(self, x, y):
        o = (y * self.w + x) * 3
        return self.rgb[o:o + 3]


def load_pictures(root):
    folder = os.path.join(root, "Arquivos", "Imagens")
    missing = [n for n in PICTURES if not os.path.isfile(os.path.join(folder, n + ".bmp"))]
    check(not missing, f"pictures missing in {folder}: {', '.join(missing)}")
    return {n: Picture(os.path.join(folder, n + ".bmp")) for n in PICTURES}


class Sprite:
    """The opaque pixels a masked stretch blit puts on the screen."""

    def __init__(self, pic, sx, sy, sw, sh, dw, dh):
        check(sx + sw <= pic.w and sy + sh <= pic.h,
              f"{pic.path} is too small for the rectangle at ({sx}, {sy})")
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
            for key, value in (("l", i), ("r", -i), ("t", j), ("b", -j),
                               ("tl", i + j), ("br", -i - j), ("tr", j - i), ("bl", i - j)):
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
        return self.rgb[o:o + 3]

    def black(self):
        return self.rgb.count(0) == len(self.rgb)

    def save_png(self, path):
        rows = b"".join(b"\x00" + self.rgb[y * W * 3:(y + 1) * W * 3] for y in range(H))

        def chunk(kind, body):
            c = kind + body
            return struct.pack(">I", len(body)) + c + struct.pack(">I", zlib.crc32(c))

        png = (b"\x89PNG\r\n\x1a\n"
               + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))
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
            if rgb[o:o + 3] != c:
                return 0.0, 0
    seen = hits = 0
    for i, j, c in sprite.pixels:
        X, Y = x + i, y + j
        if 0 <= X < W and 0 <= Y < H and not inside(X, Y, skip):
            seen += 1
            o = (Y * W + X) * 3
            if rgb[o:o + 3] == c:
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
                    out[o:o + 3] = c
        _menu_screens[pic.path] = bytes(out)
    return _menu_screens[pic.path]


def picture_difference(shot, pic, skip=()):
    """Pixels outside the skipped rectangles where the shot is not the picture."""
    want = menu_screen(pic)
    wrong = 0
    for y in range(H):
        a = shot.rgb[y * W * 3:(y + 1) * W * 3]
        b = want[y * W * 3:(y + 1) * W * 3]
        if a == b:
            continue
        for x in range(W):
            if a[x * 3:x * 3 + 3] != b[x * 3:x * 3 + 3] and not inside(x, y, skip):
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
            if (match(shot, self.cursor, x, y) >= 0.98
                    and picture_difference(shot, self.pics[name], [rect]) == 0):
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
        check(self.only["Barreira1"] or self.only["Praia1"],
              "Barreira1.bmp and Praia1.bmp look the same on the screen")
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

    def score(self, shot, name, skip=(), step=1):
        own = self.only[name][::step]
        seen = hits = 0
        for x, y, c in own:
            if inside(x, y, skip):
                continue
            seen += 1
            o = (y * W + x) * 3
            if shot.rgb[o:o + 3] == c:
                hits += 1
        return hits / seen if seen else 0.0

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

def free_display(start=140):
    n = start
    while os.path.exists(f"/tmp/.X{n}-lock"):
        n += 1
    return n


class Session:
    """A private Xvfb with one run of the game in it."""

    def __init__(self, game, pictures, shots):
        self.game_path = os.path.abspath(game)
        self.pictures = os.path.abspath(pictures)
        self.shots = shots
        os.makedirs(shots, exist_ok=True)
        for old in os.listdir(shots):
            if old.endswith(".png"):
                os.unlink(os.path.join(shots, old))
        self.xvfb = self.game = None
        self.home = tempfile.mkdtemp(prefix="rumo-a-praia-e2e-")
        self.output = open(os.path.join(self.home, "output"), "w+b")
        self.count = 0

    # -- processes
    def __enter__(self):
        self._start_xvfb()
        self.release_all()
        return self

    def __exit__(self, *exc):
        try:
            if self.xvfb and self.xvfb.poll() is None:
                self.release_all()
        finally:
            if self.game and self.game.poll() is None:
                self.game.kill()
                self.game.wait()
            # Terminated, not killed, Xvfb removes its lock and socket.
            if self.xvfb and self.xvfb.poll() is None:
                self.xvfb.terminate()
                try:
                    self.xvfb.wait(5)
                except subprocess.TimeoutExpired:
                    self.xvfb.kill()
                    self.xvfb.wait()
            self.output.close()
            shutil.rmtree(self.home, ignore_errors=True)
        return False

    def _start_xvfb(self):
        n = free_display()
        for _ in range(20):
            r, w = os.pipe()
            p = subprocess.Popen([XVFB, f":{n}", *XVFB_ARGS, "-displayfd", str(w)],
                                 pass_fds=(w,), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
            os.close(w)
            got = b""
            while not got.endswith(b"\n"):
                part = os.read(r, 16)
                if not part:
                    break
                got += part
            os.close(r)
            if got.strip() and p.poll() is None:
                self.xvfb, self.display = p, f":{got.decode().strip()}"
                log("Xvfb on", self.display, "pid", p.pid)
                return
            p.wait()
            n = free_display(n + 1)
        raise Failure("could not start Xvfb")

    def env(self):
        return {"DISPLAY": self.display, "PATH": "/usr/bin:/bin", "HOME": self.home}

    def start_game(self):
        self.game = subprocess.Popen([self.game_path], cwd=self.pictures, env=self.env(),
                                     stdout=self.output, stderr=subprocess.STDOUT,
                                     preexec_fn=_die_with_parent)
        log("game pid", self.game.pid)
        return self.game

    def game_output(self):
        self.output.seek(0)
        return self.output.read().decode(errors="replace").strip()

    def wait_window(self, timeout=20):
        """Waits until the game's window shows, then moves the pointer in.
        Returns the window's geometry as xdotool reports it."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.alive()
            for wid in self.xdo("search", "--onlyvisible", "--name", ".", check=False).split():
                geometry = self.xdo("getwindowgeometry", "--shell", wid, check=False)
                values = dict(line.split("=", 1) for line in geometry.split())
                if values.get("WIDTH") == str(W) and values.get("HEIGHT") == str(H):
                    if not self.shot().black():
                        self.move(*NEUTRAL)
                        return values
            time.sleep(0.1)
        raise Failure("the game's window did not show")

    def alive(self):
        if self.game.poll() is not None:
            raise Failure(f"the game ended early with status {self.game.returncode}: "
                          f"{self.game_output()}")
        if self.xdo("search", "--class", "xmessage", check=False).strip():
            raise Failure("the game shows a message box")

    def wait_exit(self, timeout=10):
        try:
            rc = self.game.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end")
        if self.game_output():
            log("game output:", self.game_output())
        return rc

    def rss_kib(self):
        with open(f"/proc/{self.game.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise Failure("no VmRSS for the game")

    # -- input
    def xdo(self, *args, check=True):
        p = subprocess.run([XDOTOOL, *args], env=self.env(), capture_output=True, text=True,
                           timeout=20)
        if check and p.returncode != 0:
            raise Failure(f"xdotool {' '.join(args)}: {p.stderr.strip()}")
        return p.stdout

    def release_all(self):
        self.xdo("keyup", *ALL_KEYS, check=False)
        self.xdo("mouseup", "1", check=False)

    def tap(self, *keys, hold=0.06):
        """Holds the keys long enough for the game to poll them once."""
        self.xdo("keydown", *keys, "sleep", str(hold), "keyup", *keys)

    def down(self, *keys):
        self.xdo("keydown", *keys)

    def up(self, *keys):
        self.xdo("keyup", *keys)

    def move(self, x, y):
        self.xdo("mousemove", str(x), str(y))

    def click(self, hold=0.06):
        self.xdo("mousedown", "1", "sleep", str(hold), "mouseup", "1")

    # -- screen
    def shot(self):
        p = subprocess.run([IMPORT, "-window", "root", "-crop", f"{W}x{H}+0+0", "+repage",
                            "-depth", "8", "rgb:-"], env=self.env(), capture_output=True,
                           timeout=20)
        if p.returncode != 0:
            raise Failure(f"import: {p.stderr.decode(errors='replace').strip()}")
        return Shot(p.stdout)

    def keep(self, shot, name):
        self.count += 1
        path = os.path.join(self.shots, f"{self.count:02d}-{name}.png")
        shot.save_png(path)
        log("shot", path)
        return path

    def wait_for(self, what, test, timeout=15, pause=0.05):
        """Polls screenshots until test(shot) gives a true value."""
        deadline = time.monotonic() + timeout
        while True:
            self.alive()
            shot = self.shot()
            value = test(shot)
            if value:
                return shot, value
            if time.monotonic() > deadline:
                self.keep(shot, "failed-" + what.replace(" ", "-"))
                raise Failure(f"timed out waiting for {what}")
            time.sleep(pause)

    def hold_until(self, what, keys, test, timeout=20):
        """Holds the keys down while polling, and lets go whatever happens."""
        self.down(*keys)
        try:
            return self.wait_for(what, test, timeout, pause=0)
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


def run(main):
    """Runs a test body, turning a Failure into exit status 1."""
    t0 = time.monotonic()
    try:
        main()
    except Failure as e:
        log("FAIL:", e)
        sys.exit(1)
    log(f"PASS in {time.monotonic() - t0:.1f} s")
