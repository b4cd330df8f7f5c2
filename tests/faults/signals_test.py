#!/usr/bin/python3
"""SIGINT, SIGTERM, SIGHUP and SIGQUIT end the game quietly with status 128 +
the signal's number, nothing on stderr, at every moment: 20 moments spread
over the first 100 ms of main, right after the first frame, in the root
menu's loop, while the window opens, in play, with a missing picture's
message box up (which must go too), while the X server does not answer and,
with no game, while --help is written, and leave no SysV shared memory
behind. A signal ignored from the start (nohup) stays ignored. Each signal
is sent at a moment the test has seen come; a moment that never comes fails.

The box's runs preload HOLD_KILL, which holds the signal thread for a
moment after it has taken the box down and before it ends the game; the
runs while the window opens preload HOLD_SHMGET, which holds the game there
once the library has made its screen's shared memory.

Usage: signals_test.py GAME DATA_DIR PRESENT_COUNTER HOLD_KILL HOLD_SHMGET
"""

import concurrent.futures
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import game_run  # noqa: E402

SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT)
# Counted from main's first instruction, which blocks them: before it (the
# dynamic loader, a sanitizer's start) a signal takes its default action,
# which tests nothing of the game. From there on only the game's own 128 + N
# will do. While allegro_init waits on a stopped X server, the library's
# handlers would abort were they not blocked.
STARTUP_MOMENTS_MS = [5 * i for i in range(20)]
# Where the game's thread waits for an X server that does not answer.
X_WAIT_CALLS = game_run.syscalls("poll", "ppoll", "read", "recvfrom", "recvmsg")
WRITE_CALLS = game_run.syscalls("write", "writev")
DEADLINE = 30


class Failure(Exception):
    pass


def blocked(pid):
    """Whether the game's main thread has the four signals blocked."""
    try:
        with open(f"/proc/{pid}/task/{pid}/status") as f:
            for line in f:
                if line.startswith("SigBlk:"):
                    mask = int(line.split()[1], 16)
                    return all(mask & (1 << (s - 1)) for s in SIGNALS)
    except (FileNotFoundError, ProcessLookupError):
        pass
    return False


def game_thread_syscall(pid):
    """The system call the game's own thread is in."""
    tid = game_run.game_thread(pid)
    return None if tid is None else game_run.syscall_of(pid, tid)


class Run:
    """One start of the game, ended by one signal at one moment."""

    def __init__(
        self, setup, sig, moment, args=(), counted=False, data=None, wrapper=(), held=None
    ):
        self.setup, self.sig, self.moment = setup, sig, moment
        self.err = os.path.join(setup.work, f"{sig.name}-{moment}-{id(self)}.err")
        self.log = self.err[:-4] + ".log"
        env = dict(os.environ)
        if counted:
            env.update(RUMO_PROBE_LOG=self.log, RUMO_PROBE_EVERY="8", LD_PRELOAD=setup.preload)
        if held:
            env.update(LD_PRELOAD=setup.hold_preloads[held])
        self.started = time.time()
        with open(self.err, "wb") as err:
            # Popen returns once the exec has succeeded: time 0 of start-up.
            self.game = subprocess.Popen(
                [*wrapper, setup.game, *args], cwd=data or setup.data, stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=err, env=env,
            )  # fmt: skip
        self.t0 = time.monotonic()
        setup.started.append(self.game)

    def log_lines(self):
        try:
            with open(self.log) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def wait_for(self, what, test):
        deadline = time.monotonic() + DEADLINE
        while not test():
            if self.game.poll() is not None:
                raise Failure(f"{self.name()}: the game ended (status {self.game.returncode}) "
                              f"before {what}")  # fmt: skip
            if time.monotonic() > deadline:
                raise Failure(f"{self.name()}: {what} never came in {DEADLINE} s")
            time.sleep(0.002)

    def presents(self, lines=None):
        """Presents so far, by the counter's last p line."""
        count = 0
        for line in self.log_lines() if lines is None else lines:
            if line.startswith("p "):
                count = int(line.split()[2])
        return count

    def name(self):
        return f"SIG{self.sig.name[3:]} {self.moment}"

    def end(self):
        """Sends the signal and checks how the game ends."""
        if self.game.poll() is not None:
            raise Failure(f"{self.name()}: the game ended (status {self.game.returncode}) "
                          "before the signal")  # fmt: skip
        main_ran = blocked(self.game.pid)
        self.game.send_signal(self.sig)
        sent_ms = (time.monotonic() - self.t0) * 1000
        try:
            status = self.game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure(f"{self.name()}: still running 10 s after the signal")
        with open(self.err, errors="replace") as f:
            err = f.read()
        if err:
            raise Failure(f"{self.name()}: stderr: {err.strip()}")
        left = game_run.segments_left(self.game.pid, self.started)
        if left:
            raise Failure(f"{self.name()}: SysV shared memory left behind: {left}")
        if status == 128 + self.sig:
            return "by the game"
        raise Failure(f"{self.name()}: status {status} (expected {128 + self.sig}), "
                      f"sent {sent_ms:.1f} ms after exec, signals blocked: {main_ran}")  # fmt: skip


class Setup:
    """What every run shares: the game, its pictures, the preloads and the work folder."""

    def __init__(self, game, data, counter, holds, work):
        self.game, self.data, self.work = game, data, work
        self.started = []
        self.preload = game_run.preload(game, counter)
        self.hold_preloads = {name: game_run.preload(game, hold) for name, hold in holds.items()}
        # The pictures less the beach of screens 2 and 3.
        self.no_beach = os.path.join(work, "no beach")
        pictures = os.path.join(self.no_beach, "Arquivos", "Imagens")
        os.makedirs(pictures)
        source = os.path.join(data, "Arquivos", "Imagens")
        for name in os.listdir(source):
            if name != "Praia1.bmp":
                os.symlink(os.path.join(source, name), os.path.join(pictures, name))

    def stop_all(self):
        for game in self.started:
            if game.poll() is None:
                game.kill()
                game.wait()


def startup(setup, sig, moment):
    run = Run(setup, sig, f"{moment} ms into main")
    run.wait_for("main blocking the end signals", lambda: blocked(run.game.pid))
    began = time.monotonic()
    time.sleep(max(0.0, began + moment / 1000 - time.monotonic()))
    return run.end()


def first_frame(setup, sig):
    run = Run(setup, sig, "after the first frame", counted=True)
    run.wait_for("the first frame", lambda: any(x.startswith("first ") for x in run.log_lines()))
    return run.end()


def menu_loop(setup, sig):
    run = Run(setup, sig, "in the root menu's loop", counted=True)
    run.wait_for("200 presents of the root menu", lambda: run.presents() >= 200)
    return run.end()


def window_opening(setup, sig):
    """Once the library has made its screen's shared memory, before it has
    attached it and the window is open."""
    run = Run(setup, sig, "while the window opens", held="shmget")
    run.wait_for(
        "the screen's shared memory", lambda: game_run.segments_of(run.game.pid, run.started)
    )
    return run.end()


def ignored_at_start(setup, sig):
    """Started with the signal ignored, as nohup starts a program: it goes on
    for 100 presents after the signal, then SIGTERM (or SIGINT) ends it."""
    run = Run(setup, sig, "ignored from the start", counted=True,
              wrapper=["env", f"--ignore-signal={sig.name[3:]}"])  # fmt: skip
    run.wait_for("the first frame", lambda: any(x.startswith("first ") for x in run.log_lines()))
    run.game.send_signal(sig)
    after = run.presents() + 100
    run.wait_for(f"100 presents after SIG{sig.name[3:]}", lambda: run.presents() >= after)
    run.sig = signal.SIGINT if sig == signal.SIGTERM else signal.SIGTERM
    return run.end()


def answering(setup, sig):
    """A run that only answers the command line ends through the handlers,
    not the signal thread: the help is held in a full pipe, so the signal
    comes while the game writes it."""
    name = f"SIG{sig.name[3:]} while --help is written"
    read_end, write_end = os.pipe()
    os.set_blocking(write_end, False)
    try:
        while True:
            os.write(write_end, bytes(65536))
    except BlockingIOError:
        pass
    os.set_blocking(write_end, True)
    err = os.path.join(setup.work, f"{sig.name}-help.err")
    try:
        with open(err, "wb") as f:
            game = subprocess.Popen(
                [setup.game, "--help"], stdin=subprocess.DEVNULL, stdout=write_end, stderr=f
            )
        setup.started.append(game)
        os.close(write_end)
        write_end = None
        deadline = time.monotonic() + DEADLINE
        while game_run.syscall_of(game.pid, game.pid) not in WRITE_CALLS:
            if game.poll() is not None:
                raise Failure(f"{name}: ended (status {game.returncode}) before writing")
            if time.monotonic() > deadline:
                raise Failure(f"{name}: never wrote to the full pipe in {DEADLINE} s")
            time.sleep(0.002)
        game.send_signal(sig)
        try:
            status = game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure(f"{name}: still running 10 s after the signal")
    finally:
        os.close(read_end)
        if write_end is not None:
            os.close(write_end)
    with open(err, errors="replace") as f:
        said = f.read().strip()
    if status != 128 + sig or said:
        raise Failure(f"{name}: status {status} (expected {128 + sig}), stderr: {said!r}")
    return "by the game"


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def in_play(setup, sig):
    run = Run(setup, sig, "in play", ["--fps", "200"], counted=True)
    run.wait_for("the first frame", lambda: any(x.startswith("first ") for x in run.log_lines()))
    # Enter on the root menu's first option starts play; screen 1 loads its overlay.
    entered = "load Arquivos//Imagens//Barreira1.bmp"
    xdotool("keydown", "Return")
    try:
        run.wait_for("screen 1", lambda: entered in run.log_lines())
    finally:
        xdotool("keyup", "Return")
    lines = run.log_lines()
    at_entry = run.presents(lines[: lines.index(entered)])
    run.wait_for("20 frames of play", lambda: run.presents() >= at_entry + 20)
    return run.end()


def server_stopped(setup, sig):
    run = Run(setup, sig, "with the X server stopped")
    seen = [0]  # checks in a row that found the game's thread waiting

    def waiting():
        try:
            in_wait = game_thread_syscall(run.game.pid) in X_WAIT_CALLS
        except (FileNotFoundError, ProcessLookupError, IndexError):
            in_wait = False
        seen[0] = seen[0] + 1 if in_wait else 0
        return seen[0] >= 25

    run.wait_for("the game waiting on the X server", waiting)
    return run.end()


def children(pid):
    """The processes whose parent is `pid`, with their names."""
    found = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    head, rest = f.read().rsplit(")", 1)
                if int(rest.split()[1]) == pid:
                    found[int(entry)] = head.split("(", 1)[1]
            except (FileNotFoundError, ProcessLookupError, IndexError):
                pass
    return found


def gone(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except FileNotFoundError:
        return True


def box_windows():
    found = subprocess.run(["xdotool", "search", "--name", "^xmessage$"], capture_output=True)
    return found.stdout.split()


# What puts a box up: a missing picture, with the window open; and a word
# of its stderr line.
BOXES = {
    "picture": dict(data="no_beach", args=(), said="Praia1.bmp"),
}


def box_up(setup, sig, cause):
    """The game shows a message box and waits. Run alone on the display, so
    that the one box there is this game's."""
    box = BOXES[cause]
    run = Run(
        setup, sig, f"with the {cause} message box up", args=box["args"],
        data=getattr(setup, box["data"]), held="kill",
    )  # fmt: skip
    boxes = []

    def box_shows():
        boxes[:] = [p for p, name in children(run.game.pid).items() if name == "xmessage"]
        return boxes and box_windows()

    try:
        run.wait_for("the message box", box_shows)
    except Failure as e:
        with open(run.err, errors="replace") as f:
            said = f.read().strip()
        kids = children(run.game.pid)
        raise Failure(f"{e}; the game's children: {kids}, boxes on the display: {box_windows()}, "
                      f"stderr: {said}")  # fmt: skip
    # The line on stderr came before the box; the signal must add nothing.
    with open(run.err) as f:
        said = f.read()
    if box["said"] not in said:
        raise Failure(f"{run.name()}: stderr does not name {box['said']}: {said}")
    open(run.err, "w").close()
    ended = run.end()
    # The box's process first, then its window: a loaded X server may take
    # its time over a client that has gone.
    for what, done in (
        ("its process", lambda: gone(boxes[0])),
        ("its window", lambda: not box_windows()),
    ):
        deadline = time.monotonic() + DEADLINE
        while not done():
            if time.monotonic() > deadline:
                if not gone(boxes[0]):
                    os.kill(boxes[0], signal.SIGKILL)
                raise Failure(f"{run.name()}: the box outlived the game ({what})")
            time.sleep(0.01)
    return ended


def main():
    game_run.private_display()
    game, data, counter, hold_kill, hold_shmget = (os.path.abspath(a) for a in sys.argv[1:6])
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    # A shell starts a background job with SIGINT and SIGQUIT ignored, and
    # the game keeps a signal ignored that it was started with.
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    signal.signal(signal.SIGQUIT, signal.SIG_DFL)
    # A SIGQUIT that meets the dynamic loader dumps no core.
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    server = int(os.environ["WITH_XVFB_PID"])
    results, failures = [], []

    def collect(futures):
        for f in futures:
            try:
                results.append(f.result())
            except Failure as e:
                failures.append(str(e))

    def attempt(run, *args):
        try:
            results.append(run(*args))
        except Failure as e:
            failures.append(str(e))

    began = time.monotonic()

    def done(what):
        # Where the time went, should the runner time the test out.
        print(f"signals: {what} done at {time.monotonic() - began:.1f} s", flush=True)

    with tempfile.TemporaryDirectory(
        prefix="faults-signals.", dir=os.environ.get("TMPDIR")
    ) as work:
        setup = Setup(game, data, counter, {"kill": hold_kill, "shmget": hold_shmget}, work)
        try:
            with concurrent.futures.ThreadPoolExecutor(8) as pool:
                jobs = [
                    pool.submit(startup, setup, s, m) for s in SIGNALS for m in STARTUP_MOMENTS_MS
                ]
                jobs += [pool.submit(first_frame, setup, s) for s in SIGNALS]
                jobs += [pool.submit(menu_loop, setup, s) for s in SIGNALS]
                jobs += [pool.submit(ignored_at_start, setup, s) for s in SIGNALS]
                jobs += [pool.submit(answering, setup, s) for s in SIGNALS]
                jobs += [pool.submit(window_opening, setup, s) for s in SIGNALS]
                collect(jobs)
            done("start-up, first frame, root menu, ignored and window opening runs")
            # One window at a time on the display, for the keys and the box.
            for s in SIGNALS:
                attempt(in_play, setup, s)
                for cause in BOXES:
                    attempt(box_up, setup, s, cause)
            done("play and message box runs")
            os.kill(server, signal.SIGSTOP)
            try:
                with concurrent.futures.ThreadPoolExecutor(4) as pool:
                    collect([pool.submit(server_stopped, setup, s) for s in SIGNALS])
            finally:
                os.kill(server, signal.SIGCONT)
            done("stopped server runs")
        finally:
            setup.stop_all()

    runs = len(results) + len(failures)
    for f in failures:
        print(f, file=sys.stderr)
    print(f"signals: {len(results)} of {runs} runs ended quietly with 128 + the signal")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
