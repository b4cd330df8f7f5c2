"""The CPU the pads' thread ("rumo-pads") uses, with --gamepads --fps 200 in
the root menu of a private Xvfb: with no pad, with two pads at rest, and
with two pads whose sticks move 250 times a second. Pads are the shim's
FIFOs (tests/tools/pad_shim.cpp) read by SDL's own Linux driver. Prints
figures; nothing passes or fails.

    pads.py GAME SHIM [SECONDS]
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "tools"))
import game_run  # noqa: E402

EV_SYN, EV_ABS, ABS_X = 0, 3, 0


def pad_thread(pid, deadline):
    while time.monotonic() < deadline:
        for tid in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{tid}/comm") as f:
                    if f.read().strip() == "rumo-pads":
                        return tid
            except FileNotFoundError:
                pass
        time.sleep(0.05)
    sys.exit("pads.py: the game has no rumo-pads thread")


def cpu_seconds(pid, tid):
    """The thread's time on a core, to the nanosecond (stat counts ticks)."""
    with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
        return int(f.read().split()[0]) / 1e9


def run(game, shim, root, folder, pads, moving, seconds):
    fds = []
    for n in range(pads):
        with open(os.path.join(folder, f"kind{n}"), "w") as f:
            f.write("x360")
        path = os.path.join(folder, f"event{n}")
        os.mkfifo(path)
        fds.append(os.open(path, os.O_RDWR | os.O_NONBLOCK))
    env = {
        "DISPLAY": os.environ["DISPLAY"],
        "PATH": "/usr/bin:/bin",
        "HOME": folder,
        "LD_PRELOAD": game_run.preload(game, shim),
        "RUMO_PROBE_PAD_DIR": folder,
        "SDL_JOYSTICK_DEVICE": ":".join(os.path.join(folder, f"event{n}") for n in range(pads)),
        "SDL_JOYSTICK_DISABLE_UDEV": "1",
        "SDL_JOYSTICK_HIDAPI": "0",
    }
    stop = threading.Event()

    def wiggle():
        value = 0
        while not stop.is_set():
            value = 20000 - value
            for fd in fds:
                os.write(fd, struct.pack("llHHi", 0, 0, EV_ABS, ABS_X, value))
                os.write(fd, struct.pack("llHHi", 0, 0, EV_SYN, 0, 0))
            time.sleep(0.004)

    game = subprocess.Popen(
        [game, "--gamepads", "--fps", "200"],
        cwd=root,
        env=env,
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    try:
        tid = pad_thread(game.pid, time.monotonic() + 30)
        time.sleep(1)  # past the start
        mover = threading.Thread(target=wiggle) if moving else None
        if mover:
            mover.start()
        before, t0 = cpu_seconds(game.pid, tid), time.monotonic()
        time.sleep(seconds)
        used, spent = cpu_seconds(game.pid, tid) - before, time.monotonic() - t0
        stop.set()
        if mover:
            mover.join()
        return 100.0 * used / spent
    finally:
        game.kill()
        game.wait()
        for fd in fds:
            os.close(fd)
        for name in os.listdir(folder):
            os.unlink(os.path.join(folder, name))


def main():
    game_run.private_display()
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    game, shim = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 20
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = tempfile.mkdtemp(prefix="bench-pads-")
    try:
        print(f"== The pads' thread, {seconds:g} s each, % of one core")
        for what, pads, moving in (
            ("no pad", 0, False),
            ("two pads at rest", 2, False),
            ("two pads, sticks moving 250 times a second", 2, True),
        ):
            share = run(game, shim, root, folder, pads, moving, seconds)
            print(f"{what:45s} {share:6.2f} %")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
