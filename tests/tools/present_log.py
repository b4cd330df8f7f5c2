#!/usr/bin/env python3
"""Reads the logs that present_counter.cpp writes and prints their figures.

  present_log.py rate LOG [--since NS] [--until NS] [--after N] [--every N]
                 --stretch S [--digits D]
      the presents a second of the selected presents: the median over
      stretches of S presents, then the rate over them all, then the number
      of stretches
  present_log.py pace LOG --fps N --since NS --seconds S
      one row of the --fps table: the rate held, the presents, the drift,
      the presents in each second and the spread of the intervals
  present_log.py window --seconds S --game LOG SINCE... --bare LOG SINCE...
      the table of game against bare in a window, from runs paired in order

Times are CLOCK_REALTIME nanoseconds, as the log writes them.
"""

import argparse
import statistics
import sys


def presents(path, since=None, until=None, after=0, every=1):
    """The (number, time) of the logged presents between the instants since
    and until, numbered above after and a multiple of every."""
    out = []
    with open(path) as log:
        for line in log:
            f = line.split()
            if len(f) != 3 or f[0] != "p":
                continue
            t, n = int(f[1]), int(f[2])
            if since is not None and t < since or until is not None and t > until:
                continue
            if n > after and n % every == 0:
                out.append((n, t))
    return out


def first(path):
    """The fields of the log's first line: ns from start to the first
    present, ns paused before it, resident KiB."""
    with open(path) as log:
        for line in log:
            f = line.split()
            if f and f[0] == "first":
                return [int(v) for v in f[1:4]]
    raise SystemExit(f"{path}: no first present")


def stretch_rates(ps, size):
    """Presents a second over back-to-back stretches of size presents, from
    the first present on, by the counter's numbers: a moment in which the
    machine ran something else then weighs on one stretch only."""
    rates = []
    start = 0
    for i in range(1, len(ps)):
        if ps[i][0] - ps[start][0] == size:
            rates.append(size * 1e9 / (ps[i][1] - ps[start][1]))
            start = i
    return rates


def overall_rate(ps):
    """Presents a second from the first selected present to the last."""
    return (ps[-1][0] - ps[0][0]) * 1e9 / (ps[-1][1] - ps[0][1])


def rate(ps, size):
    """The median stretch rate, the overall rate and the number of stretches."""
    rates = stretch_rates(ps, size)
    if not rates:
        return 0.0, 0.0, 0
    return statistics.median(rates), overall_rate(ps), len(rates)


def pace_row(ps, n, since, seconds):
    times = [t for _, t in ps]
    intervals = sorted((b - a) / 1e6 for a, b in zip(times, times[1:]))
    count = len(times)

    def at(q):
        return intervals[int(len(intervals) * q)]

    spread = f"{at(0.01):.3f}/{at(0.5):.3f}/{at(0.99):.3f}"
    per = [0] * seconds
    for t in times:
        s = (t - since) // 1000000000
        if s < seconds:
            per[s] += 1
    quick = sum(1 for a, b in zip(times, times[1:]) if b - a < 5e8 / n)
    span = times[-1] - times[0]
    held = (count - 1) / (span / 1e9)
    drift = span / 1e6 - (count - 1) * 1000 / n
    return (
        f"  {n:6d} {held:9.2f} {(held / n - 1) * 100:+8.2f}% {count:9d} {seconds * n:9d}"
        f" {drift:+10.1f} {min(per):7d}..{max(per):<7d}  {spread:<22s} {quick:5d}"
    )


def window_table(seconds, game_runs, bare_runs):
    """Frames a second on screen 1, start-up and resident size, game against
    bare: medians over the runs, ratios the median of the per-run ratios."""

    def fps(run):
        path, since = run
        r, _, _ = rate(presents(path, since, since + seconds * 1000000000, every=32), 32)
        return float(f"{r:.1f}")

    game_fps = [fps(r) for r in game_runs]
    bare_fps = [fps(r) for r in bare_runs]
    game_first = [first(path) for path, _ in game_runs]
    bare_first = [first(path) for path, _ in bare_runs]
    game_start = [f[0] for f in game_first]
    less_pause = [f[0] - f[1] for f in game_first]
    bare_start = [f[0] for f in bare_first]
    game_rss = [f[2] for f in game_first]
    bare_rss = [f[2] for f in bare_first]

    def ratio(a, b):
        return statistics.median([float(f"{x / y:.4f}") for x, y in zip(a, b)])

    def row(name, digits, a, b, scale=1):
        ga, gb = statistics.median(a) / scale, statistics.median(b) / scale
        return f"  {name:<44s} {ga:10.{digits}f} {gb:10.{digits}f} {ratio(a, b):7.3f}"

    ms = 1e6
    return [
        f"  {'':<44s} {'game':>10s} {'bare':>10s} {'ratio':>7s}",
        row(f"frames per second on screen 1 ({seconds} s a run)", 0, game_fps, bare_fps),
        row("start-up to the first frame, ms", 1, game_start, bare_start, ms),
        row("  less the root menu's 200 ms entry pause, ms", 1, less_pause, bare_start, ms),
        row("resident at the first frame, KiB", 0, game_rss, bare_rss),
        "  frames per second, run by run: game "
        + " ".join(f"{v:.1f}" for v in game_fps)
        + "; bare "
        + " ".join(f"{v:.1f}" for v in bare_fps),
    ]


def main(argv):
    parser = argparse.ArgumentParser(description="Figures from present_counter's logs.")
    sub = parser.add_subparsers(dest="command", required=True)
    r = sub.add_parser("rate")
    r.add_argument("log")
    r.add_argument("--since", type=int)
    r.add_argument("--until", type=int)
    r.add_argument("--after", type=int, default=0)
    r.add_argument("--every", type=int, default=1)
    r.add_argument("--stretch", type=int, required=True)
    r.add_argument("--digits", type=int, default=2)
    p = sub.add_parser("pace")
    p.add_argument("log")
    p.add_argument("--fps", type=int, required=True)
    p.add_argument("--since", type=int, required=True)
    p.add_argument("--seconds", type=int, required=True)
    w = sub.add_parser("window")
    w.add_argument("--seconds", type=int, required=True)
    w.add_argument("--game", nargs=2, action="append", metavar=("LOG", "SINCE"), default=[])
    w.add_argument("--bare", nargs=2, action="append", metavar=("LOG", "SINCE"), default=[])
    a = parser.parse_args(argv)

    if a.command == "rate":
        ps = presents(a.log, a.since, a.until, a.after, a.every)
        median, overall, count = rate(ps, a.stretch)
        print(f"{median:.{a.digits}f} {overall:.{a.digits}f} {count}")
    elif a.command == "pace":
        until = a.since + a.seconds * 1000000000
        print(pace_row(presents(a.log, a.since, until), a.fps, a.since, a.seconds))
    else:
        runs = [[(path, int(since)) for path, since in group] for group in (a.game, a.bare)]
        print("\n".join(window_table(a.seconds, *runs)))


if __name__ == "__main__":
    main(sys.argv[1:])
