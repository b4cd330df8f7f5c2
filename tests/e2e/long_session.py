"""A long run: many round trips from screen 1 to screen 2 and back, with the
game's resident memory sampled after each; it must not keep growing."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import driver as d  # noqa: E402


def main():
    ap = d.argument_parser(__doc__)
    ap.add_argument("--trips", type=int, default=100)
    ap.add_argument("--warmup", type=int, default=3, help="round trips before the baseline sample")
    ap.add_argument(
        "--limit-kib", type=int, default=2048, help="growth over the baseline that fails the test"
    )
    args = ap.parse_args()
    pics = d.load_pictures(args.pictures)
    menus = d.Menus(pics)
    ov = d.Overlays(pics)
    p1, p2 = d.player_frames(pics["Objeto1b"]), d.player_frames(pics["Objeto2b"])

    # Lying on their rows of their own, on either screen: a walk's progress.
    def lying(sh):
        return tuple(
            d.locate(sh, p[frame], range(0, 624), [row])
            for p, row in ((p1, 147), (p2, 382))
            for frame in ("left", "right")
        )

    with d.Session(args.game, args.pictures, args.shots) as s:
        s.start_game()
        s.wait_window()
        s.wait_for("the root menu", lambda sh: menus.root(sh) == 1)
        s.press_until(
            "screen 1",
            ("Return",),
            lambda sh: d.match(sh, p1["down"], 250, 250) >= 0.98
            and d.match(sh, p2["down"], 450, 250) >= 0.98,
        )
        # On rows of their own the two never meet, whichever way they walk.
        shot, _ = s.hold_until(
            "players apart",
            ("Up", "s"),
            lambda sh: d.match(sh, p1["up"], 250, 91) >= 0.98
            and d.match(sh, p2["down"], 450, 326) >= 0.98,
            lambda sh: (
                d.locate(sh, p1["up"], [250], range(91, 251)),
                d.locate(sh, p2["down"], [450], range(250, 327)),
            ),
        )
        s.keep(shot, "apart")

        rss = []
        t0 = time.monotonic()
        for trip in range(1, args.trips + 1):
            s.hold_until(
                f"screen 2, trip {trip}",
                ("Right", "d"),
                lambda sh: ov.screen_overlay(sh) == "beach",
                lying,
            )
            shot, _ = s.hold_until(
                f"screen 1, trip {trip}",
                ("Left", "a"),
                lambda sh: ov.screen_overlay(sh) == "barrier",
                lying,
            )
            rss.append(s.rss_kib())
            if trip == 1 or trip % 10 == 0:
                d.log(f"trip {trip}: VmRSS {rss[-1]} KiB, {time.monotonic() - t0:.0f} s")
        s.keep(shot, "last-trip")
        walking = time.monotonic() - t0

        # Both still walk on their rows, upright sizes turned lying.
        shot, _ = s.hold_until(
            "both players in sight",
            ("Left", "a"),
            lambda sh: d.locate(sh, p1["left"], range(89, 624), [147])
            and d.locate(sh, p2["left"], range(89, 624), [382]),
            lying,
        )
        s.keep(shot, "players")

        s.press_until("the exit dialog", ("Escape",), lambda sh: menus.dialog(sh) == 2)
        s.step("Left")
        s.wait_for("yes highlighted", lambda sh: menus.dialog(sh) == 1)
        # Let go in the root menu's pause at its start, or it starts a game.
        s.step("Return")
        s.wait_for("the root menu", lambda sh: menus.root(sh) == 1)
        t1 = time.monotonic()
        # Every screen 2 left on the chain pauses 100 ms on the way out.
        rc = s.press_until_exit("Escape", timeout=30 + 0.2 * args.trips)
        unwinding = time.monotonic() - t1

    base = rss[min(args.warmup, len(rss)) - 1]
    later = rss[args.warmup :] or rss[-1:]
    growth = max(later) - base
    d.log(f"{args.trips} round trips in {walking:.1f} s, the end of the run took {unwinding:.1f} s")
    d.log(
        f"VmRSS KiB: first {rss[0]}, after warm-up {base}, last {rss[-1]}, "
        f"max {max(rss)}, growth after warm-up {growth} (limit {args.limit_kib})"
    )
    d.log("all samples:", " ".join(map(str, rss)))
    d.check(rc == 0, f"exit status {rc}")
    d.check(growth <= args.limit_kib, f"resident memory grew by {growth} KiB")


d.run(main)
