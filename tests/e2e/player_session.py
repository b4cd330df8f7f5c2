"""One player's session: the root menu by keys and by mouse, the credits,
a walk through the three screens and back, the exit dialog answered no and
then yes, and the end of the run from the root menu it leads to.

Players move one pixel per frame and frames are unpaced, so a walk holds
its keys until a screenshot shows the goal reached: walks that end on a
bound end at a known place; walks that end on a passage do not, and the
players are found again on the screenshot that follows.  A walk that must
stop inside a range moves in short holds instead.  Every key waits for the
screen that it is meant for, and is let go once the game has seen it.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import driver as d  # noqa: E402

UPRIGHT, LYING = (65, 177), (177, 65)


def rect(at, size):
    return (at[0], at[1], size[0], size[1])


def main():
    args = d.arguments(__doc__)
    pics = d.load_pictures(args.pictures)
    menus = d.Menus(pics)
    ov = d.Overlays(pics)
    p1, p2 = d.player_frames(pics["Objeto1b"]), d.player_frames(pics["Objeto2b"])

    def both(sh, frame, xs1, ys1, xs2, ys2):
        f1 = d.locate(sh, p1[frame], xs1, ys1)
        f2 = d.locate(sh, p2[frame], xs2, ys2)
        return f1 and f2 and (f1, f2)

    def places(frame, xs1, ys1, xs2, ys2):
        """Where each player shows, or None: a walk's progress."""
        return lambda sh: (d.locate(sh, p1[frame], xs1, ys1), d.locate(sh, p2[frame], xs2, ys2))

    def first(sh, frames, frame_names, xs, ys):
        for name in frame_names:
            where = d.locate(sh, frames[name], xs, ys)
            if where:
                return where
        return None

    def overlay_shown(shot, name, skip, where):
        wrong = ov.missing(shot, name, skip)
        d.check(wrong == 0, f"{where}: {wrong} opaque pixels of {name}.bmp not shown")

    with d.Session(args.game, args.pictures, args.shots) as s:
        s.start_game()
        s.wait_window()

        # Root menu by keys: the cursor steps and wraps both ways.
        shot, _ = s.wait_for("root menu, option 1", lambda sh: menus.root(sh) == 1)
        s.keep(shot, "root-menu-1")
        # The game must have seen the pointer: over option 2, then away, and
        # back to option 1 by key.
        s.pointer_seen("option 2 under the pointer", 400, 360, lambda sh: menus.root(sh) == 2)
        s.move(*d.NEUTRAL)
        s.step("Up")
        s.wait_for("option 1 after Up", lambda sh: menus.root(sh) == 1)
        for key, option in (("Down", 2), ("Down", 3), ("Down", 1), ("Up", 3), ("Up", 2), ("Up", 1)):
            s.step(key)
            shot, _ = s.wait_for(
                f"option {option} after {key}", lambda sh, o=option: menus.root(sh) == o
            )
            if option == 3:
                s.keep(shot, f"root-menu-3-after-{key}")

        # By mouse: hovering highlights, a click opens the credits, Back leaves them.
        s.move(400, 360)
        shot, _ = s.wait_for("option 2 under the pointer", lambda sh: menus.root(sh) == 2)
        s.keep(shot, "root-menu-hover-2")
        shot, _ = s.click_until("the credits", menus.credits)
        s.keep(shot, "credits")
        s.move(390, 555)
        shot, _ = s.click_until("root menu after Back", lambda sh: menus.root(sh) == 2)
        s.keep(shot, "root-menu-after-credits")
        s.move(*d.NEUTRAL)

        # Play.
        s.wait_for("option 2 with the pointer away", lambda sh: menus.root(sh) == 2)
        s.step("Up")
        s.wait_for("option 1 again", lambda sh: menus.root(sh) == 1)
        a1, a2 = (250, 250), (450, 250)
        shot, _ = s.press_until(
            "screen 1 with both players at their start",
            ("Return",),
            lambda sh: ov.screen_overlay(sh) == "barrier"
            and d.match(sh, p1["down"], *a1) >= 0.98
            and d.match(sh, p2["down"], *a2) >= 0.98,
        )
        s.keep(shot, "screen1-start")
        overlay_shown(shot, "Barreira1", [rect(a1, UPRIGHT), rect(a2, UPRIGHT)], "screen 1")

        # Apart vertically first, or walking right they block each other.
        a1, a2 = (250, 91), (450, 326)
        shot, _ = s.hold_until(
            "players held at the top and bottom bounds",
            ("Up", "s"),
            lambda sh: d.match(sh, p1["up"], *a1) >= 0.98 and d.match(sh, p2["down"], *a2) >= 0.98,
            lambda sh: (
                d.locate(sh, p1["up"], [250], range(91, 251)),
                d.locate(sh, p2["down"], [450], range(250, 327)),
            ),
        )
        s.keep(shot, "screen1-apart")
        overlay_shown(shot, "Barreira1", [rect(a1, UPRIGHT), rect(a2, UPRIGHT)], "screen 1")

        # Right to screen 2; lying down moves each 56 rows down.
        row1, row2 = a1[1] + 56, a2[1] + 56
        s.hold_until(
            "screen 2",
            ("Right", "d"),
            lambda sh: ov.screen_overlay(sh) == "beach",
            places("right", range(0, 624), [row1], range(0, 624), [row2]),
        )
        shot, (b1, b2) = s.wait_still(
            "both players lying on screen 2",
            lambda sh: both(sh, "right", range(0, 425), [row1], range(0, 425), [row2]),
        )
        d.log("screen 2 arrival", b1, b2)
        d.check(
            abs(b1[0] - b2[0]) <= 20,
            f"both players arrive at x 0 and walk alike, yet stand at {b1} and {b2}",
        )
        # A shot may catch a moving or animated sprite half redrawn, so the
        # tank and the fish are waited for.
        _, tank = s.wait_for("the tank on screen 2", ov.tank_y)
        s.keep(shot, "screen2")
        overlay_shown(
            shot, "Praia1", [rect(b1, LYING), rect(b2, LYING), (ov.TANK_X, 0, 62, d.H)], "screen 2"
        )
        _, moved = s.wait_for(
            "the tank on patrol", lambda sh: ov.tank_y(sh) not in (None, tank) and ov.tank_y(sh)
        )
        d.log("tank from", tank, "to", moved)

        # Apart horizontally, or walking up they block each other: player 1
        # right to its bound, player 2 left of x 300, well apart once upright.
        c1, c2 = (424, row1), b2
        s.hold_until(
            "player 1 at the right bound",
            ("Right",),
            lambda sh: d.match(sh, p1["right"], *c1) >= 0.98,
            lambda sh: d.locate(sh, p1["right"], range(0, 425), [row1]),
        )
        if b2[0] > 300:
            s.walk_to(
                "player 2 left of x 300",
                ("a",),
                lambda sh: (first(sh, p2, ("left", "right"), range(0, 425), [row2]) or (None,))[0],
                lambda x: x <= 300,
            )
            _, c2 = s.wait_still(
                "player 2 standing", lambda sh: d.locate(sh, p2["left"], range(0, 358), [row2])
            )
        d.log("screen 2 apart", c1, c2)

        # Up to screen 3; standing up moves each 56 columns right.  They
        # arrive below the bottom edge: walk on until both are in sight.
        x1, x2 = c1[0] + 56, c2[0] + 56
        s.hold_until(
            "both players on screen 3",
            ("Up", "w"),
            lambda sh: ov.screen_overlay(sh) == "beach"
            and ov.fish_seen(sh) >= 2
            and both(sh, "up", [x1], range(-1, 424), [x2], range(-1, 424)),
            places("up", [x1], range(-1, 424), [x2], range(-1, 424)),
        )
        shot, (e1, e2) = s.wait_still(
            "players standing on screen 3",
            lambda sh: both(sh, "up", [x1], range(-1, 424), [x2], range(-1, 424)),
        )
        d.log("screen 3", e1, e2)
        s.keep(shot, "screen3")
        skip = [rect(e1, UPRIGHT), rect(e2, UPRIGHT)]
        s.wait_for("the three fish on screen 3", lambda sh: ov.fish_seen(sh, skip) == 3)
        overlay_shown(shot, "Praia1", skip + [(x, y, 60, 60) for x, y in ov.FISH_AT], "screen 3")

        # Down to screen 2; they arrive above its top edge.
        s.hold_until(
            "both players on screen 2 from above",
            ("Down", "s"),
            lambda sh: ov.screen_overlay(sh) == "beach"
            and ov.fish_seen(sh) == 0
            and both(sh, "down", [x1], range(0, 425), [x2], range(0, 425)),
            places("down", [x1], range(0, 425), [x2], range(0, 425)),
        )
        shot, (f1, f2) = s.wait_still(
            "players standing on screen 2",
            lambda sh: both(sh, "down", [x1], range(0, 425), [x2], range(0, 425)),
        )
        d.log("screen 2 from above", f1, f2)
        s.wait_for("the tank on screen 2 from above", ov.tank_y)
        s.keep(shot, "screen2-from-above")

        # Apart vertically again, then left to screen 1: player 2 down to its
        # bound, player 1 above row 300.
        s.hold_until(
            "player 2 at the bottom bound",
            ("s",),
            lambda sh: d.match(sh, p2["down"], x2, 424) >= 0.98,
            lambda sh: d.locate(sh, p2["down"], [x2], range(0, 425)),
        )
        if f1[1] > 300:
            s.walk_to(
                "player 1 above row 300",
                ("Up",),
                lambda sh: (first(sh, p1, ("up", "down"), [x1], range(0, 425)) or (None, None))[1],
                lambda y: y <= 300,
            )
            _, f1 = s.wait_still(
                "player 1 standing", lambda sh: d.locate(sh, p1["up"], [x1], range(0, 301))
            )

        # Screen 1 brings arrivals inside its rows 96 .. 505 - h, at x 750,
        # mostly beyond the right edge: walk on until both are in sight.
        h1 = min(max(f1[1] + 56, 96), 440)

        def both_back(sh):
            return both(sh, "left", range(89, 624), [h1], range(89, 624), [440])

        s.hold_until(
            "both players back on screen 1",
            ("Left", "a"),
            lambda sh: ov.screen_overlay(sh) == "barrier" and both_back(sh),
            places("left", range(0, 624), [h1], range(0, 624), [440]),
        )
        shot, (g1, g2) = s.wait_still("players standing on screen 1", both_back)
        d.log("screen 1 again", g1, g2)
        s.keep(shot, "screen1-back")
        overlay_shown(shot, "Barreira1", [rect(g1, LYING), rect(g2, LYING)], "screen 1")

        # Escape opens the dialog on "no"; Enter at once goes back to play.
        # Held on, Escape would open the dialog again at once.
        shot, _ = s.press_until(
            "the exit dialog on no", ("Escape",), lambda sh: menus.dialog(sh) == 2
        )
        s.keep(shot, "exit-dialog")
        shot, _ = s.press_until(
            "screen 1 as it was",
            ("Return",),
            lambda sh: ov.screen_overlay(sh) == "barrier" and both_back(sh) == (g1, g2),
        )
        s.keep(shot, "screen1-after-no")

        # Escape, Left, Enter: yes, and a root menu again.
        # Enter on yes is let go in the root menu's pause at its start: held
        # past it, Enter would start a new game there.
        def answer_yes(stage):
            s.press_until("the exit dialog again", ("Escape",), lambda sh: menus.dialog(sh) == 2)
            s.step("Left")
            shot, _ = s.wait_for("yes highlighted", lambda sh: menus.dialog(sh) == 1)
            s.keep(shot, f"exit-dialog-yes-{stage}")
            s.step("Return")
            shot, _ = s.wait_for("the root menu after yes", lambda sh: menus.root(sh) == 1)
            s.keep(shot, f"root-menu-after-yes-{stage}")

        answer_yes(1)

        # Play from there starts over: both players upright at their start.
        shot, _ = s.press_until(
            "screen 1 with both players reset",
            ("Return",),
            lambda sh: ov.screen_overlay(sh) == "barrier"
            and d.match(sh, p1["down"], 250, 250) >= 0.98
            and d.match(sh, p2["down"], 450, 250) >= 0.98,
        )
        s.keep(shot, "screen1-replay")
        answer_yes(2)

        rc = s.press_until_exit("Escape")
        d.check(rc == 0, f"exit status {rc}")


d.run(main)
