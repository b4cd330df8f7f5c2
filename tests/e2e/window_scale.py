"""--scale N on a screen that holds it: a window N times 800 x 600 in which
every pixel of the game is an exact N x N block, and a pointer that answers
where the buttons are drawn; on a screen that does not, the largest scale
that fits, said in a line on stderr.  The scales come from --scales, the screen from
RUMO_XVFB_SCREEN."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import driver as d  # noqa: E402


class ScaledSession(d.Session):
    """Screenshots of the scaled window, brought back to the game's 800 x 600;
    each says how many rows and columns of its blocks are not whole."""

    scale = 1

    def shot(self):
        n = self.scale
        w, h = d.W * n, d.H * n
        raw = self.grab(w, h)
        d.check(len(raw) == w * h * 3, f"screenshot has {len(raw)} bytes")
        stride = w * 3
        out = bytearray(d.W * d.H * 3)
        broken = 0
        for y in range(d.H):
            top = raw[n * y * stride : (n * y + 1) * stride]
            for k in range(1, n):
                if raw[(n * y + k) * stride : (n * y + k + 1) * stride] != top:
                    broken += 1
            # The first pixel of each block, byte by byte, and each of the others.
            first = [top[i :: 3 * n] for i in range(3)]
            for k in range(1, n):
                if first != [top[3 * k + i :: 3 * n] for i in range(3)]:
                    broken += 1
            row = bytearray(d.W * 3)
            for i in range(3):
                row[i::3] = first[i]
            out[y * d.W * 3 : (y + 1) * d.W * 3] = row
        shot = d.Shot(bytes(out))
        shot.broken = broken
        return shot

    def move(self, x, y):
        """The pointer over game pixel (x, y): the middle of its block."""
        super().move(self.scale * x + self.scale // 2, self.scale * y + self.scale // 2)


def whole(test):
    """A screen test that also wants every block whole. The library draws
    its own pointer into the window once as it starts, at the window's
    centre and unscaled; the game's first frame covers it."""
    return lambda sh: sh.broken == 0 and test(sh)


def screen_size(s):
    width, height = s.xdo("getdisplaygeometry").split()
    return int(width), int(height)


def drawn(s, menus, scale):
    n = f"{scale} x {scale}"
    s.scale = scale
    s.start_game("--scale", str(scale))
    window = s.wait_window(size=(d.W * scale, d.H * scale))
    d.log("window", window)
    shot, _ = s.wait_for(
        f"the root menu on option 1 in whole {n} blocks", whole(lambda sh: menus.root(sh) == 1)
    )
    s.keep(shot, f"root-menu-x{scale}")
    # The highlight follows the pointer over each option's button, and a
    # click on "Créditos" opens the credits.
    for option, (x, y) in ((2, (400, 360)), (3, (400, 420)), (1, (400, 300))):
        s.pointer_seen(
            f"option {option} under the pointer",
            x,
            y,
            whole(lambda sh, o=option: menus.root(sh) == o),
        )
    s.pointer_seen("option 2 under the pointer", 400, 360, whole(lambda sh: menus.root(sh) == 2))
    shot, _ = s.click_until(f"the credits in whole {n} blocks", whole(menus.credits))
    s.keep(shot, f"credits-x{scale}")
    # Back, at the foot of the credits.
    s.move(390, 555)
    s.click_until("the root menu after Back", whole(lambda sh: menus.root(sh) == 2))
    s.move(*d.NEUTRAL)
    rc = s.press_until_exit("Escape")
    d.check(rc == 0, f"exit status {rc} at --scale {scale}")


def fallen_back(s, menus, scale, screen):
    """A scale the screen cannot hold: a line on the game's output, and the
    window at the largest scale that fits, in whole blocks."""
    largest = max(k for k in range(1, 5) if d.W * k <= screen[0] and d.H * k <= screen[1])
    want = (
        f"rumo-a-praia: a window of {d.W * scale} x {d.H * scale} (--scale {scale}) does not "
        f"fit the desktop of {screen[0]} x {screen[1]}; the game opens with --scale {largest}, "
        "the largest that fits (--fullscreen fills the screen)"
    )
    mark = len(s.game_output())
    s.scale = largest
    s.start_game("--scale", str(scale))
    s.wait_window(size=(d.W * largest, d.H * largest))
    s.wait_for(
        f"the root menu at --scale {largest} for --scale {scale}",
        whole(lambda sh: menus.root(sh) == 1),
    )
    said = s.game_output()[mark:]
    d.check(want in said.splitlines(), f"--scale {scale}: not {want!r}: {said!r}")
    rc = s.press_until_exit("Escape")
    d.check(rc == 0, f"exit status {rc} after --scale {scale} fell back to {largest}")


def main():
    ap = d.argument_parser(__doc__)
    ap.add_argument("--scales", type=int, nargs="+", required=True, help="the scales to try")
    args = ap.parse_args()
    pics = d.load_pictures(args.pictures)
    menus = d.Menus(pics)
    with ScaledSession(args.game, args.pictures, args.shots) as s:
        screen = screen_size(s)
        d.log("screen", screen, "RUMO_XVFB_SCREEN", os.environ.get("RUMO_XVFB_SCREEN"))
        for scale in args.scales:
            if d.W * scale <= screen[0] and d.H * scale <= screen[1]:
                drawn(s, menus, scale)
            else:
                fallen_back(s, menus, scale, screen)


d.run(main)
