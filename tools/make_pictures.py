#!/usr/bin/python3
"""Draws the game's ten BMP pictures (and, on request, its desktop icons).

Usage: make_pictures.py [OUTDIR] [--english DIR] [--icons ICONDIR]

OUTDIR gets the ten pictures with the Portuguese words; --english DIR gets
the three menu pictures again with the English words, on the same layout.

Everything is drawn from code with fixed random seeds, so two runs on the
same Pillow and DejaVu fonts give byte-identical files. Sprites are drawn
supersampled, shrunk, and then cut to a hard edge against magenta: the game
draws every picture masked, and a soft edge would leave a pink fringe.
"""

import argparse
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

MAGENTA = (255, 0, 255)
INK = (26, 30, 46)  # the outline colour of everything
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

SEA_PERIOD = 585  # the sea scrolls over 585 rows, then jumps back

# Player sheet frames (left, top, width, height), in the order down, up,
# right, left; the game reads exactly these rectangles.
FRAME_DOWN = (11, 5, 130, 354)
FRAME_UP = (173, 5, 130, 354)
FRAME_RIGHT = (348, 154, 354, 130)
FRAME_LEFT = (349, 3, 354, 130)

P1_HULL = ((212, 44, 50), (142, 22, 34))
P2_HULL = ((250, 192, 34), (186, 118, 14))

SAND = (240, 218, 164)
SAND_WET = (214, 186, 130)
FOAM = (238, 247, 250)
FOAM_EDGE = (172, 216, 236)
ROPE = (150, 108, 58)
BUOY_RED = (222, 52, 48)
LEAF = (58, 150, 64)
LEAF_DARK = (30, 96, 44)
PLANK = (244, 204, 120)
PLANK_DARK = (196, 140, 70)
BROWN_TEXT = (70, 40, 22)
TITLE = (255, 232, 150)


# Every word the menu pictures carry, in each language. Both languages lay
# them on the same buttons, so a label must fit the Portuguese button.
WORDS = {
    "pt": {
        "tagline": "dois jogadores, um teclado",
        "play": "Jogar",
        "credits": "Créditos",
        "quit": "Sair",
        "footer": "setas e Enter, ou o mouse",
        "team": "Equipe",
        "made_with": "Feito em C++ com a biblioteca Allegro 4",
        "drawn_with": "Imagens desenhadas em código (Python e Pillow)",
        "lettering": "Letras: fonte DejaVu Sans",
        "controls": "Controles",
        "players": "Jogador 1: setas      Jogador 2: W A S D",
        "escape": "Esc: sair da partida",
        "back": "Voltar",
        "leave": "Sair da partida?",
        "leave_means": "Vocês voltam ao menu inicial.",
        "yes": "Sim",
        "no": "Não",
    },
    "en": {
        "tagline": "two players, one keyboard",
        "play": "Play",
        "credits": "Credits",
        "quit": "Quit",
        "footer": "arrow keys and Enter, or the mouse",
        "team": "Team",
        "made_with": "Made in C++ with the Allegro 4 library",
        "drawn_with": "Pictures drawn in code (Python and Pillow)",
        "lettering": "Lettering: the DejaVu Sans font",
        "controls": "Controls",
        "players": "Player 1: arrow keys      Player 2: W A S D",
        "escape": "Esc: leave the game",
        "back": "Back",
        "leave": "Leave the game?",
        "leave_means": "You go back to the main menu.",
        "yes": "Yes",
        "no": "No",
    },
}


# ---------------------------------------------------------------- helpers


class Canvas:
    """An RGBA surface drawn at s times its final size.

    Coordinates and widths are given at the final scale."""

    def __init__(self, w, h, s=4):
        self.w, self.h, self.s = w, h, s
        self.img = Image.new("RGBA", (w * s, h * s), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    def pts(self, points):
        return [(x * self.s, y * self.s) for x, y in points]

    def box(self, b):
        return [v * self.s for v in b]

    def poly(self, points, fill, outline=None, width=0):
        p = self.pts(points)
        self.d.polygon(p, fill=fill)
        if outline:
            self.line(points + [points[0]], outline, width)

    def line(self, points, fill, width):
        self.d.line(self.pts(points), fill=fill, width=max(1, round(width * self.s)), joint="curve")
        # round caps, so thick strokes join without notches
        r = width * self.s / 2
        for x, y in (points[0], points[-1]):
            self.d.ellipse(
                [x * self.s - r, y * self.s - r, x * self.s + r, y * self.s + r], fill=fill
            )

    def ellipse(self, b, fill, outline=None, width=0):
        self.d.ellipse(
            self.box(b), fill=fill, outline=outline, width=round(width * self.s) if outline else 0
        )

    def circle(self, cx, cy, r, fill, outline=None, width=0):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), fill, outline, width)

    def rrect(self, b, radius, fill, outline=None, width=0):
        self.d.rounded_rectangle(
            self.box(b),
            radius=radius * self.s,
            fill=fill,
            outline=outline,
            width=round(width * self.s) if outline else 0,
        )

    def text(self, xy, s, font_path, size, fill, stroke=0, stroke_fill=None, anchor="mm"):
        font = ImageFont.truetype(font_path, size * self.s)
        self.d.text(
            (xy[0] * self.s, xy[1] * self.s),
            s,
            font=font,
            fill=fill,
            anchor=anchor,
            stroke_width=round(stroke * self.s),
            stroke_fill=stroke_fill,
        )

    def paste(self, other_img, xy):
        """Lays another hi-res RGBA picture over this one at final-scale xy."""
        self.img.alpha_composite(other_img, (round(xy[0] * self.s), round(xy[1] * self.s)))

    def reduced(self):
        return shrink(self.img, (self.w, self.h))


def shrink(img, size, method=Image.BOX):
    # premultiplied, so transparent pixels do not darken the edges
    return img.convert("RGBa").resize(size, method).convert("RGBA")


def hard_edged(rgba):
    """Pixels at least half covered become opaque; the rest become magenta."""
    alpha = rgba.getchannel("A").point(lambda a: 255 if a >= 128 else 0)
    out = Image.new("RGB", rgba.size, MAGENTA)
    out.paste(rgba.convert("RGB"), (0, 0), alpha)
    return no_stray_magenta(out, alpha)


def magenta_mask(rgb):
    """255 where a pixel is exact magenta, 0 elsewhere."""
    r, g, b = rgb.convert("RGB").split()
    zero = Image.new("L", rgb.size, 0)
    hit = Image.eval(r, lambda v: 255 if v == 255 else 0)
    hit = Image.composite(hit, zero, Image.eval(g, lambda v: 255 if v == 0 else 0))
    return Image.composite(hit, zero, Image.eval(b, lambda v: 255 if v == 255 else 0))


def no_stray_magenta(rgb, keep=None):
    """Nudges any drawn pixel that happens to be exact magenta, which the
    game would treat as a hole."""
    hit = magenta_mask(rgb)
    if keep is not None:
        hit = Image.composite(hit, Image.new("L", rgb.size, 0), keep)
    if hit.getbbox():
        rgb.paste((254, 0, 254), (0, 0), hit)
    return rgb


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def shade(c, f):
    return tuple(max(0, min(255, round(v * f))) for v in c)


def blob(cx, cy, r, rng, n=11, rough=0.22):
    """An irregular closed outline around (cx, cy): a rock, a dune, a bush."""
    pts = []
    phase = rng.random() * math.tau
    for i in range(n):
        a = phase + i * math.tau / n
        k = 1 + rough * (rng.random() * 2 - 1)
        pts.append((cx + math.cos(a) * r * k, cy + math.sin(a) * r * k * 0.85))
    return smooth(pts)


def smooth(pts, rounds=2):
    """Chaikin corner cutting on a closed polygon."""
    for _ in range(rounds):
        out = []
        for i, p in enumerate(pts):
            q = pts[(i + 1) % len(pts)]
            out.append((p[0] * 0.75 + q[0] * 0.25, p[1] * 0.75 + q[1] * 0.25))
            out.append((p[0] * 0.25 + q[0] * 0.75, p[1] * 0.25 + q[1] * 0.75))
        pts = out
    return pts


def bezier(p0, p1, p2, n=16):
    return [
        (
            (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
            (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1],
        )
        for t in (i / n for i in range(n + 1))
    ]


def periodic_noise(w, h, cols, rows, rng, lo=0, hi=255):
    """A smooth grey field w x h whose rows wrap around with period h."""
    small = Image.new("L", (cols, rows * 3))
    vals = [[rng.randint(lo, hi) for _ in range(cols)] for _ in range(rows)]
    small.putdata([vals[r % rows][c] for r in range(rows * 3) for c in range(cols)])
    big = small.resize((w, h * 3), Image.BICUBIC)
    return big.crop((0, h, w, 2 * h))


# ---------------------------------------------------------------- the sea


def sea_tile():
    """One 800 x 585 period of the sea, seamless top to bottom."""
    w, h = 800, SEA_PERIOD
    rng = random.Random(585)
    deep, shallow = (14, 64, 132), (30, 122, 176)
    broad = periodic_noise(w, h, 7, 5, rng, 40, 215)
    fine = periodic_noise(w, h, 17, 13, rng, 0, 255)
    depth = Image.blend(broad, fine, 0.3)
    lut = [lerp(deep, shallow, v / 255) for v in range(256)]
    base = Image.merge("RGB", [depth.point([c[i] for c in lut]) for i in range(3)])
    base = base.convert("RGBA")

    # wave crests and glints, drawn three times a period apart so that
    # whatever crosses the top or bottom edge comes back on the other side
    s = 2
    layer = Image.new("RGBA", (w * s, h * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer, "RGBA")

    def arc(cx, cy, half, rise, colour, width, a0=200, a1=340):
        for dy in (-h, 0, h):
            b = [(cx - half) * s, (cy + dy - rise) * s, (cx + half) * s, (cy + dy + rise) * s]
            d.arc(b, a0, a1, fill=colour, width=width * s)

    rows, cols = 13, 8
    for r in range(rows):
        for c in range(cols):
            if rng.random() < 0.22:
                continue
            cx = c * 100 + 50 + rng.uniform(-34, 34) + (25 if r % 2 else 0)
            cy = r * 45 + 22 + rng.uniform(-12, 12)
            half = rng.uniform(18, 40)
            rise = rng.uniform(5, 9)
            arc(cx, cy + 3, half, rise, (8, 40, 92, 80), 3)
            arc(cx, cy, half, rise, (150, 212, 238, 150), 3)
            arc(cx, cy - 1, half * 0.8, rise, (255, 255, 255, 190), 1, 230, 310)

    for _ in range(38):
        cx, cy = rng.uniform(8, w - 8), rng.uniform(0, h)
        r = rng.uniform(2.5, 5.5)
        for dy in (-h, 0, h):
            y = cy + dy
            star = [
                (cx - r, y),
                (cx - r * 0.22, y - r * 0.22),
                (cx, y - r),
                (cx + r * 0.22, y - r * 0.22),
                (cx + r, y),
                (cx + r * 0.22, y + r * 0.22),
                (cx, y + r),
                (cx - r * 0.22, y + r * 0.22),
            ]
            d.polygon([(x * s, yy * s) for x, yy in star], fill=(255, 255, 240, 220))

    base.alpha_composite(shrink(layer, (w, h)))
    return no_stray_magenta(base.convert("RGB"))


def sea(tile):
    """The 800 x 1800 sea: the tile stacked, so any 585 rows repeat."""
    img = Image.new("RGB", (800, 1800))
    for top in range(0, 1800, SEA_PERIOD):
        img.paste(tile, (0, top))
    return img


# ---------------------------------------------------------------- screen 1


def rock(c, cx, cy, r, rng, tone):
    pts = blob(cx, cy, r, rng)
    c.poly(pts, tone, INK, 2.5)
    lit = [(cx + (x - cx) * 0.55 - r * 0.18, cy + (y - cy) * 0.5 - r * 0.2) for x, y in pts]
    c.poly(lit, shade(tone, 1.18))


def barrier():
    """Screen 1: a reef on the left, top and bottom with a line of buoys,
    open to the right. Players are held right of x 91 and between y 92 and
    502, so nothing is drawn there."""
    rng = random.Random(1)
    c = Canvas(800, 600, 2)
    tones = [(124, 116, 108), (108, 102, 98), (140, 128, 114), (116, 110, 112)]

    def edge(n, start, stop):
        return [start + (stop - start) * i / n for i in range(n + 1)]

    # the reef's body, an unbroken mass along the three sides
    top = [(x, 44 + 8 * math.sin(x / 37) + rng.uniform(-4, 4)) for x in edge(40, 0, 800)]
    bottom = [(x, 556 - 8 * math.sin(x / 41) + rng.uniform(-4, 4)) for x in edge(40, 800, 0)]
    left = [(38 + 6 * math.sin(y / 29) + rng.uniform(-3, 3), y) for y in edge(24, 560, 40)]
    # foam first, a little wider than the rocks
    c.poly([(-10, -10), (810, -10)] + [(x, y + 9) for x, y in top[::-1]], FOAM)
    c.poly([(810, 610), (-10, 610)] + [(x, y - 9) for x, y in bottom[::-1]], FOAM)
    c.poly([(-10, 0), (-10, 600)] + [(x + 9, y) for x, y in left], FOAM)
    c.poly([(-10, -10), (810, -10)] + top[::-1], tones[1])
    c.poly([(810, 610), (-10, 610)] + bottom[::-1], tones[1])
    c.poly([(-10, 0), (-10, 600)] + left, tones[1])
    c.line(top, INK, 2.5)
    c.line(bottom, INK, 2.5)
    c.line(left, INK, 2.5)

    # single rocks along the edge of the mass, with their own foam
    spots = []
    for x in range(20, 820, 46):
        spots.append((x + rng.uniform(-10, 10), 46 + rng.uniform(-6, 10), rng.uniform(15, 24)))
        spots.append((x + rng.uniform(-10, 10), 552 + rng.uniform(-10, 6), rng.uniform(15, 24)))
    for y in range(90, 520, 44):
        spots.append((40 + rng.uniform(-6, 10), y + rng.uniform(-8, 8), rng.uniform(15, 23)))
    for cx, cy, r in spots:
        c.poly(blob(cx, cy, r + 6, rng, 9, 0.15), FOAM)
    for cx, cy, r in spots:
        rock(c, cx, cy, r, rng, rng.choice(tones))

    def along_reef(top, bottom, left, left_rows):
        """A random point in one of the reef's three bands (top, bottom, left)."""
        side = rng.random()
        if side < 0.4:
            return rng.uniform(0, 800), rng.uniform(*top)
        if side < 0.8:
            return rng.uniform(0, 800), rng.uniform(*bottom)
        return rng.uniform(*left), rng.uniform(*left_rows)

    # smaller stones deeper in the reef, for texture
    for _ in range(70):
        cx, cy = along_reef((2, 30), (570, 598), (2, 24), (60, 540))
        rock(c, cx, cy, rng.uniform(7, 13), rng, rng.choice(tones))
    # foam flecks in the gap between reef and buoys
    for _ in range(40):
        cx, cy = along_reef((62, 72), (528, 540), (58, 66), (70, 530))
        c.circle(cx, cy, rng.uniform(1.5, 3), FOAM)

    # the buoy line along the inside of the reef
    ty, by, lx = 81, 513, 79
    c.line([(830, ty), (lx, ty), (lx, by), (830, by)], INK, 5)
    c.line([(830, ty), (lx, ty), (lx, by), (830, by)], ROPE, 2.5)
    floats = [(x, ty) for x in range(lx, 800, 30)] + [(x, by) for x in range(lx, 800, 30)]
    floats += [(lx, y) for y in range(ty + 30, by - 15, 30)]
    for x, y in floats:
        col = BUOY_RED if (x // 30 + y // 30) % 2 == 0 else (246, 246, 240)
        c.circle(x, y, 6.5, col, INK, 2)
        c.circle(x - 2, y - 2, 1.8, shade(col, 1.25) if col != BUOY_RED else (250, 140, 130))
    return hard_edged(c.reduced())


# ---------------------------------------------------------------- screens 2, 3


def palm(c, cx, cy, r, rng):
    fronds = 8
    phase = rng.uniform(0, math.tau)
    for i in range(fronds):
        a = phase + i * math.tau / fronds + rng.uniform(-0.15, 0.15)
        length = r * rng.uniform(0.85, 1.0)
        ca, sa = math.cos(a), math.sin(a)
        nx, ny = -sa, ca
        tip = (cx + ca * length, cy + sa * length)
        mid = (cx + ca * length * 0.5, cy + sa * length * 0.5)
        wmax = r * 0.28
        leaf = [
            (cx, cy),
            (mid[0] + nx * wmax, mid[1] + ny * wmax),
            tip,
            (mid[0] - nx * wmax, mid[1] - ny * wmax),
        ]
        leaf = smooth(leaf, 1)
        c.poly(leaf, LEAF, INK, 2)
        c.line([(cx, cy), tip], LEAF_DARK, 1.6)
    for dx, dy in ((-4, -3), (4, -2), (0, 4)):
        c.circle(cx + dx, cy + dy, 5, (120, 78, 40), INK, 1.5)


def umbrella(c, cx, cy, r):
    n = 8
    for i in range(n):
        a0, a1 = i * 360 / n, (i + 1) * 360 / n
        col = (232, 60, 56) if i % 2 == 0 else (250, 248, 240)
        c.d.pieslice(c.box((cx - r, cy - r, cx + r, cy + r)), a0, a1, fill=col)
    c.ellipse((cx - r, cy - r, cx + r, cy + r), None, INK, 2)
    c.circle(cx, cy, 3, (250, 248, 240), INK, 1.5)


def starfish(c, cx, cy, r, col):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    c.poly(pts, col, INK, 1.2)


def beach():
    """Screens 2 and 3: sand on the right beyond x 600, where the players are
    held. The tank patrols at x 670 to 731; its strip is plain sand with the
    marks of its tracks."""
    rng = random.Random(2)
    w, h = 800, 600

    def shore(y):
        return 616 + 4 * math.sin(y / 24) + 2.5 * math.sin(y / 9.3 + 1)

    ys = [y / 2 for y in range(0, 2 * h + 1)]
    land = Image.new("L", (w, h), 0)
    ImageDraw.Draw(land).polygon([(shore(y), y) for y in ys] + [(w, h), (w, 0)], fill=255)

    # the sand itself, with soft dunes and a few grains
    sand = Image.new("RGB", (w, h), SAND)
    dunes = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    dd = ImageDraw.Draw(dunes)
    for _ in range(16):
        cx, cy = rng.uniform(620, 800), rng.uniform(-20, 620)
        rx, ry = rng.uniform(30, 70), rng.uniform(40, 90)
        tone = (255, 236, 190, 90) if rng.random() < 0.5 else (206, 176, 116, 70)
        dd.ellipse([cx - rx, cy - ry, cx + rx, cy + ry], fill=tone)
    dunes = dunes.filter(ImageFilter.GaussianBlur(14))
    sand = Image.alpha_composite(sand.convert("RGBA"), dunes)
    sd = ImageDraw.Draw(sand)
    for _ in range(900):
        x, y = rng.randrange(600, w), rng.randrange(0, h)
        sd.point((x, y), fill=(212, 184, 126, 255) if rng.random() < 0.6 else (252, 240, 204, 255))

    # tank tracks: two bands of tread marks down the strip
    for left in (674, 714):
        sd.rectangle([left, 0, left + 15, h], fill=(226, 200, 146, 255))
        for y in range(0, h, 6):
            sd.rectangle([left + 1, y, left + 14, y + 2], fill=(204, 176, 120, 255))

    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    layer.paste(sand, (0, 0), land)
    c = Canvas(w, h, 2)
    c.paste(layer.resize((w * 2, h * 2), Image.NEAREST), (0, 0))

    # wet sand and the line of surf along the water's edge
    wet = [(shore(y) + 16 + 3 * math.sin(y / 31), y) for y in ys]
    c.poly([(shore(y), y) for y in ys] + wet[::-1], SAND_WET)
    surf = [(shore(y) - 5 - 2 * math.sin(y / 13), y) for y in ys]
    inner = [(shore(y) + 5 + 2 * math.sin(y / 17 + 2), y) for y in ys]
    c.poly(surf + inner[::-1], FOAM)
    c.line(surf, FOAM_EDGE, 1.2)

    # things left and right of the tank's strip
    umbrella(c, 640, 420, 22)
    c.rrect((618, 466, 660, 516), 3, (60, 120, 210), INK, 1.5)
    for y in range(472, 512, 10):
        c.d.rectangle(c.box((619.5, y, 658.5, y + 4)), fill=(250, 248, 240))
    starfish(c, 640, 130, 8, (236, 110, 50))
    starfish(c, 652, 290, 6, (230, 80, 90))
    c.ellipse((628, 206, 640, 214), (250, 236, 226), INK, 1)
    for cx, cy in ((772, 64), (782, 300), (768, 540)):
        palm(c, cx, cy, 34, rng)
    for cx, cy in ((750, 180), (790, 420), (752, 420)):
        for k in range(5):
            a = -math.pi / 2 + (k - 2) * 0.35
            c.line([(cx, cy), (cx + math.cos(a) * 9, cy + math.sin(a) * 9)], (96, 150, 60), 1.6)
    return hard_edged(c.reduced())


# ---------------------------------------------------------------- players


def hull_outline(x0, x1, hw, cy=65, corner=10):
    """A hull pointing right: square stern at x0, bow point at x1."""
    shoulder = x0 + (x1 - x0) * 0.6
    top = bezier((x0, cy - hw + corner), (x0, cy - hw), (x0 + corner, cy - hw), 4)
    top += bezier((shoulder, cy - hw), (x1 - (x1 - shoulder) * 0.2, cy - hw + 2), (x1, cy), 18)
    bottom = [(x, 2 * cy - y) for x, y in reversed(top)]
    return top + bottom[1:-1]


def boat(hull, hull_dark, s=4, wake=True):
    """A speedboat seen from above, pointing right, in a 354 x 130 frame."""
    c = Canvas(354, 130, s)
    cy = 65
    puffs = (
        (13, 30, 7),
        (13, -30, 7),
        (24, 22, 11),
        (24, -22, 11),
        (40, 12, 15),
        (40, -12, 15),
        (18, 0, 9),
        (52, 0, 20),
    )
    for x, dy, r in puffs if wake else ():
        c.circle(x, cy + dy, r + 1.5, FOAM_EDGE)
    for x, dy, r in puffs if wake else ():
        c.circle(x, cy + dy, r, FOAM)
    # outboard motor
    c.rrect((36, cy - 16, 66, cy + 16), 6, (66, 70, 82), INK, 3)
    c.rrect((42, cy - 10, 60, cy + 4), 3, (110, 116, 130))

    c.poly(hull_outline(60, 344, 50), hull_dark, INK, 6)
    c.poly(hull_outline(66, 334, 44, corner=8), hull)
    deck = hull_outline(76, 300, 33, corner=7)
    c.poly(deck, (244, 238, 222), (196, 186, 164), 2)
    # a stripe of the hull colour down the bow
    c.poly([(236, cy - 6), (300, cy - 3), (318, cy), (300, cy + 3), (236, cy + 6)], hull)
    # cockpit, windscreen and driver
    c.rrect((122, cy - 30, 210, cy + 30), 12, (64, 72, 90), INK, 3)
    screen = bezier((212, cy - 34), (238, cy), (212, cy + 34), 12)
    screen += bezier((224, cy + 30), (250, cy), (224, cy - 30), 12)
    c.poly(screen, (126, 196, 232), INK, 3)
    c.ellipse((140, cy - 24, 184, cy + 24), (40, 48, 66), INK, 2)
    c.line([(172, cy - 18), (202, cy - 8)], (40, 48, 66), 7)
    c.line([(172, cy + 18), (202, cy + 8)], (40, 48, 66), 7)
    c.circle(204, cy, 9, None, INK, 3)
    c.circle(160, cy, 17, hull, INK, 3)
    c.d.chord(c.box((146, cy - 14, 174, cy + 14)), -60, 60, fill=(36, 44, 64))
    c.circle(154, cy - 6, 4, shade(hull, 1.3))
    # seat bench at the stern
    c.rrect((84, cy - 26, 110, cy + 26), 6, hull, INK, 3)
    return c


def rotated(img, turn):
    return img if turn is None else img.transpose(turn)


def player_frame(art, frame, turn, badge_at, number, hull):
    left, top, w, h = frame
    c = Canvas(w, h, art.s)
    c.paste(rotated(art.img, turn), (0, 0))
    bx, by = badge_at
    c.circle(bx, by, 21, (250, 250, 246), INK, 4)
    c.circle(bx, by, 15, hull)
    c.text((bx, by + 1), number, FONT_BOLD, 26, (255, 255, 255), 2.5, INK)
    return c.reduced()


def player_sheet(hull, hull_dark, number):
    art = boat(hull, hull_dark)
    sheet = Image.new("RGBA", (703, 359), (0, 0, 0, 0))
    bx, by = 268, 65  # badge on the bow deck, in the right-pointing frame
    frames = (
        (FRAME_DOWN, Image.Transpose.ROTATE_270, (130 - by, bx)),
        (FRAME_UP, Image.Transpose.ROTATE_90, (by, 354 - bx)),
        (FRAME_RIGHT, None, (bx, by)),
        (FRAME_LEFT, Image.Transpose.ROTATE_180, (354 - bx, 130 - by)),
    )
    for frame, turn, badge in frames:
        sheet.alpha_composite(player_frame(art, frame, turn, badge, number, hull), frame[:2])
    return hard_edged(sheet)


def icons(outdir):
    """Desktop icons: player 1's boat, heading up and to the right."""
    art = boat(*P1_HULL, wake=False)
    tilted = art.img.rotate(45, resample=Image.BICUBIC, expand=True)
    tilted = tilted.crop(tilted.getbbox())
    for n in (48, 64, 128, 256):
        side = round(n * 0.96)
        k = side / max(tilted.size)
        small = shrink(
            tilted,
            (max(1, round(tilted.width * k)), max(1, round(tilted.height * k))),
            Image.LANCZOS,
        )
        icon = Image.new("RGBA", (n, n), (0, 0, 0, 0))
        icon.alpha_composite(small, ((n - small.width) // 2, (n - small.height) // 2))
        path = os.path.join(outdir, f"{n}x{n}", "apps")
        os.makedirs(path, exist_ok=True)
        icon.save(os.path.join(path, "rumo-a-praia.png"), "PNG", optimize=False)


# ---------------------------------------------------------------- enemies


def tank():
    """Two 31 x 31 frames: barrel up (moving up) and barrel down."""
    c = Canvas(31, 31, 8)
    olive, olive_dark = (150, 140, 78), (108, 100, 54)
    for x0 in (2, 22):
        c.rrect((x0, 2, x0 + 7, 28), 1.5, (64, 64, 68), INK, 1)
        for y in range(4, 27, 3):
            c.d.rectangle(c.box((x0 + 1, y, x0 + 6, y + 1)), fill=(112, 112, 116))
    c.rrect((7, 5, 24, 26), 2, olive, INK, 1)
    c.d.rectangle(c.box((9, 22, 22, 24)), fill=olive_dark)
    c.rrect((14, 1.2, 17, 12), 0.6, olive_dark, INK, 1)
    c.circle(15.5, 16, 6, olive_dark, INK, 1)
    c.circle(15.5, 16, 3.6, olive)
    c.circle(17, 18, 1.6, INK)
    up = hard_edged(c.reduced())
    sheet = Image.new("RGB", (62, 31), MAGENTA)
    sheet.paste(up, (0, 0))
    sheet.paste(up.transpose(Image.Transpose.FLIP_TOP_BOTTOM), (31, 0))
    return sheet


def fish_frame(swish):
    """A clownfish from above, head to the left; swish bends the tail."""
    c = Canvas(30, 30, 8)
    orange, white = (248, 128, 30), (252, 250, 244)
    cy = 15
    bend = swish * 0.5

    def spine(t):  # 0 at the snout, 1 at the tail root
        return 5 + 16 * t, cy + bend * 5 * t * t

    # side fins
    for side in (-1, 1):
        x, y = spine(0.35)
        c.poly(
            [(x - 1, y + side * 3), (x + 5, y + side * 9 + bend), (x + 6, y + side * 4)],
            orange,
            INK,
            1,
        )
    # tail fan
    tx, ty = spine(1.0)
    a = bend * 0.6
    tip = lambda r, off: (tx + math.cos(a + off) * r, ty + math.sin(a + off) * r)
    c.poly([(tx - 1, ty), tip(6.5, -0.7), tip(4.8, 0), tip(6.5, 0.7)], orange, INK, 1)
    # body: a row of circles along the bent spine
    body = []
    for i in range(13):
        t = i / 12
        x, y = spine(t)
        r = 5.2 * math.sin(math.pi * (0.12 + 0.8 * t)) + 0.6
        body.append((x, y, r))
    for x, y, r in body:
        c.circle(x, y, r + 1, INK)
    for x, y, r in body:
        c.circle(x, y, r, orange)
    for t in (0.3, 0.68):
        x, y = spine(t)
        c.line([(x - 0.3, y - 5.2), (x + 0.3, y + 5.2)], INK, 3.2)
        c.line([(x - 0.3, y - 4.6), (x + 0.3, y + 4.6)], white, 1.8)
    for side in (-1, 1):
        c.circle(7, cy + side * 2.2, 1.2, INK)
    return hard_edged(c.reduced())


def fish():
    sheet = Image.new("RGB", (96, 30), MAGENTA)
    for x, swish in ((3, 0), (35, 1.5), (66, -1.5)):
        sheet.paste(fish_frame(swish), (x, 0))
    return sheet


# ---------------------------------------------------------------- menus


def menu_backdrop(tile, dim=0):
    c = Canvas(800, 600, 2)
    c.paste(
        sea(tile).crop((0, 0, 800, 600)).resize((1600, 1200), Image.NEAREST).convert("RGBA"), (0, 0)
    )
    if dim:
        shade_layer = Image.new("RGBA", c.img.size, (6, 20, 44, dim))
        c.img.alpha_composite(shade_layer)
    return c


def panel(c, b):
    """The calm, dark glass panel that holds a menu's words and buttons."""
    layer = Canvas(c.w, c.h, c.s)
    layer.rrect(b, 22, (8, 26, 56, 170), (226, 244, 250, 210), 3)
    c.img.alpha_composite(layer.img)


def button(c, zone, label, size=34, inset=(4, 2, 2, 2)):
    """A sand-coloured plank that fills a mouse zone given as inclusive
    pixel ranges (x0, y0, x1, y1); inset keeps clear of the cursor."""
    x0, y0, x1, y1 = zone
    l, t, r, b = inset
    box = (x0 + l, y0 + t, x1 + 1 - r, y1 + 1 - b)
    c.rrect((box[0] + 2, box[1] + 4, box[2] + 2, box[3] + 4), 12, (4, 14, 30, 150))
    c.rrect(box, 12, PLANK, INK, 3)
    c.rrect((box[0] + 6, box[1] + 5, box[2] - 6, box[1] + 10), 3, (252, 228, 170))
    c.line([(box[0] + 10, box[3] - 7), (box[2] - 10, box[3] - 7)], PLANK_DARK, 2)
    c.text(((box[0] + box[2]) / 2, (box[1] + box[3]) / 2 + 1), label, FONT_BOLD, size, BROWN_TEXT)


def title(c, xy, text, size, stroke=6):
    c.text((xy[0] + 3, xy[1] + 6), text, FONT_BOLD, size, (4, 20, 48), stroke, (4, 20, 48))
    c.text(xy, text, FONT_BOLD, size, TITLE, stroke, INK)


def sprite_on(c, sheet, frame, xy, size):
    """Lays a frame of a player sheet over a menu, magenta left out."""
    left, top, w, h = frame
    part = sheet.crop((left, top, left + w, top + h))
    rgba = part.convert("RGBA")
    rgba.putalpha(Image.eval(magenta_mask(part), lambda v: 255 - v))
    c.paste(shrink(rgba, (size[0] * c.s, size[1] * c.s), Image.LANCZOS), xy)


def island(c, cx, cy, r, rng):
    pts = blob(cx, cy, r, rng, 12, 0.12)
    c.poly([(cx + (x - cx) * 1.12, cy + (y - cy) * 1.12) for x, y in pts], FOAM)
    c.poly(pts, SAND, INK, 3)
    c.poly([(cx + (x - cx) * 0.8 - 4, cy + (y - cy) * 0.8 - 4) for x, y in pts], (250, 232, 184))


def menu_root(tile, p2, words):
    rng = random.Random(10)
    c = menu_backdrop(tile)
    island(c, 760, 560, 120, rng)
    palm(c, 728, 520, 46, rng)
    palm(c, 790, 470, 38, rng)
    island(c, 40, 40, 70, rng)
    palm(c, 30, 34, 40, rng)
    sprite_on(c, p2, FRAME_LEFT, (300, 486), (177, 65))
    title(c, (400, 118), "Rumo à Praia", 84)
    c.text((400, 196), words["tagline"], FONT_BOLD, 22, (236, 248, 252), 3, INK)
    panel(c, (70, 246, 730, 470))
    button(c, (260, 266, 534, 320), words["play"], 36)
    button(c, (200, 335, 603, 384), words["credits"], 34)
    button(c, (290, 402, 481, 448), words["quit"], 32)
    c.text((400, 578), words["footer"], FONT_BOLD, 17, (236, 248, 252), 2.5, INK)
    return no_stray_magenta(c.reduced().convert("RGB"))


def menu_credits(tile, p1, p2, words):
    c = menu_backdrop(tile, 70)
    panel(c, (60, 24, 740, 520))
    title(c, (400, 82), words["credits"], 56, 5)
    lines = [
        (words["team"], 26, TITLE),
        ("Rumo à Praia maintainers", 30, (255, 255, 255)),
        (None, 14, None),
        (words["made_with"], 22, (226, 240, 248)),
        (words["drawn_with"], 22, (226, 240, 248)),
        (words["lettering"], 22, (226, 240, 248)),
        (None, 14, None),
        (words["controls"], 26, TITLE),
        (words["players"], 22, (226, 240, 248)),
        (words["escape"], 22, (226, 240, 248)),
    ]
    y = 146
    for text, size, colour in lines:
        if text:
            c.text((400, y + size / 2), text, FONT_BOLD, size, colour, 3, INK)
        y += size + 12
    sprite_on(c, p1, FRAME_RIGHT, (96, 64), (118, 43))
    sprite_on(c, p2, FRAME_LEFT, (586, 64), (118, 43))
    button(c, (260, 533, 524, 575), words["back"], 30, (2, 2, 2, 2))
    return no_stray_magenta(c.reduced().convert("RGB"))


def menu_exit(tile, p1, p2, words):
    rng = random.Random(30)
    c = menu_backdrop(tile, 60)

    # the beach the players were heading for, along the top
    def coast(x):
        return 96 + 10 * math.sin(x / 53) + 5 * math.sin(x / 17 + 1)

    xs = [x / 2 for x in range(0, 1601)]
    c.poly([(x, coast(x) + 8) for x in xs] + [(800, -10), (0, -10)], FOAM)
    c.poly([(x, coast(x)) for x in xs] + [(800, -10), (0, -10)], SAND)
    c.line([(x, coast(x)) for x in xs], INK, 2.5)
    c.poly(
        [(x, coast(x) - 2) for x in xs]
        + [(x, coast(x) - 14 - 3 * math.sin(x / 23)) for x in xs[::-1]],
        SAND_WET,
    )
    for cx, cy in ((70, 34), (250, 20), (560, 30), (740, 26)):
        palm(c, cx, cy, 36, rng)
    umbrella(c, 400, 44, 22)
    umbrella(c, 660, 70, 18)
    starfish(c, 150, 66, 8, (236, 110, 50))
    sprite_on(c, p1, FRAME_RIGHT, (150, 134), (111, 40))
    sprite_on(c, p2, FRAME_LEFT, (540, 140), (111, 40))
    panel(c, (40, 190, 760, 590))
    title(c, (400, 280), words["leave"], 58, 5)
    c.text((400, 356), words["leave_means"], FONT_BOLD, 22, (226, 240, 248), 3, INK)
    # the cursor stands just under each answer, so keep their bottoms clear
    button(c, (91, 454, 249, 509), words["yes"], 34, (2, 2, 2, 4))
    button(c, (510, 442, 688, 514), words["no"], 38, (2, 2, 2, 8))
    return no_stray_magenta(c.reduced().convert("RGB"))


# ---------------------------------------------------------------- main


def menus(tile, p1, p2, language):
    words = WORDS[language]
    return {
        "Menuraiz.bmp": menu_root(tile, p2, words),
        "Menucreditos.bmp": menu_credits(tile, p1, p2, words),
        "Menusair.bmp": menu_exit(tile, p1, p2, words),
    }


def save(pictures, outdir):
    os.makedirs(outdir, exist_ok=True)
    for name, img in pictures.items():
        # Pillow writes RGB as 24-bit BI_RGB, bottom-up, no compression
        img.convert("RGB").save(os.path.join(outdir, name), "BMP")


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Draw the game's pictures.")
    ap.add_argument("outdir", nargs="?", default=os.path.join(here, "..", "Arquivos", "Imagens"))
    ap.add_argument("--english", metavar="DIR", help="also write the English menu pictures to DIR")
    ap.add_argument("--icons", metavar="DIR", help="also write the desktop icons under DIR")
    args = ap.parse_args(argv)

    tile = sea_tile()
    p1 = player_sheet(*P1_HULL, "1")
    p2 = player_sheet(*P2_HULL, "2")
    pictures = {
        "mar.bmp": sea(tile),
        "Barreira1.bmp": barrier(),
        "Praia1.bmp": beach(),
        "Tanque1.bmp": tank(),
        "Aquatico1.bmp": fish(),
        "Objeto1b.bmp": p1,
        "Objeto2b.bmp": p2,
    }
    pictures.update(menus(tile, p1, p2, "pt"))
    save(pictures, args.outdir)
    if args.english:
        save(menus(tile, p1, p2, "en"), args.english)
    if args.icons:
        icons(args.icons)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
