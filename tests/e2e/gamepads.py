"""Two pads through the library's own joydev driver: a preloaded shim turns
/dev/input/js0 and js1 into FIFOs, and the test writes js_event records.
Pad 1's first button starts play; pad 2's d-pad moves boat 2 alone and pad
1's stick boat 1 alone; a boat stops when its pad lets go; a pad and a key
held together make one step a frame, and the pad letting go leaves the key
held.  With --no-pad: --gamepads and no pad, the keyboard game as it always
is, and without the option no pad opened.
"""

import ctypes
import os
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import driver as d  # noqa: E402

AXIS, BUTTON = 2, 1
FULL = 32767
KEY_LEFT = 82  # the library's scancode, as the present counter logs it


class Pad:
    def __init__(self, session, path):
        self.session, self.path = session, path
        os.mkfifo(path)
        self.fd = None

    def connect(self, timeout=30):
        """Opens the writing end once the game's driver has opened the other."""
        deadline = time.monotonic() + timeout
        while self.fd is None:
            try:
                self.fd = os.open(self.path, os.O_WRONLY | os.O_NONBLOCK)
            except OSError:
                self.session.alive()
                if time.monotonic() > deadline:
                    raise d.Failure(f"the game never opened the pad at {self.path}")
                time.sleep(0.05)

    def send(self, kind, number, value):
        os.write(self.fd, struct.pack("<IhBB", 0, value, kind, number))

    def close(self):
        if self.fd is not None:
            os.close(self.fd)


class PadSession(d.Session):
    def __init__(self, args):
        super().__init__(args.game, args.pictures, args.shots)
        self.preload = preload_with_asan(args.game, [args.shim, args.counter])
        self.extra = {}

    def start_game(self, *options, pads=0, log=None):
        self.extra = {}
        if pads:
            self.extra["LD_PRELOAD"] = self.preload
            for n in range(pads):
                self.extra[f"RUMO_PAD_JS{n}"] = os.path.join(self.home, f"js{n}")
        if log:
            self.extra.update(RUMO_PROBE_LOG=log, RUMO_PROBE_EVERY="1000000")
        return super().start_game(*options, env=self.extra)


def held_presents(log, scancode):
    """Presents at which the key was held, from the counter's input lines."""
    total, since = 0, None
    with open(log) as f:
        for line in f:
            words = line.split()
            if not words or words[0] != "in":
                continue
            now = int(words[1])
            held = f"k{scancode}" in words[5:]
            if held and since is None:
                since = now
            elif not held and since is not None:
                total, since = total + now - since, None
    d.check(since is None, "the key was still held at the last present logged")
    return total


def preload_with_asan(game, libraries):
    """A sanitizer build's runtime has to come first among the preloaded."""
    out = subprocess.run(["ldd", game], capture_output=True, text=True).stdout
    first = [
        w.split()[2]
        for w in out.splitlines()
        if w.split() and w.split()[0].startswith("libasan.so")
    ]
    return " ".join(first + libraries)


def at(shot, frames, frame, x, y):
    return d.match(shot, frames[frame], x, y) >= 0.98


def with_pads(args, menus, ov, p1, p2):
    with PadSession(args) as s:
        # The server's key repeat would press a held key again and hide one
        # cleared by mistake: off in this private server.
        s.input.x11.XAutoRepeatOff.argtypes = [ctypes.c_void_p]
        s.input.x11.XAutoRepeatOff(s.input.dpy)
        log = os.path.join(s.home, "presents.log")
        pads = [Pad(s, os.path.join(s.home, f"js{n}")) for n in range(2)]
        try:
            s.start_game("--gamepads", "--fps", "100", pads=2, log=log)
            s.wait_window()
            for pad in pads:
                pad.connect()
            pad1, pad2 = pads

            # Pad 1's first button is Enter.
            s.wait_for("the root menu on option 1", lambda sh: menus.root(sh) == 1)
            a1, a2 = (250, 250), (450, 250)
            pad1.send(BUTTON, 0, 1)
            shot, _ = s.wait_for(
                "screen 1 after pad 1's first button",
                lambda sh: ov.screen_overlay(sh) == "barrier"
                and at(sh, p1, "down", *a1)
                and at(sh, p2, "down", *a2),
            )
            pad1.send(BUTTON, 0, 0)
            s.keep(shot, "screen1-by-pad")

            # Pad 2's d-pad (the fourth stick) up: boat 2 climbs, boat 1 stays.
            def boat1_home(sh):
                d.check(at(sh, p1, "down", *a1), "boat 1 moved while pad 2 was pushed")
                return d.locate(sh, p2["up"], [450], range(91, 251))

            pad2.send(AXIS, 7, -FULL)
            s.wait_for(
                "boat 2 up by pad 2",
                lambda sh: (boat1_home(sh) or (0, 999))[1] < 230,
                progress=boat1_home,
            )
            pad2.send(AXIS, 7, 0)
            shot, b2 = s.wait_still("boat 2 stopped", boat1_home)
            d.check(b2[1] > 91, f"boat 2 went on to the top bound: {b2}")
            _, again = s.wait_still("boat 2 still", boat1_home)
            d.check(again == b2, f"boat 2 went on from {b2} to {again} after pad 2 let go")
            s.keep(shot, "boat2-up-by-pad2")

            # Pad 1's left stick right: boat 1 lies down and moves, boat 2 stays.
            row = a1[1] + 56

            def boat2_still(sh):
                d.check(at(sh, p2, "up", *b2), "boat 2 moved while pad 1 was pushed")
                return d.locate(sh, p1["right"], range(250, 280), [row])

            pad1.send(AXIS, 0, FULL)
            s.wait_for(
                "boat 1 right by pad 1",
                lambda sh: (boat2_still(sh) or (0,))[0] >= 256,
                progress=boat2_still,
            )
            pad1.send(AXIS, 0, 0)
            shot, c1 = s.wait_still("boat 1 stopped", boat2_still)
            s.keep(shot, "boat1-right-by-pad1")

            # Left by key and pad together, then by key alone once the pad
            # lets go: one step a frame throughout.
            def boat1_x(sh):
                where = d.locate(sh, p1["left"], range(90, c1[0] + 1), [row])
                return where and where[0]

            s.down("Left")
            try:
                s.wait_for("boat 1 left by key", lambda sh: (boat1_x(sh) or 999) < c1[0] - 5)
                pad1.send(AXIS, 0, -FULL)
                _, x = s.wait_for(
                    "boat 1 left by key and pad",
                    lambda sh: (boat1_x(sh) or 999) < c1[0] - 40 and boat1_x(sh),
                )
                pad1.send(AXIS, 0, 0)
                s.wait_for(
                    "boat 1 on by key after the pad let go",
                    lambda sh: (boat1_x(sh) or 999) < x - 20,
                    progress=boat1_x,
                )
            finally:
                s.up("Left")
            shot, end = s.wait_still("boat 1 stopped on the left", boat1_x)
            moved, frames = c1[0] - end, held_presents(log, KEY_LEFT)
            d.log(f"boat 1 moved {moved} pixels in {frames} frames with Left held")
            d.check(abs(moved - frames) <= 2, f"{moved} pixels in {frames} frames: not one a frame")
            s.keep(shot, "boat1-left-by-key-and-pad")
        finally:
            for pad in pads:
                pad.close()


def without_pads(args, menus, ov, p1):
    """--gamepads and no pad: the keyboard game, silent, as without the option."""
    a1, row = (250, 250), 306
    with PadSession(args) as s:
        s.start_game("--gamepads", "--fps", "100")
        s.wait_window()
        s.wait_for("the root menu on option 1 with no pad", lambda sh: menus.root(sh) == 1)
        s.press_until(
            "screen 1 by Enter with no pad",
            ("Return",),
            lambda sh: ov.screen_overlay(sh) == "barrier" and at(sh, p1, "down", *a1),
        )
        shot, _ = s.hold_until(
            "boat 1 right by key with no pad",
            ("Right",),
            lambda sh: d.locate(sh, p1["right"], range(260, 275), [row]),
            lambda sh: d.locate(sh, p1["right"], range(250, 275), [row]),
        )
        s.keep(shot, "no-pad-boat1-right-by-key")
        s.press_until("the exit dialog", ("Escape",), lambda sh: menus.dialog(sh) == 2)
        d.check(not s.game_output(), f"the game said something: {s.game_output()}")
        s.game.kill()
        s.game.wait()

        # Without the option a pad is never opened, though one is there.
        pad = Pad(s, os.path.join(s.home, "js0"))
        s.start_game(pads=1)
        s.wait_window()
        s.wait_for("the root menu without the option", menus.root)
        try:
            pad.connect(timeout=0)
        except d.Failure:
            pass
        else:
            pad.close()
            raise d.Failure("the game opened a pad without --gamepads")


def main():
    ap = d.argument_parser(__doc__)
    ap.add_argument("--shim", required=True, help="the pad shim to preload")
    ap.add_argument("--counter", required=True, help="the present counter (tests/tools)")
    ap.add_argument("--no-pad", action="store_true", help="run the game with no pad")
    args = ap.parse_args()
    pics = d.load_pictures(args.pictures)
    menus, ov = d.Menus(pics), d.Overlays(pics)
    p1, p2 = d.player_frames(pics["Objeto1b"]), d.player_frames(pics["Objeto2b"])
    if args.no_pad:
        without_pads(args, menus, ov, p1)
    else:
        with_pads(args, menus, ov, p1, p2)


d.run(main)
