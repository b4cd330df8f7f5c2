"""--scale 2 on a screen that holds it: a 1600 x 1200 window in which every
pixel of the game is an exact 2 x 2 block, and a pointer that answers where
the buttons are drawn.  Needs a screen of at least 1600 x 1200
(RUMO_XVFB_SCREEN)."""

import driver as d

SCALE = 2


class ScaledSession(d.Session):
    """Screenshots of the scaled window, brought back to the game's 800 x 600;
    each says how many of its row pairs are not whole 2 x 2 blocks."""

    def shot(self):
        w, h = d.W * SCALE, d.H * SCALE
        raw = self.grab(w, h)
        d.check(len(raw) == w * h * 3, f"screenshot has {len(raw)} bytes")
        stride = w * 3
        out = bytearray(d.W * d.H * 3)
        broken = 0
        for y in range(d.H):
            top = raw[2 * y * stride : (2 * y + 1) * stride]
            if raw[(2 * y + 1) * stride : (2 * y + 2) * stride] != top:
                broken += 1
            # Pixel 2x and 2x + 1 of the row, byte by byte.
            left = [top[i::6] for i in range(3)]
            if left != [top[i::6] for i in range(3, 6)]:
                broken += 1
            row = bytearray(d.W * 3)
            for i in range(3):
                row[i::3] = left[i]
            out[y * d.W * 3 : (y + 1) * d.W * 3] = row
        shot = d.Shot(bytes(out))
        shot.broken = broken
        return shot

    def move(self, x, y):
        """The pointer over game pixel (x, y): the middle of its block."""
        super().move(SCALE * x + SCALE // 2, SCALE * y + SCALE // 2)


def whole(test):
    """A screen test that also wants every block whole. The library draws
    its own pointer into the window once as it starts, at the window's
    centre and unscaled; the game's first frame covers it."""
    return lambda sh: sh.broken == 0 and test(sh)


def main():
    args = d.arguments(__doc__)
    pics = d.load_pictures(args.pictures)
    menus = d.Menus(pics)
    with ScaledSession(args.game, args.pictures, args.shots) as s:
        s.start_game("--scale", str(SCALE))
        window = s.wait_window(size=(d.W * SCALE, d.H * SCALE))
        d.log("window", window)
        shot, _ = s.wait_for(
            "the root menu on option 1 in whole 2 x 2 blocks", whole(lambda sh: menus.root(sh) == 1)
        )
        s.keep(shot, "root-menu")
        # The highlight follows the pointer over each option's button, and a
        # click on "Créditos" opens the credits.
        for option, (x, y) in ((2, (400, 360)), (3, (400, 420)), (1, (400, 300))):
            s.pointer_seen(
                f"option {option} under the pointer",
                x,
                y,
                whole(lambda sh, o=option: menus.root(sh) == o),
            )
        s.pointer_seen(
            "option 2 under the pointer", 400, 360, whole(lambda sh: menus.root(sh) == 2)
        )
        shot, _ = s.click_until("the credits in whole 2 x 2 blocks", whole(menus.credits))
        s.keep(shot, "credits")
        # Back, at the foot of the credits.
        s.move(390, 555)
        s.click_until("the root menu after Back", whole(lambda sh: menus.root(sh) == 2))
        s.move(*d.NEUTRAL)
        rc = s.press_until_exit("Escape")
        d.check(rc == 0, f"exit status {rc}")


d.run(main)
