"""The built game opens its window, shows the root menu, answers Escape
there and ends with status 0."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import driver as d  # noqa: E402


def main():
    args = d.arguments(__doc__)
    menus = d.Menus(d.load_pictures(args.pictures))
    with d.Session(args.game, args.pictures, args.shots) as s:
        s.start_game()
        window = s.wait_window()
        d.log("window", window)
        d.check((window["X"], window["Y"]) == ("0", "0"), f"window not at (0, 0): {window}")
        # The menu is drawn only once its pause at the start is over, so
        # Escape cannot fall into that pause.
        shot, _ = s.wait_for("the root menu on option 1", lambda sh: menus.root(sh) == 1)
        s.keep(shot, "root-menu")
        rc = s.press_until_exit("Escape")
        d.check(rc == 0, f"exit status {rc}")


d.run(main)
