"""--fullscreen on the screen RUMO_XVFB_SCREEN gives (1920 x 1080 and
3840 x 2160 in the suite), no window manager: the window covers the screen,
the picture is as large as fits with its aspect kept and centred on black,
each pixel of the screen shows the game pixel the X server's nearest
sampling (16.16 fixed point) gives it, the pointer answers at the very
corners of each button's zone as drawn, and no run leaves a shared-memory
segment (the driver's check: the library's screen is 8 to 33 MB here).  On
a server without RENDER the game scales on the CPU, to the same pixels.
A --scale the screen cannot hold opens at the largest that fits,
with a line on stderr."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import driver as d  # noqa: E402

SCREEN = tuple(int(v) for v in os.environ.get("RUMO_XVFB_SCREEN", "1024x768").split("x")[:2])


def fit(area_w, area_h):
    """The picture's place: the game's own rule, written again from what a
    player sees (aspect kept, centred)."""
    if area_w * d.H <= area_h * d.W:
        w, h = area_w, area_w * d.H // d.W
    else:
        w, h = area_h * d.W // d.H, area_h
    return (area_w - w) // 2, (area_h - h) // 2, w, h


def sampled(frame, scaled):
    """The game pixel each of `scaled` screen pixels shows, as the server's
    nearest filter picks it: the pixel's centre through the 16.16 transform,
    one fixed unit down."""
    step = (frame << 16) // scaled
    return [((((i << 16) + 0x8000) * step >> 16) - 1) >> 16 for i in range(scaled)]


class FitSession(d.Session):
    """Screenshots of an area of the screen (the whole screen unless
    fit_to says otherwise), brought back to the game's 800 x 600 through
    the server's sampling; each says how many screen pixels differ from the
    game pixel they should show, and whether the area's bars are black."""

    def __init__(self, *args):
        super().__init__(*args)
        self.fit_to(0, 0, *SCREEN)
        self.fullscreen = False

    def fit_to(self, ax, ay, aw, ah):
        self.area = ax, ay, aw, ah
        x, y, self.w, self.h = fit(aw, ah)
        self.x, self.y = ax + x, ay + y
        self.columns = sampled(d.W, self.w)
        self.rows = sampled(d.H, self.h)
        # The first screen pixel that shows each game pixel, and the last.
        self.first_x = {c: i for i, c in reversed(list(enumerate(self.columns)))}
        self.last_x = {c: i for i, c in enumerate(self.columns)}
        self.first_y = {r: i for i, r in reversed(list(enumerate(self.rows)))}
        self.last_y = {r: i for i, r in enumerate(self.rows)}

    def shot(self):
        sw, sh = SCREEN
        ax, ay, aw, ah = self.area
        raw = self.grab(sw, sh)
        stride = sw * 3
        out = bytearray(d.W * d.H * 3)
        wrong = 0
        bars = True

        def black(data):
            return data.count(0) == len(data)

        for r in range(d.H):
            top = self.y + self.first_y[r]
            line = raw[top * stride : (top + 1) * stride]
            pic = line[self.x * 3 : (self.x + self.w) * 3]
            pixels = [pic[3 * self.first_x[c] : 3 * self.first_x[c] + 3] for c in range(d.W)]
            frame_row = b"".join(pixels)
            out[r * d.W * 3 : (r + 1) * d.W * 3] = frame_row
            want = b"".join(pixels[c] for c in self.columns)
            for y in range(self.first_y[r], self.last_y[r] + 1):
                row = raw[(self.y + y) * stride : (self.y + y + 1) * stride]
                if row[self.x * 3 : (self.x + self.w) * 3] != want:
                    wrong += 1
                left = row[ax * 3 : self.x * 3]
                right = row[(self.x + self.w) * 3 : (ax + aw) * 3]
                bars = bars and black(left) and black(right)
        for y in list(range(ay, self.y)) + list(range(self.y + self.h, ay + ah)):
            bars = bars and black(raw[y * stride + ax * 3 : y * stride + (ax + aw) * 3])
        shot = d.Shot(bytes(out))
        shot.wrong, shot.bars = wrong, bars
        return shot

    def at(self, x, y, corner="first"):
        """The screen pixel over game pixel (x, y): the first of its block, or
        the last."""
        if corner == "first":
            return self.x + self.first_x[x], self.y + self.first_y[y]
        return self.x + self.last_x[x], self.y + self.last_y[y]

    def move(self, x, y):
        """Game pixel (x, y), once the game runs fullscreen."""
        super().move(*(self.at(x, y) if self.fullscreen else (x, y)))


def window_shot(s, scale):
    """The window at the screen's top left, scale times 800 x 600, brought
    back to 800 x 600 by one pixel of each block."""
    stride = d.W * scale * 3
    raw = s.grab(d.W * scale, d.H * scale)
    out = bytearray(d.W * d.H * 3)
    for y in range(d.H):
        row = raw[y * scale * stride : (y * scale + 1) * stride]
        for i in range(3):
            out[y * d.W * 3 + i : (y + 1) * d.W * 3 : 3] = row[i :: 3 * scale]
    return d.Shot(bytes(out))


def exact(test):
    """A screen test that also wants every screen pixel right and the bars black."""
    return lambda sh: sh.wrong == 0 and sh.bars and test(sh)


def said(s):
    """The game's own lines on its output (a sanitizer's report aside)."""
    return [line for line in s.game_output().splitlines() if line.startswith("rumo-a-praia:")]


# The root menu's zones, from their first hot pixel to their last (a zone
# leaves out its lower edges), and the option each highlights.
ROOT_ZONES = ((1, (260, 266, 534, 320)), (2, (200, 335, 603, 384)), (3, (290, 402, 481, 448)))
# A scale the screen cannot hold, and the one the game opens with instead.
TOO_LARGE = {(1920, 1080): (3, 1), (3840, 2160): (4, 3)}


def main():
    args = d.arguments(__doc__)
    pics = d.load_pictures(args.pictures)
    menus = d.Menus(pics)
    with FitSession(args.game, args.pictures, args.shots) as s:
        asked, largest = TOO_LARGE[SCREEN]
        s.start_game("--scale", str(asked))
        s.wait_window(size=(d.W * largest, d.H * largest))
        # Escape only once the keyboard is there: the root menu shows.
        deadline = time.monotonic() + 30
        while menus.root(window_shot(s, largest)) != 1:
            s.alive()
            d.check(time.monotonic() < deadline, f"no root menu at --scale {largest}")
            time.sleep(0.05)
        rc = s.press_until_exit("Escape")
        d.check(rc == 0, f"exit status {rc} at the largest scale that fits")
        want = (
            f"rumo-a-praia: a window of {d.W * asked} x {d.H * asked} (--scale {asked}) does "
            f"not fit the desktop of {SCREEN[0]} x {SCREEN[1]}; the game opens with --scale "
            f"{largest}, the largest that fits (--fullscreen fills the screen)"
        )
        d.check(said(s) == [want], f"output: {s.game_output()}")

        s.start_game("--fullscreen")
        s.fullscreen = True
        window = s.wait_window(size=SCREEN)
        d.log("window", window, "picture", (s.x, s.y, s.w, s.h))
        shot, _ = s.wait_for(
            "the root menu, every screen pixel right", exact(lambda sh: menus.root(sh) == 1)
        )
        s.keep(shot, "root-menu")
        # Each zone lights its option from the first screen pixel of its
        # first hot game pixel to the last of its last, at all four corners.
        for option, (x0, y0, x1, y1) in ROOT_ZONES:
            other = 1 + option % 3
            for x, y, corner in ((x0, y0, "first"), (x1, y0, "last"), (x0, y1, "first"),
                                 (x1, y1, "last")):  # fmt: skip
                ox0, oy0, ox1, oy1 = dict(ROOT_ZONES)[other]
                s.pointer_seen(
                    f"option {other} before the corner",
                    (ox0 + ox1) // 2,
                    (oy0 + oy1) // 2,
                    lambda sh, o=other: menus.root(sh) == o,
                )
                sx, sy = s.at(x, y, corner)
                s.input.move(sx, sy)
                s.wait_for(
                    f"option {option} under the pointer at screen ({sx}, {sy}), game ({x}, {y})",
                    lambda sh, o=option: menus.root(sh) == o,
                )
        # A click on "Créditos" opens the credits, one on "Voltar" at its
        # zone's last pixel comes back.
        s.move(400, 360)
        shot, _ = s.click_until("the credits, every screen pixel right", exact(menus.credits))
        s.keep(shot, "credits")
        s.input.move(*s.at(524, 575, "last"))
        s.click_until("the root menu after Back", lambda sh: menus.root(sh) == 2)
        s.move(*d.NEUTRAL)
        rc = s.press_until_exit("Escape")
        d.check(rc == 0, f"exit status {rc}")
        d.check(said(s) == [want], f"output: {s.game_output()}")


if __name__ == "__main__":
    d.run(main)
