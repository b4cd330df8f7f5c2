"""The Windows zip's game under wine in a private Xvfb, beside the Linux game.

The Linux game draws the reference screens first, in an X server of its own;
then every case starts the Windows game (or its launcher) under wine, in one
wine prefix of this run's own whose virtual desktop is set in the registry,
so that the game's exit status comes through.  Prints one line a case and
"N passed, N failed" at the end; status 1 if a case failed.

`wine_test.py --boot WORK` only makes that prefix, in the new folder WORK,
so that it can be made beside the builds; `--booted WORK` then uses it.
"""

import argparse
import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import driver as d  # noqa: E402

W, H = d.W, d.H
# Wine's virtual desktop, and where an 800 x 600 window's client area sits in it.
DESKTOP = (1024, 768)
CLIENT = ((DESKTOP[0] - W) // 2, (DESKTOP[1] - H) // 2)
# The X key code of the key at the W place (AD02) of a PC keyboard.
W_PLACE = 25
START1, START2 = (250, 250), (450, 250)
UPRIGHT = (65, 177)
# The sea's picture is drawn at a y from -1200 to -616, one row further on 7
# of every 15 frames, and back to -1200 after -616.
SEA_TOP, SEA_ROWS = -1200, 585
SEA_STEPS_PER_FRAME = 7 / 15
# The frames the sea rests between two runs of steps: a count of its rows
# is that many frames uncertain at either end.
SEA_REST = 8
# A cold start of wine's programs on a loaded machine took up to 15 s.
START_TIMEOUT = 90
# A start that shows no sign of progress this long has stopped: its threads
# used less than CPU_STEP of CPU and nothing changed where its window shows.
# A frozen start's threads still wake now and then (12 ticks in 90 s seen).
STALL = 20
CPU_STEP = os.sysconf("SC_CLK_TCK") // 2

REGISTRY = rf"""REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="{DESKTOP[0]}x{DESKTOP[1]}"

[HKEY_CURRENT_USER\Software\Wine\Direct3D]
"renderer"="gdi"
"""


def wine_env(work, lang="en_US.UTF-8"):
    """What every wine command of a run's prefix, in folder `work`, runs with."""
    return dict(
        WINEPREFIX=os.path.join(work, "prefix"),
        WINEARCH="win32",
        WINEDEBUG="-all",
        WINEDLLOVERRIDES="mscoree,mshtml=",
        LOCPATH=os.path.join(work, "locales"),
        LANG=lang,
        # wineserver's folder of sockets, gone with the work folder.
        TMPDIR=work,
    )


def boot(work):
    """Makes the prefix in folder `work` (wineboot --init, no display needed),
    and waits until its wineserver has gone: what it started without a
    display must not serve the game. Returns wineboot's status and stderr."""
    env = dict(wine_env(work), PATH="/usr/bin:/bin", HOME=work)
    p = subprocess.run(["wineboot", "--init"], env=env, capture_output=True, timeout=300)
    subprocess.run(["wineserver", "-w"], env=env, capture_output=True, timeout=60)
    return p.returncode, p.stderr.decode(errors="replace")


def thread_times(pid):
    """The CPU time, in clock ticks, each thread of process `pid` has used."""
    times = {}
    try:
        for tid in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            times[int(tid)] = int(fields[11]) + int(fields[12])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return times


def rect(at, size):
    return (at[0], at[1], size[0], size[1])


# ------------------------------------------------------------- the sea


class Sea:
    """Finds how far the sea has scrolled on a screen of play, from short
    runs of pixels where the overlay lets the sea show."""

    RUN = 8

    def __init__(self, pics, overlay):
        self.mar = pics["mar"]
        over = pics[overlay]
        self.probes = []
        for y in range(0, H, 4):
            for x in range(0, W - self.RUN, 48):
                clear = all(over.px(x + i, y) == d.MAGENTA for i in range(self.RUN))
                if clear and not d.inside(x, y, [rect(START1, UPRIGHT), rect(START2, UPRIGHT)]):
                    self.probes.append((x, y))
        d.check(len(self.probes) >= 20, f"{overlay}.bmp leaves too little of the sea to see")
        self.index = {}
        for x in {x for x, _ in self.probes}:
            runs = {}
            for row in range(-SEA_TOP - SEA_ROWS + 1, self.mar.h):
                o = (row * self.mar.w + x) * 3
                runs.setdefault(self.mar.rgb[o : o + 3 * self.RUN], []).append(row)
            self.index[x] = runs

    def offset(self, shot):
        """The sea picture's y on the shot, or None."""
        votes = {}
        for x, y in self.probes:
            o = (y * W + x) * 3
            for row in self.index[x].get(shot.rgb[o : o + 3 * self.RUN], ()):
                # The picture's bottom rows repeat its top: keep the y it is drawn at.
                if SEA_TOP <= y - row < SEA_TOP + SEA_ROWS:
                    votes[y - row] = votes.get(y - row, 0) + 1
        if not votes:
            return None
        best = max(votes, key=votes.get)
        return best if votes[best] >= len(self.probes) // 2 else None

    def whole(self, shot):
        """The sea's y when every run shows it there: a shot taken while the
        game was copying a frame to the window holds two frames' seas."""
        offset = self.offset(shot)
        for x, y in self.probes:
            if offset is None:
                return None
            o = (y * W + x) * 3
            if y - offset not in self.index[x].get(shot.rgb[o : o + 3 * self.RUN], ()):
                return None
        return offset

    def row(self, offset, y):
        start = ((y - offset) * self.mar.w) * 3
        return self.mar.rgb[start : start + W * 3]

    def difference(self, a, b):
        """Pixels where two shots of play differ, other than the sea each
        shows where nothing covers it."""
        oa, ob = self.offset(a), self.offset(b)
        d.check(oa is not None and ob is not None, "no sea found on a shot of play")
        wrong = 0
        for y in range(H):
            ra = a.rgb[y * W * 3 : (y + 1) * W * 3]
            rb = b.rgb[y * W * 3 : (y + 1) * W * 3]
            if ra == rb:
                continue
            sa, sb = self.row(oa, y), self.row(ob, y)
            for x in range(0, W * 3, 3):
                pa, pb = ra[x : x + 3], rb[x : x + 3]
                if pa != pb and not (pa == sa[x : x + 3] and pb == sb[x : x + 3]):
                    wrong += 1
        return wrong


# ------------------------------------------------------- the Linux game


def reference(args):
    """Runs in an X server of its own: the Linux game's root menu, screen 1
    and exit dialog, saved as raw RGB in args.reference."""
    pics = d.load_pictures(args.pictures)
    menus, ov = d.Menus(pics), d.Overlays(pics)
    sea = Sea(pics, "Barreira1")
    p1, p2 = d.player_frames(pics["Objeto1b"]), d.player_frames(pics["Objeto2b"])
    with d.Session(args.native, args.pictures, args.shots + "-linux") as s:
        s.start_game()
        s.wait_window()
        shots = {}
        shots["root"], _ = s.wait_for("the root menu", lambda sh: menus.root(sh) == 1)
        shots["screen1"], _ = s.press_until(
            "screen 1",
            ("Return",),
            lambda sh: ov.screen_overlay(sh) == "barrier"
            and d.match(sh, p1["down"], *START1) >= 0.98
            and d.match(sh, p2["down"], *START2) >= 0.98
            and sea.whole(sh) is not None,
        )
        shots["dialog"], _ = s.press_until(
            "the exit dialog", ("Escape",), lambda sh: menus.dialog(sh) is not None
        )
        for name, shot in shots.items():
            s.keep(shot, name)
            with open(os.path.join(args.reference, name + ".rgb"), "wb") as f:
                f.write(shot.rgb)


# ------------------------------------------------------------ under wine


class Wine(d.Session):
    """The Windows game under wine, on the client area of its window."""

    def __init__(self, args, work):
        super().__init__(args.zip, args.pictures, args.shots)
        self.work = work
        self.lang = "en_US.UTF-8"
        self.err = None
        # The game's threads' CPU time when its window's place last changed.
        self.window_times = None

    def __exit__(self, *exc):
        try:
            self.finish()
        finally:
            return super().__exit__(*exc)

    def env(self):
        env = super().env()
        env.update(wine_env(self.work, self.lang))
        return env

    def wine(self, *command, timeout=START_TIMEOUT):
        p = subprocess.run(["wine", *command], env=self.env(), capture_output=True, timeout=timeout)
        d.check(p.returncode == 0, f"wine {' '.join(command)}: {p.stderr.decode().strip()}")

    def set_up(self):
        """Once wineboot has made the prefix: the virtual desktop."""
        registry = os.path.join(self.work, "desktop.reg")
        with open(registry, "w") as f:
            f.write(REGISTRY)
        self.wine("regedit", registry)

    def start(self, exe, *args, lang="en_US.UTF-8", cwd=None):
        # No window manager gives the X focus back once a wine desktop that
        # had it is gone (after a message box it stayed on nothing): the keys
        # go where the pointer is, as under a focus-follows-mouse manager.
        pointer_root = 1
        focus = self.input.x11.XSetInputFocus
        focus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        focus(self.input.dpy, pointer_root, pointer_root, 0)
        self.input.x11.XSync(self.input.dpy, 0)
        self.lang = lang
        self.window_times = None
        self.output.seek(0)
        self.output.truncate()
        self.err = tempfile.TemporaryFile(dir=self.work)
        return self.spawn(
            ["wine", exe, *args], self.env(), cwd=cwd or os.path.dirname(exe), stderr=self.err
        )

    def stderr(self):
        self.err.seek(0)
        return self.err.read().decode(errors="replace")

    def stdout(self):
        self.output.seek(0)
        return self.output.read().decode(errors="replace")

    def alive(self):
        if self.game.poll() is not None:
            raise d.Failure(
                f"the game ended early with status {self.game.returncode}: {self.stderr()}"
            )

    def finish(self):
        """Ends whatever this prefix still runs, a launcher's game too."""
        if self.game and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        subprocess.run(["wineserver", "-k"], env=self.env(), capture_output=True)
        subprocess.run(["wineserver", "-w"], env=self.env(), capture_output=True, timeout=60)

    def shot(self):
        x0, y0 = CLIENT
        rgb = self.input.shot(x0 + W, y0 + H)
        stride = (x0 + W) * 3
        return d.Shot(
            b"".join(rgb[(y0 + y) * stride + x0 * 3 : (y0 + y + 1) * stride] for y in range(H))
        )

    def move(self, x, y):
        self.input.move(x + CLIENT[0], y + CLIENT[1])

    def key_code(self, code, down):
        self.input.xtst.XTestFakeKeyEvent(self.input.dpy, code, down, 0)
        self.input.x11.XSync(self.input.dpy, 0)

    def wait_start(self, what, test):
        """Waits for test(shot) while the start shows a sign of progress: the
        game's threads use CPU_STEP more CPU, or what shows where its window
        opens changes.
        Fails once none has come for STALL s, or after START_TIMEOUT s, saying
        what came and what never did."""
        began = time.monotonic()
        came, first = {}, []

        def progress(shot):
            threads = thread_times(self.game.pid)
            if len(threads) > 1:
                came.setdefault("the library's threads", time.monotonic() - began)
            picture = hash(shot.rgb)
            if not first or picture != first[-1]:
                if first:
                    came["a change where the window opens"] = time.monotonic() - began
                first.append(picture)
                self.window_times = threads
            return sum(threads.values()) // CPU_STEP, picture

        end = began + START_TIMEOUT
        try:
            shot, _ = self.wait_for(
                what, lambda sh: test(sh) or time.monotonic() > end, STALL, progress
            )
        except d.Failure as e:
            raise d.Failure(f"{e}; {self.start_story(what, came)}")
        if not test(shot):
            raise d.Failure(
                f"{what} not within {START_TIMEOUT} s though the start went on; "
                + self.start_story(what, came)
            )
        return shot

    def start_story(self, what, came):
        story = ", ".join(
            f"{name} at {t:.1f} s" for name, t in sorted(came.items(), key=lambda c: c[1])
        )
        never = [
            n for n in ("the library's threads", "a change where the window opens") if n not in came
        ]
        return f"came: {story or 'nothing'}; never came: {', '.join(never + [what])}"

    def diagnose(self):
        """For a case that failed with the game still there: the CPU its threads
        used since its window's place last changed, and their backtraces."""
        if not self.game or self.game.poll() is not None:
            return
        now = thread_times(self.game.pid)
        since = self.window_times or {}
        d.log(
            "the game's threads, CPU ticks since its window's place last changed: "
            + ", ".join(f"{tid}: {t - since.get(tid, 0)}" for tid, t in sorted(now.items()))
        )
        try:
            p = subprocess.run(
                ["winedbg", "--command", "bt all"], env=self.env(), capture_output=True, timeout=60
            )
        except subprocess.TimeoutExpired:
            d.log("winedbg gave no backtrace within 60 s")
            return
        # Only the game's own threads, of every process of the prefix.
        blocks = re.split(r"^Backtracing for ", p.stdout.decode(errors="replace"), flags=re.M)
        mine = [
            b
            for b in blocks
            if b.split("\n", 1)[0].endswith(".exe):") and "rumo" in b.split("\n", 1)[0].lower()
        ]
        d.log(
            "backtraces of the game (winedbg):\n" + "\n".join("Backtracing for " + b for b in mine)
        )

    def exit_status(self, what, keys=(), timeout=START_TIMEOUT):
        """Holds the keys until the game ends; its status."""
        self.down(*keys)
        try:
            return self.game.wait(timeout)
        except subprocess.TimeoutExpired:
            raise d.Failure(f"the game did not end within {timeout} s of {what}")
        finally:
            self.up(*keys)


def folder_of(zip_path, work):
    with zipfile.ZipFile(zip_path) as z:
        top = {n.split("/", 1)[0] for n in z.namelist()}
        d.check(len(top) == 1, f"{zip_path} holds more than one folder: {sorted(top)}")
        z.extractall(work)
    return os.path.join(work, top.pop())


class Cases:
    def __init__(self, s, folder, refs, pics, english):
        self.s, self.folder, self.refs = s, folder, refs
        self.game = os.path.join(folder, "rumo-a-praia.exe")
        self.door = os.path.join(folder, "Rumo a Praia.exe")
        self.menus, self.ov = d.Menus(pics), d.Overlays(pics)
        self.english = d.Menus(english)
        self.sea = Sea(pics, "Barreira1")
        self.p1 = d.player_frames(pics["Objeto1b"])
        self.p2 = d.player_frames(pics["Objeto2b"])

    def same(self, shot, name, play=False):
        ref = self.refs[name]
        if play:
            wrong = self.sea.difference(shot, ref)
        else:
            wrong = sum(
                shot.rgb[i : i + 3] != ref.rgb[i : i + 3] for i in range(0, len(shot.rgb), 3)
            )
        if wrong:
            self.s.keep(shot, f"failed-{name}")
            raise d.Failure(f"{wrong} pixels of the {name} differ from the Linux game's")

    def at_start(self, sh):
        return (
            self.ov.screen_overlay(sh) == "barrier"
            and d.match(sh, self.p1["down"], *START1) >= 0.98
            and d.match(sh, self.p2["down"], *START2) >= 0.98
        )

    def root(self, menus=None):
        menus = menus or self.menus
        self.s.move(*d.NEUTRAL)
        return self.s.wait_start("the root menu", lambda sh: menus.root(sh) == 1)

    def play_and_dialog(self):
        """The game as designed: root menu, Enter, screen 1, the W place,
        Escape, each screen what the Linux game draws."""
        s = self.s
        s.start(self.game)
        shot = self.root()
        self.same(shot, "root")
        shot, _ = s.press_until(
            "screen 1 after Enter",
            ("Return",),
            lambda sh: self.at_start(sh) and self.sea.whole(sh) is not None,
        )
        self.same(shot, "screen1", play=True)
        s.keep(shot, "screen1")

        self.w_place_moves_boat2()
        shot, _ = s.press_until(
            "the exit dialog after Escape", ("Escape",), lambda sh: self.menus.dialog(sh)
        )
        self.same(shot, "dialog")
        s.keep(shot, "dialog")

    def w_place_moves_boat2(self):
        def boat2_up(sh):
            up = d.locate(sh, self.p2["up"], [START2[0]], range(91, START2[1]))
            return up and d.match(sh, self.p1["down"], *START1) >= 0.98

        self.s.key_code(W_PLACE, True)
        try:
            self.s.wait_for("boat 2 up and boat 1 still, with the W place held", boat2_up)
        finally:
            self.s.key_code(W_PLACE, False)

    def w_place_french(self):
        """Under a French layout the key at the W place, Z there, still
        moves boat 2: DirectInput reports keys by place, as wine does."""
        layout = ["/usr/bin/setxkbmap", "-display", self.s.display, "-layout"]
        subprocess.run(layout + ["fr"], check=True, env=d.Session.env(self.s))
        try:
            self.s.start(self.game)
            self.root()
            self.s.press_until("screen 1 after Enter", ("Return",), self.at_start)
            self.w_place_moves_boat2()
        finally:
            subprocess.run(layout + ["us"], check=True, env=d.Session.env(self.s))

    def escape_in_root_menu(self):
        self.s.start(self.game)
        self.root()
        status = self.s.exit_status("Escape in the root menu", ("Escape",))
        d.check(status == 0, f"Escape in the root menu ended with status {status}, not 0")

    def gamepads_no_pad(self):
        """--gamepads with no pad (none is asked of wine): SDL starts quietly,
        and the keys play as without the option."""
        self.s.start(self.game, "--gamepads")
        self.root()
        self.s.press_until(
            "screen 1 with --gamepads",
            ("Return",),
            lambda sh: self.ov.screen_overlay(sh) == "barrier",
        )
        self.s.press_until("the exit dialog", ("Escape",), lambda sh: self.menus.dialog(sh) == 2)
        d.check(not self.s.stderr().strip(), f"--gamepads: the game wrote {self.s.stderr()!r}")

    def imports(self):
        """Both programs, SDL and the library linked in, import only
        Windows' own DLLs."""
        own = {
            "advapi32.dll", "ddraw.dll", "dsound.dll", "gdi32.dll", "imm32.dll", "kernel32.dll",
            "msvcrt.dll", "ole32.dll", "oleaut32.dll", "setupapi.dll", "shell32.dll",
            "user32.dll", "version.dll", "winmm.dll",
        }  # fmt: skip
        for exe in (self.game, self.door):
            dump = subprocess.run(
                ["i686-w64-mingw32-objdump", "-p", exe], capture_output=True, text=True, check=True
            ).stdout
            dlls = {line.split(":", 1)[1].strip().lower() for line in dump.splitlines()
                    if "DLL Name:" in line}  # fmt: skip
            d.check(dlls and dlls <= own, f"{exe} imports {sorted(dlls - own)} beyond Windows' own")

    def ctrl_c(self):
        """Ctrl+C in the console that started the game (SIGINT to wine, which
        hands it on as the console's event): a quiet end with status 130."""
        self.s.start(self.game)
        self.root()
        self.s.game.send_signal(signal.SIGINT)
        status = self.s.exit_status("Ctrl+C")
        d.check(status == 130, f"Ctrl+C ended the game with status {status}, not 130")
        d.check(not self.s.stderr().strip(), f"Ctrl+C: the game wrote {self.s.stderr()!r}")

    def close_button(self):
        """With --desktop the window's close button ends the game with status
        0; wine draws the frame, whose close button is the title bar's last."""
        self.s.start(self.game, "--desktop")
        self.root()
        self.s.input.move(CLIENT[0] + W - 9, CLIENT[1] - 10)
        self.s.input.button(True)
        self.s.input.button(False)
        status = self.s.exit_status("a click on the close button")
        d.check(status == 0, f"the close button ended the game with status {status}, not 0")

    def options(self):
        """The same command line as on Linux, answered before any window."""
        # clang-format off
        table = [
            (["--version"], 0, "stdout", "rumo-a-praia 1.0"),
            (["--help"], 0, "stdout", "--fps N"),
            (["--fps", "0"], 2, "stderr", 'whole number from 1 to 1000, not "0"'),
            (["--fast"], 2, "stderr", 'unknown option "--fast"'),
        ]
        for args, want, stream, words in table:
            self.s.start(self.game, *args)
            status = self.s.exit_status(" ".join(args))
            text = self.s.stdout() if stream == "stdout" else self.s.stderr()
            d.check(status == want, f"{args}: status {status}, not {want}")
            d.check(words in text, f"{args}: no {words!r} on {stream}: {text!r}")
        # The help whole in both languages: its last line is the first that a
        # catalog reader cutting a translation short would lose.
        for lang, last in (
            ("en_US.UTF-8", '"Fullscreen" passes it.'),
            ("pt_BR.UTF-8", 'A ação "Tela cheia" da entrada da área de trabalho a passa.'),
        ):
            self.s.start(self.game, "--help", lang=lang)
            status = self.s.exit_status(f"--help in {lang}")
            lines = self.s.stdout().splitlines()
            d.check(status == 0, f"--help in {lang}: status {status}, not 0")
            d.check(
                lines and lines[-1].strip() == last,
                f"--help in {lang} does not end in {last!r}: {self.s.stdout()!r}",
            )

    def missing_picture(self):
        """A picture of screen 2 gone: refused by name before play, in a box
        and on stderr, in English and in Portuguese, with status 1."""
        broken = os.path.join(self.s.work, "missing")
        shutil.copytree(self.folder, broken)
        os.remove(os.path.join(broken, "Arquivos", "Imagens", "Praia1.bmp"))
        for lang, words in (
            ("en_US.UTF-8", 'cannot use picture "Arquivos//Imagens//Praia1.bmp": missing.'),
            ("pt_BR.UTF-8", 'imagem "Arquivos//Imagens//Praia1.bmp": arquivo não encontrado.'),
        ):
            self.s.start(os.path.join(broken, "rumo-a-praia.exe"), lang=lang)
            deadline = time.monotonic() + START_TIMEOUT
            while "Praia1.bmp" not in self.s.stderr():
                self.s.alive()
                d.check(time.monotonic() < deadline, f"{lang}: Praia1.bmp never named on stderr")
                time.sleep(0.1)
            d.check(words in self.s.stderr(), f"{lang}: not {words!r}: {self.s.stderr()!r}")
            # The box waits for a key; Enter closes it.
            status = self.s.exit_status("Enter on the message box", ("Return",))
            d.check(status == 1, f"{lang}: a missing picture ended with status {status}, not 1")

    def door_pace(self):
        """The launcher in English: the English menus, then screen 1 at 200
        frames a second, counted by the sea's rows."""
        s = self.s
        s.start(self.door)
        self.root(self.english)
        s.press_until("screen 1 from the launcher", ("Return",), self.at_start)
        # Shots for 12 s, and the rate of each stretch of at least 2 s, within
        # the bounds that the shots' own times and the sea's rests allow.
        # Under wine a frame copies the whole window to the X server, and
        # while the Linux passes build and test beside it the game cannot
        # always draw 200 a second (188 to 194 measured); late frames then
        # restart the schedule, by design. So: no stretch surely faster than
        # 204, one at least that may be at 196 or more, and the median of the
        # estimates above 180 (--fps 120 or an unpaced game fail either way).
        marks = []
        end = time.monotonic() + 12
        while time.monotonic() < end:
            before = time.monotonic()
            shot = s.shot()
            offset = self.sea.offset(shot)
            d.check(offset is not None, "the sea is not on screen 1")
            marks.append((before, time.monotonic(), offset))
            # Few shots: each costs the X server and wine a frame's copy.
            time.sleep(0.4)
        stretches, first = [], 0
        for i in range(1, len(marks)):
            if marks[i][0] - marks[first][1] >= 2:
                steps = sum(
                    (b[2] - a[2]) % SEA_ROWS
                    for a, b in zip(marks[first:i], marks[first + 1 : i + 1])
                )
                frames = steps / SEA_STEPS_PER_FRAME
                a, b = marks[first], marks[i]
                stretches.append(
                    (
                        (frames - SEA_REST) / (b[1] - a[0]),
                        frames / ((b[0] + b[1] - a[0] - a[1]) / 2),
                        (frames + SEA_REST) / (b[0] - a[1]),
                    )
                )
                first = i
        d.check(len(stretches) >= 4, f"only {len(stretches)} stretches of 2 s in 12 s of shots")
        median = sorted(r for _, r, _ in stretches)[len(stretches) // 2]
        d.log(
            f"--fps 200 under wine: {median:.1f} frames a second, the median of "
            f"{len(stretches)} stretches: "
            + ", ".join(f"{r:.1f} ({lo:.1f} to {hi:.1f})" for lo, r, hi in stretches)
        )
        d.check(
            max(lo for lo, _, _ in stretches) <= 204
            and max(hi for _, _, hi in stretches) >= 196
            and median >= 180,
            f"the launcher's game was not held at 200 frames a second (median {median:.1f})",
        )

    def door_portuguese(self):
        """The launcher in Portuguese: the Portuguese menus; its status is the
        game's."""
        self.s.start(self.door, lang="pt_BR.UTF-8")
        self.root()
        status = self.s.exit_status("Escape in the root menu", ("Escape",))
        d.check(status == 0, f"the launcher ended with status {status}, not 0")


CASES = [
    "options",
    "play_and_dialog",
    "w_place_french",
    "escape_in_root_menu",
    "gamepads_no_pad",
    "imports",
    "ctrl_c",
    "close_button",
    "missing_picture",
    "door_pace",
    "door_portuguese",
]


def make_locales(folder):
    os.makedirs(folder, exist_ok=True)
    for name in ("en_US", "pt_BR"):
        subprocess.run(
            ["localedef", "-i", name, "-f", "UTF-8", os.path.join(folder, name + ".UTF-8")],
            check=True,
            capture_output=True,
        )


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--zip", required=True)
    ap.add_argument("--native", required=True, help="the Linux game, for the reference screens")
    ap.add_argument("--pictures", required=True, help="the folder holding Arquivos")
    ap.add_argument("--shots", required=True)
    ap.add_argument("--case", action="append", help="run this case only (more than once: these)")
    ap.add_argument("--reference", help=argparse.SUPPRESS)
    ap.add_argument("--booted", metavar="WORK", help="use (and then remove) the WORK of --boot")
    if sys.argv[1:2] == ["--boot"] and len(sys.argv) == 3:
        os.makedirs(sys.argv[2])
        status, said = boot(sys.argv[2])
        sys.stderr.write(said)
        return status
    args = ap.parse_args()
    if args.reference:
        d.game_run.private_display()
        reference(args)
        return 0
    d.game_run.private_display()
    work = args.booted or tempfile.mkdtemp(prefix="wine-test-")
    try:
        refs_dir = os.path.join(work, "reference")
        os.makedirs(refs_dir)
        env = {k: v for k, v in os.environ.items() if not k.startswith(("DISPLAY", "WITH_XVFB"))}
        linux = subprocess.Popen(
            [sys.executable, "-B", os.path.abspath(__file__), *sys.argv[1:]]
            + ["--reference", refs_dir],
            env=env,
        )
        folder = folder_of(args.zip, work)
        make_locales(os.path.join(work, "locales"))
        with Wine(args, work) as s:
            if not args.booted:
                status, said = boot(work)
                d.check(status == 0, f"wineboot --init failed: {said}")
            s.set_up()
            d.check(linux.wait(600) == 0, "the Linux game's reference screens failed")
            refs = {}
            for name in ("root", "screen1", "dialog"):
                with open(os.path.join(refs_dir, name + ".rgb"), "rb") as f:
                    refs[name] = d.Shot(f.read())
            pics = d.load_pictures(args.pictures)
            english = dict(pics, **d.load_pictures(os.path.join(folder, "en")))
            cases = Cases(s, folder, refs, pics, english)

            def diagnose(name):
                s.diagnose()
                subprocess.run(
                    [
                        "/usr/bin/import",
                        "-window",
                        "root",
                        os.path.join(s.shots, f"desktop-{name}.png"),
                    ],
                    env=d.Session.env(s),
                )

            passed, failed = d.run_cases(
                "windows",
                cases,
                args.case or CASES,
                (d.Failure, subprocess.TimeoutExpired),
                on_failure=diagnose,
                after=s.finish,
            )
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return d.cases_summary(passed, failed)


if __name__ == "__main__":
    sys.exit(main())
