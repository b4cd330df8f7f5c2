"""The CPU of the game and of the X server with --fullscreen at --fps 200 in
the root menu, against the plain 800 x 600 window at the same pace, side by
side in one private Xvfb for each screen (1920 x 1080 and 3840 x 2160 unless
given): the game's own share of a core, the server's, and each against x1.
Prints figures; nothing passes or fails.

    fullscreen.py GAME [SECONDS [SCREEN...]]
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "tools"))
import game_run  # noqa: E402


def ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def measure(game, args, seconds):
    """The shares of a core of the game and of the server over `seconds`,
    after two seconds to settle in the root menu."""
    env = {"DISPLAY": os.environ["DISPLAY"], "PATH": "/usr/bin:/bin", "HOME": os.environ["HOME"]}
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    p = subprocess.Popen([game, "--fps", "200", *args], cwd=root, env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)  # fmt: skip
    server = int(os.environ["WITH_XVFB_PID"])
    try:
        time.sleep(2)
        g0, s0, t0 = ticks(p.pid), ticks(server), time.monotonic()
        time.sleep(seconds)
        g1, s1, t1 = ticks(p.pid), ticks(server), time.monotonic()
    finally:
        p.terminate()
        p.wait()
    hz = os.sysconf("SC_CLK_TCK") * (t1 - t0)
    return (g1 - g0) / hz, (s1 - s0) / hz


def inner(game, seconds):
    screen = os.environ["RUMO_XVFB_SCREEN"]
    plain = measure(game, [], seconds)
    fitted = measure(game, ["--fullscreen"], seconds)
    print(f"{screen}: x1 game {plain[0]:.0%} server {plain[1]:.0%} total {sum(plain):.0%}; "
          f"--fullscreen game {fitted[0]:.0%} server {fitted[1]:.0%} total {sum(fitted):.0%}; "
          f"game {fitted[0] / plain[0]:.2f} x, total {sum(fitted) / sum(plain):.2f} x")  # fmt: skip


def main():
    game = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    if os.environ.get("WITH_XVFB_DISPLAY"):
        return inner(game, seconds)
    screens = sys.argv[3:] or ["1920x1080x24", "3840x2160x24"]
    for screen in screens:
        env = {**os.environ, "RUMO_XVFB_SCREEN": screen}
        subprocess.run([game_run.WITH_XVFB, sys.executable, "-B", os.path.abspath(__file__),
                        game, str(seconds)], env=env, check=True)  # fmt: skip


if __name__ == "__main__":
    main()
