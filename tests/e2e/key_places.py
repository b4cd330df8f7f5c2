"""Player 2 steers with the keys at the W, A, S and D places of a US
keyboard under every layout: started under a layout, and after a change of
layout while the game runs.  The keys elsewhere that a layout labels W, A, S
or D move nothing of player 2, and a key that the player's own allegro.cfg
gives to KEY_W still does.

Keys are pressed by keycode: a key's name would follow the layout to
another place.  Each run starts its game on screen 1, where player 2 goes
up to the top bound (W place), right (D place); then, once the layout has
changed, down to the bottom bound (S place) and left (A place).  A key that
must move nothing is held with one of player 1's arrows until player 1 has
reached a bound, so the game has seen it for many frames.
"""

import contextlib
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import driver as d  # noqa: E402

SETXKBMAP = "/usr/bin/setxkbmap"
XKBCOMP = "/usr/bin/xkbcomp"

# The keycodes of the keys by XKB name, in the two keycode sets tried.
KEYCODES = {
    "evdev": {
        "AD01": 24,
        "AD02": 25,
        "AC01": 38,
        "AC02": 39,
        "AC03": 40,
        "AC06": 43,
        "AC10": 47,
        "AC11": 48,
        "AB01": 52,
        "AB08": 59,
        "SPCE": 65,
    },
    "sun(type6)": {
        "AD01": 61,
        "AD02": 62,
        "AC01": 84,
        "AC02": 85,
        "AC03": 86,
        "AC06": 89,
        "AC10": 93,
        "AC11": 94,
        "AB01": 107,
        "AB08": 114,
        "SPCE": 128,
    },
}

# Keys that must move nothing of player 2 under each layout: where it
# labels W, A, S or D away from their places, and under ru the key that a
# pin of the 26 letters alone leaves reporting W.
ELSEWHERE = {
    "us": [],
    "fr": ["AB01", "AD01"],
    "de": [],
    "ru": ["AC11"],
    "us(dvorak)": ["AB08", "AC10", "AC06"],
}

# Each run: its keycode set, the layout the game starts with, and the one
# it changes to while it runs.
RUNS = [
    ("evdev", "us", "fr"),
    ("evdev", "fr", "ru"),
    ("evdev", "de", "us(dvorak)"),
    ("evdev", "ru", "us"),
    ("evdev", "us(dvorak)", "de"),
    ("sun(type6)", "fr", "us(dvorak)"),
]

TOP, BOTTOM = 91, 326  # where an upright boat stops on screen 1
TURN = 56  # how far a boat's corner moves as it turns


def main():
    args = d.arguments(__doc__)
    pics = d.load_pictures(args.pictures)
    menus = d.Menus(pics)
    ov = d.Overlays(pics)
    p1, p2 = d.player_frames(pics["Objeto1b"]), d.player_frames(pics["Objeto2b"])

    def set_layout(s, keycodes, layout):
        """Loads the keymap setxkbmap makes of a keycode set and a layout.
        Xvfb keeps telling new clients that keycodes go up to 255, and Xlib
        fails on a keymap that ends sooner (Sun's at 132): it is widened."""
        keymap = subprocess.run(
            [SETXKBMAP, "-keycodes", keycodes, "-layout", layout, "-print"],
            env=s.env(),
            capture_output=True,
            text=True,
            check=True,
            timeout=60,
        ).stdout
        include = f'include "{keycodes}"'
        d.check(include in keymap, f"setxkbmap -print gave no keycodes {keycodes}: {keymap}")
        keymap = keymap.replace(include, include + " minimum = 8; maximum = 255;")
        subprocess.run(
            [XKBCOMP, "-w0", "-", s.display],
            input=keymap,
            env=s.env(),
            text=True,
            check=True,
            timeout=60,
        )
        s.input.sync()

    @contextlib.contextmanager
    def keyboard(s, keycodes, layout):
        """The server's keyboard for a run; afterwards the US one on evdev,
        which the driver's named keys are released on."""
        set_layout(s, keycodes, layout)
        try:
            yield
        finally:
            set_layout(s, "evdev", "us")

    def y_of(frames, frame, x, ys):
        return lambda sh: (d.locate(sh, frames[frame], [x], ys) or (None, None))[1]

    def x_of(frames, frame, xs, y):
        return lambda sh: (d.locate(sh, frames[frame], xs, [y]) or (None, None))[0]

    def moves_nothing(s, codes, layout, arrow, p1_goal, p2_at, what):
        """Holds the keys that must move nothing of player 2 with player 1's
        arrow, until player 1 stands at its bound; player 2 stays put."""
        keys = [codes[name] for name in ELSEWHERE[layout]]
        if not keys:
            return
        frame = arrow.lower()
        shot, _ = s.hold_until(
            f"player 1 at the {arrow} bound under {layout}, keycodes {keys} held",
            [arrow, *keys],
            lambda sh: d.match(sh, p1[frame], 250, p1_goal) >= 0.98,
            y_of(p1, frame, 250, range(TOP, BOTTOM + 1)),
        )
        p2_frame, x, y = p2_at
        if d.match(shot, p2[p2_frame], x, y) < 0.98:
            s.keep(shot, f"failed-{what}")
            raise d.Failure(f"{what}: keycodes {keys} under {layout} moved player 2")
        s.keep(shot, what)

    def run(keycodes, first, then):
        codes = KEYCODES[keycodes]
        name = f"{first}-then-{then}-on-{keycodes}".replace("(", "-").replace(")", "")
        with d.Session(args.game, args.pictures, os.path.join(args.shots, name)) as s:
            # The player's own file: its other settings stay, here a key of
            # its own for KEY_W (23).
            with open(os.path.join(s.home, "allegro.cfg"), "w") as f:
                f.write(f"[xkeymap]\nkeycode{codes['SPCE']} = 23\n")
            with keyboard(s, keycodes, first):
                s.start_game()
                s.wait_window()
                # A game started after another may take the pointer for being
                # over option 2 until it has seen it move.
                s.pointer_seen(
                    "option 2 under the pointer", 400, 360, lambda sh: menus.root(sh) == 2
                )
                s.move(*d.NEUTRAL)
                s.step("Up")
                s.wait_for("the root menu on option 1", lambda sh: menus.root(sh) == 1)
                s.press_until(
                    "screen 1 with both players at their start",
                    ("Return",),
                    lambda sh: ov.screen_overlay(sh) == "barrier"
                    and d.match(sh, p1["down"], 250, 250) >= 0.98
                    and d.match(sh, p2["down"], 450, 250) >= 0.98,
                )
                s.walk_to(
                    f"player 2 up by the player's own key under {first}",
                    [codes["SPCE"]],
                    y_of(p2, "up", 450, range(TOP, 251)),
                    lambda y: y <= 240,
                )
                s.hold_until(
                    f"player 2 at the top bound by the W place under {first}",
                    [codes["AD02"]],
                    lambda sh: d.match(sh, p2["up"], 450, TOP) >= 0.98,
                    y_of(p2, "up", 450, range(TOP, 251)),
                )
                row = TOP + TURN
                s.walk_to(
                    f"player 2 right by the D place under {first}",
                    [codes["AC03"]],
                    x_of(p2, "right", range(450, 624), row),
                    lambda x: x >= 460,
                )
                _, x = s.wait_still("player 2 standing", x_of(p2, "right", range(450, 624), row))
                moves_nothing(s, codes, first, "Up", TOP, ("right", x, row), f"{first}-others-held")

                set_layout(s, keycodes, then)
                x += TURN
                s.hold_until(
                    f"player 2 at the bottom bound by the S place after {first} became {then}",
                    [codes["AC02"]],
                    lambda sh: d.match(sh, p2["down"], x, BOTTOM) >= 0.98,
                    y_of(p2, "down", x, range(row, BOTTOM + 1)),
                )
                row = BOTTOM + TURN
                s.walk_to(
                    f"player 2 left by the A place under {then}",
                    [codes["AC01"]],
                    x_of(p2, "left", range(330, x + 1), row),
                    lambda at: at <= x - 10,
                )
                shot, x = s.wait_still(
                    "player 2 standing", x_of(p2, "left", range(330, x + 1), row)
                )
                s.keep(shot, f"{first}-changed-to-{then}")
                moves_nothing(
                    s, codes, then, "Down", BOTTOM, ("left", x, row), f"{then}-others-held"
                )

    for keycodes, first, then in RUNS:
        d.log("run:", keycodes, first, "then", then)
        run(keycodes, first, then)


d.run(main)
