"""The built game opens its window, answers Escape in the root menu and
ends with status 0."""

import driver as d


def main():
    args = d.arguments(__doc__)
    d.load_pictures(args.pictures)
    with d.Session(args.game, args.pictures, args.shots) as s:
        s.start_game()
        window = s.wait_window()
        d.log("window", window)
        d.check((window["X"], window["Y"]) == ("0", "0"), f"window not at (0, 0): {window}")
        shot = s.shot()
        s.keep(shot, "window")
        d.check(not shot.black(), "the window shows nothing")
        s.tap("Escape")
        rc = s.wait_exit()
        d.check(rc == 0, f"exit status {rc}")


d.run(main)
