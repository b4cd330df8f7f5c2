"""Pads through SDL's real Linux driver: a preloaded shim (tests/tools/pad_shim.cpp)
turns FIFOs in a folder of the run's own into evdev devices with the ids of
an Xbox 360 pad and a DualShock 4, and the test writes input_event records.
Cases (--case):
  menus     a pad alone, the pointer never moved: every menu, the dialog's
            two answers, the credits left with back held, "Sair";
  sticks    two pads: each steers its own boat, the right sticks the right
            way on both, a trigger pulled fully moves nothing, and a pad and
            a key held together make one step a frame;
  plugging  a stick held while the game starts steers; a pad plugged in
            during play steers within a second, one pulled out lets go;
  none      --gamepads and no pad is the keyboard game, and without the
            option SDL never opens a pad;
  desktop   --desktop without a window manager, which lets go once a frame
            of keys the X server says are up: a key a pad holds is spared,
            the boat one step a frame throughout.
"""

import ctypes
import os
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import driver as d  # noqa: E402
import game_run  # noqa: E402

EV_SYN, EV_KEY, EV_ABS = 0, 1, 3
BTN_SOUTH, BTN_EAST, BTN_START = 0x130, 0x131, 0x13B
ABS_X, ABS_Y, ABS_Z, ABS_RX, ABS_RY, ABS_RZ = 0, 1, 2, 3, 4, 5
ABS_HAT0X, ABS_HAT0Y = 0x10, 0x11
KEY_LEFT, KEY_DOWN = 82, 85  # the library's scancodes, as the present counter logs them

# A stick's travel in each kind's own units: (low, rest, high).
STICK = {"x360": (-32768, 0, 32767), "ds4": (0, 128, 255)}

A1, A2 = (250, 250), (450, 250)  # the boats where play starts, facing down


class Pad:
    """One simulated pad: eventN in the pad folder, held open for writing
    by the test from before the game sees it until it is pulled out."""

    def __init__(self, folder, number, kind):
        self.folder, self.number, self.kind = folder, number, kind
        self.path = os.path.join(folder, f"event{number}")
        with open(os.path.join(folder, f"kind{number}"), "w") as f:
            f.write(kind)
        # Made under another name and moved in, so that SDL sees it whole.
        temporary = os.path.join(folder, f".new{number}")
        os.mkfifo(temporary)
        self.fd = os.open(temporary, os.O_RDWR | os.O_NONBLOCK)
        self.temporary = temporary

    def plug(self):
        os.rename(self.temporary, self.path)

    def send(self, kind, code, value):
        record = struct.pack("llHHi", 0, 0, kind, code, value)
        os.write(self.fd, record + struct.pack("llHHi", 0, 0, EV_SYN, 0, 0))

    def button(self, code, down):
        self.send(EV_KEY, code, 1 if down else 0)

    def stick(self, axis, where):
        """where: -1, 0 or 1 of the stick's travel."""
        low, rest, high = STICK[self.kind]
        self.send(EV_ABS, axis, {-1: low, 0: rest, 1: high}[where])

    def unplug(self):
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None
        for path in (self.path, self.temporary):
            if os.path.exists(path):
                os.unlink(path)


class PadSession(d.Session):
    def __init__(self, args):
        super().__init__(args.game, args.pictures, args.shots)
        self.preload = game_run.preload(args.game, args.shim, args.counter)
        self.pads_dir = os.path.join(self.home, "pads")
        os.mkdir(self.pads_dir)
        self.log = os.path.join(self.home, "presents.log")

    def pad(self, number, kind, plugged=True):
        pad = Pad(self.pads_dir, number, kind)
        if plugged:
            pad.plug()
        return pad

    def start_game(self, *options, start_pads=0):
        """start_pads: how many pads (event0, event1, ...) SDL is told of
        through its device hint; later ones it finds by itself."""
        hint = ":".join(os.path.join(self.pads_dir, f"event{n}") for n in range(start_pads))
        extra = {
            "LD_PRELOAD": self.preload,
            "RUMO_PROBE_PAD_DIR": self.pads_dir,
            "SDL_JOYSTICK_DEVICE": hint,
            # The pads are evdev nodes to SDL's Linux driver alone: no udev
            # here to announce them, no hidraw for its HIDAPI drivers.
            "SDL_JOYSTICK_DISABLE_UDEV": "1",
            "SDL_JOYSTICK_HIDAPI": "0",
            "RUMO_PROBE_LOG": self.log,
            "RUMO_PROBE_EVERY": "1000000",
        }
        return super().start_game(*options, env=extra)

    def wait_window_unmoved(self, timeout=30):
        """The window mapped, with the pointer left where the server has it."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.alive()
            if self.xdo("search", "--onlyvisible", "--name", ".", check=False).split():
                return
            time.sleep(0.1)
        raise d.Failure(f"the game's window did not show within {timeout} s")

    def opened(self, pad):
        """Whether the game holds the pad's FIFO open."""
        fds = f"/proc/{self.game.pid}/fd"
        for fd in os.listdir(fds):
            try:
                if os.readlink(os.path.join(fds, fd)) == pad.path:
                    return True
            except FileNotFoundError:
                pass
        return False

    def wait_opened(self, pad, timeout=30):
        deadline = time.monotonic() + timeout
        while not self.opened(pad):
            self.alive()
            if time.monotonic() > deadline:
                raise d.Failure(f"the game never opened pad {pad.number} ({pad.kind})")
            time.sleep(0.01)

    def held_keys(self):
        """Key sets of the present counter's input lines so far."""
        out = []
        if os.path.exists(self.log):
            with open(self.log) as f:
                for line in f:
                    words = line.split()
                    if words and words[0] == "in":
                        out.append({w for w in words[5:] if w.startswith("k")})
        return out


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


def own_output(text):
    """The game's output less the leak checker's list of the suppressions it
    used, which a sanitizer build prints at every end."""
    lines, out, skipping = text.splitlines(), [], False
    for n, line in enumerate(lines):
        if line.startswith("-----") and n + 1 < len(lines) and lines[n + 1] == "Suppressions used:":
            skipping = True
        elif skipping and line.startswith("-----"):
            skipping = False
        elif not skipping:
            out.append(line)
    return "\n".join(out).strip()


def at(shot, frames, frame, x, y):
    return d.match(shot, frames[frame], x, y) >= 0.98


class Scene:
    def __init__(self, args):
        pics = d.load_pictures(args.pictures)
        self.menus, self.ov = d.Menus(pics), d.Overlays(pics)
        self.p1 = d.player_frames(pics["Objeto1b"])
        self.p2 = d.player_frames(pics["Objeto2b"])

    def at_start(self, sh):
        return (
            self.ov.screen_overlay(sh) == "barrier"
            and at(sh, self.p1, "down", *A1)
            and at(sh, self.p2, "down", *A2)
        )


def press(s, pad, code, what, test):
    """A button held until the screen shows what it leads to, then let go."""
    pad.button(code, True)
    try:
        return s.wait_for(what, test)
    finally:
        pad.button(code, False)


def step(s, pad, axis, where, what, test):
    """A direction the menus answer by one step and a pause: held until the
    game sits in that pause, so that it counts once."""
    s.game_thread = None
    pad.stick(axis, where)
    try:
        s.wait_rest(what)
    finally:
        pad.stick(axis, 0)
    return s.wait_for(what, test)


def hat(s, pad, axis, where, what, test):
    s.game_thread = None
    pad.send(EV_ABS, axis, where)
    try:
        s.wait_rest(what)
    finally:
        pad.send(EV_ABS, axis, 0)
    return s.wait_for(what, test)


def case_menus(args):
    sc = Scene(args)
    menus = sc.menus
    with PadSession(args) as s:
        pad = s.pad(0, "x360")
        try:
            s.start_game("--gamepads", start_pads=1)
            s.wait_window_unmoved()
            s.wait_opened(pad)
            s.wait_for("the root menu on option 1", lambda sh: menus.root(sh) == 1)
            # The pointer the library put on option 1 hovers nothing: the
            # d-pad moves the highlight at once.
            hat(s, pad, ABS_HAT0Y, 1, "option 2 by the d-pad", lambda sh: menus.root(sh) == 2)
            shot, _ = press(s, pad, BTN_SOUTH, "the credits by the south button", menus.credits)
            s.keep(shot, "credits-by-pad")
            # Back held well past the credits: the root menu stays.
            pad.button(BTN_EAST, True)
            try:
                s.wait_for("the root menu after back", lambda sh: menus.root(sh) == 2)
                end = time.monotonic() + 0.5
                while time.monotonic() < end:
                    s.alive()
                    time.sleep(0.02)
                shot = s.shot()
                d.check(menus.root(shot) == 2, "back held 0.5 s did not leave the root menu be")
            finally:
                pad.button(BTN_EAST, False)
            s.keep(shot, "root-after-back-held")
            # Back in the root menu does nothing.
            pad.button(BTN_EAST, True)
            s.wait_for("the root menu with back held", lambda sh: menus.root(sh) == 2)
            pad.button(BTN_EAST, False)
            step(s, pad, ABS_Y, -1, "option 1 by the stick", lambda sh: menus.root(sh) == 1)
            press(s, pad, BTN_SOUTH, "screen 1 by the south button", sc.at_start)
            # The left stick steers boat 1 right.
            row = A1[1] + 56
            pad.stick(ABS_X, 1)
            try:
                s.wait_for(
                    "boat 1 right by the left stick",
                    lambda sh: d.locate(sh, sc.p1["right"], range(262, 300), [row]),
                )
            finally:
                pad.stick(ABS_X, 0)
            shot, _ = press(
                s, pad, BTN_START, "the exit dialog by start", lambda sh: menus.dialog(sh) == 2
            )
            s.keep(shot, "dialog-by-start")
            press(
                s,
                pad,
                BTN_SOUTH,
                "play again after no",
                lambda sh: sh
                and menus.dialog(sh) is None
                and sc.ov.screen_overlay(sh) == "barrier",
            )
            press(s, pad, BTN_EAST, "the exit dialog by back", lambda sh: menus.dialog(sh) == 2)
            hat(s, pad, ABS_HAT0X, -1, "yes highlighted", lambda sh: menus.dialog(sh) == 1)
            # Held on until the root menu shows, where each pass reads Enter:
            # the press that said yes starts no new game.
            pad.button(BTN_SOUTH, True)
            try:
                s.wait_for("the root menu after yes", lambda sh: menus.root(sh) == 1)
                for _ in range(3):
                    shot, _ = s.wait_for("the root menu still", lambda sh: menus.root(sh) == 1)
            finally:
                pad.button(BTN_SOUTH, False)
            d.check(s.game.poll() is None, "the game ended after yes")
            s.keep(shot, "root-after-yes")
            step(s, pad, ABS_Y, -1, "option 3 by the stick", lambda sh: menus.root(sh) == 3)
            pad.button(BTN_SOUTH, True)
            try:
                rc = s.wait_exit()
            finally:
                pad.button(BTN_SOUTH, False)
            d.check(rc == 0, f"the game ended with status {rc} through Sair")
            said = own_output(s.game_output())
            d.check(not said, f"the game said something: {said}")
        finally:
            pad.unplug()


def start_play(s, sc, pad):
    s.wait_window()
    s.wait_for("the root menu on option 1", lambda sh: sc.menus.root(sh) == 1)
    press(s, pad, BTN_SOUTH, "screen 1 by pad 1's south button", sc.at_start)


def case_sticks(args):
    sc = Scene(args)
    with PadSession(args) as s:
        # The server's key repeat would press a held key again and hide one
        # cleared by mistake: off in this private server.
        s.input.x11.XAutoRepeatOff.argtypes = [ctypes.c_void_p]
        s.input.x11.XAutoRepeatOff(s.input.dpy)
        pads = [s.pad(0, "x360"), s.pad(1, "ds4")]
        try:
            s.start_game("--gamepads", "--fps", "100", start_pads=2)
            for pad in pads:
                s.wait_opened(pad)
            pad1, pad2 = pads
            start_play(s, sc, pad1)

            # The DualShock's right stick down: boat 2 alone, downwards.
            def boat1_home(sh):
                d.check(at(sh, sc.p1, "down", *A1), "boat 1 moved while pad 2 was pushed")
                return d.locate(sh, sc.p2["down"], [A2[0]], range(250, 420))

            pad2.stick(ABS_RY, 1)
            s.wait_for(
                "boat 2 down by pad 2's right stick",
                lambda sh: (boat1_home(sh) or (0, 0))[1] > 270,
                progress=boat1_home,
            )
            pad2.stick(ABS_RY, 0)
            shot, b2 = s.wait_still("boat 2 stopped", boat1_home)
            s.keep(shot, "boat2-down-by-right-stick")

            # The Xbox pad's right stick right: boat 1 alone, to the right.
            row = A1[1] + 56

            def boat2_still(sh):
                d.check(at(sh, sc.p2, "down", *b2), "boat 2 moved while pad 1 was pushed")
                return d.locate(sh, sc.p1["right"], range(250, 300), [row])

            pad1.stick(ABS_RX, 1)
            s.wait_for(
                "boat 1 right by pad 1's right stick",
                lambda sh: (boat2_still(sh) or (0,))[0] >= 256,
                progress=boat2_still,
            )
            pad1.stick(ABS_RX, 0)
            shot, c1 = s.wait_still("boat 1 stopped", boat2_still)
            s.keep(shot, "boat1-right-by-right-stick")

            # Both triggers of both pads pulled fully, then pad 1's d-pad up:
            # once boat 1 climbs the game has read the triggers too, and no
            # key but Up was ever held for them.
            before = len(s.held_keys())
            for pad in pads:
                pad.send(EV_ABS, ABS_Z, 255)
                pad.send(EV_ABS, ABS_RZ, 255)
            pad1.send(EV_ABS, ABS_HAT0Y, -1)

            def boat1_up(sh):
                return d.locate(sh, sc.p1["up"], range(c1[0], c1[0] + 120), range(150, 300))

            s.wait_for("boat 1 up with the triggers pulled", boat1_up)
            pad1.send(EV_ABS, ABS_HAT0Y, 0)
            shot, c1 = s.wait_still("boat 1 stopped after the d-pad", boat1_up)
            d.check(at(shot, sc.p2, "down", *b2), "boat 2 moved with its triggers pulled")
            for pad in pads:
                pad.send(EV_ABS, ABS_Z, 0)
                pad.send(EV_ABS, ABS_RZ, 0)
            up = "k84"  # KEY_UP
            wrong = [keys for keys in s.held_keys()[before:] if keys - {up}]
            d.check(not wrong, f"keys held with the triggers pulled: {wrong}")

            # Left by key and pad together, then by key alone once the pad
            # lets go: one step a frame throughout.
            row = c1[1] + 56

            def boat1_x(sh):
                where = d.locate(sh, sc.p1["left"], range(90, c1[0] + 60), [row])
                return where and where[0]

            s.down("Left")
            try:
                s.wait_for("boat 1 left by key", boat1_x)
                start = boat1_x(s.shot())
                pad1.stick(ABS_X, -1)
                _, x = s.wait_for(
                    "boat 1 left by key and pad",
                    lambda sh: (boat1_x(sh) or 999) < start - 40 and boat1_x(sh),
                )
                pad1.stick(ABS_X, 0)
                s.wait_for(
                    "boat 1 on by key after the pad let go",
                    lambda sh: (boat1_x(sh) or 999) < x - 20,
                    progress=boat1_x,
                )
            finally:
                s.up("Left")
            shot, end = s.wait_still("boat 1 stopped on the left", boat1_x)
            moved, frames = c1[0] - end, held_presents(s.log, KEY_LEFT)
            d.log(f"boat 1 moved {moved} pixels in {frames} frames with Left held")
            d.check(abs(moved - frames) <= 2, f"{moved} pixels in {frames} frames: not one a frame")
            s.keep(shot, "boat1-left-by-key-and-pad")
        finally:
            for pad in pads:
                pad.unplug()


def case_plugging(args):
    sc = Scene(args)
    with PadSession(args) as s:
        pad1 = s.pad(0, "ds4")
        pad2 = s.pad(1, "x360", plugged=False)
        try:
            # Pushed right before the game starts, and kept there.
            pad1.stick(ABS_X, 1)
            s.start_game("--gamepads", "--fps", "100", start_pads=1)
            s.wait_opened(pad1)
            s.wait_window()
            s.wait_for("the root menu on option 1", lambda sh: sc.menus.root(sh) == 1)
            row = A1[1] + 56
            s.press_until(
                "boat 1 right by the stick held since the start",
                ("Return",),
                lambda sh: d.locate(sh, sc.p1["right"], range(262, 400), [row]),
            )
            pad1.stick(ABS_X, 0)
            shot, c1 = s.wait_still(
                "boat 1 stopped", lambda sh: d.locate(sh, sc.p1["right"], range(250, 400), [row])
            )
            s.keep(shot, "boat1-by-stick-held-at-start")

            # Pad 2 plugged in during play steers boat 2 within a second.
            def boat2_up(sh):
                return d.locate(sh, sc.p2["up"], [A2[0]], range(91, 251))

            pad2.send(EV_ABS, ABS_HAT0Y, -1)
            plugged = time.monotonic()
            pad2.plug()
            shot, _ = s.wait_for("boat 2 up by the pad plugged in", boat2_up, timeout=1)
            d.log(f"boat 2 moved {time.monotonic() - plugged:.3f} s after pad 2 was plugged in")
            s.keep(shot, "boat2-by-plugged-pad")
            # Pulled out while it holds up: boat 2 stops.
            pad2.unplug()
            shot, b2 = s.wait_still("boat 2 stopped after pad 2 was pulled out", boat2_up)
            _, again = s.wait_still("boat 2 still", boat2_up)
            d.check(again == b2, f"boat 2 went on from {b2} to {again} with its pad pulled out")
            d.check(b2[1] > 91, f"boat 2 went on to the top bound: {b2}")
            s.keep(shot, "boat2-stopped-pad-pulled")
            # Boat 1's pad is still pad 1.
            pad1.send(EV_ABS, ABS_HAT0Y, 1)
            s.wait_for(
                "boat 1 down by pad 1",
                lambda sh: d.locate(sh, sc.p1["down"], range(c1[0], c1[0] + 120), range(260, 330)),
            )
            pad1.send(EV_ABS, ABS_HAT0Y, 0)
        finally:
            pad1.unplug()
            pad2.unplug()


def case_none(args):
    """--gamepads and no pad: the keyboard game, silent, as without the option."""
    sc = Scene(args)
    row = A1[1] + 56
    with PadSession(args) as s:
        s.start_game("--gamepads", "--fps", "100")
        s.wait_window()
        s.wait_for("the root menu on option 1 with no pad", lambda sh: sc.menus.root(sh) == 1)
        s.press_until(
            "screen 1 by Enter with no pad",
            ("Return",),
            lambda sh: sc.ov.screen_overlay(sh) == "barrier" and at(sh, sc.p1, "down", *A1),
        )
        shot, _ = s.hold_until(
            "boat 1 right by key with no pad",
            ("Right",),
            lambda sh: d.locate(sh, sc.p1["right"], range(260, 275), [row]),
            lambda sh: d.locate(sh, sc.p1["right"], range(250, 275), [row]),
        )
        s.keep(shot, "no-pad-boat1-right-by-key")
        s.press_until("the exit dialog", ("Escape",), lambda sh: sc.menus.dialog(sh) == 2)
        d.check(not s.game_output(), f"the game said something: {s.game_output()}")
        s.game.kill()
        s.game.wait()

        # Without the option SDL never starts, though a pad is there.
        pad = s.pad(0, "x360")
        try:
            s.start_game(start_pads=1)
            s.wait_window()
            s.wait_for("the root menu without the option", sc.menus.root)
            d.check(not s.opened(pad), "the game opened a pad without --gamepads")
        finally:
            pad.unplug()


def case_desktop(args):
    sc = Scene(args)
    with PadSession(args) as s:
        pad = s.pad(0, "x360")
        try:
            s.start_game("--gamepads", "--desktop", "--fps", "100", start_pads=1)
            s.wait_opened(pad)
            start_play(s, sc, pad)

            def boat1_y(sh):
                where = d.locate(sh, sc.p1["down"], [A1[0]], range(A1[1], 420))
                return where and where[1]

            # Down on the d-pad alone: the server holds no key all along.
            pad.send(EV_ABS, ABS_HAT0Y, 1)
            try:
                s.wait_for(
                    "boat 1 down by pad 1's d-pad",
                    lambda sh: (boat1_y(sh) or 0) > A1[1] + 60,
                    progress=boat1_y,
                )
            finally:
                pad.send(EV_ABS, ABS_HAT0Y, 0)
            shot, end = s.wait_still("boat 1 stopped", boat1_y)
            moved, frames = end - A1[1], held_presents(s.log, KEY_DOWN)
            d.log(f"boat 1 moved {moved} pixels in {frames} frames with the d-pad held")
            d.check(abs(moved - frames) <= 2, f"{moved} pixels in {frames} frames: not one a frame")
            s.keep(shot, "boat1-down-by-d-pad")
        finally:
            pad.unplug()


CASES = {
    "menus": case_menus,
    "sticks": case_sticks,
    "plugging": case_plugging,
    "none": case_none,
    "desktop": case_desktop,
}


def main():
    ap = d.argument_parser(__doc__)
    ap.add_argument("--shim", required=True, help="the pad shim to preload")
    ap.add_argument("--counter", required=True, help="the present counter (tests/tools)")
    ap.add_argument("--case", required=True, choices=sorted(CASES))
    args = ap.parse_args()
    CASES[args.case](args)


d.run(main)
