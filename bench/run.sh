#!/usr/bin/env bash
# Builds the benchmarks and prints figures; nothing passes or fails.
#
#   bench/run.sh [build-dir]         (default build-bench, a Release build)
#   bench/run.sh --fps [build-dir]   the pace the game holds with --fps N
#
# By default, first the real game code headless (bench_headless): frame
# costs against bare loops, a screen entry, memory and stack over a long
# chain. Then the unchanged game in a real window of a private Xvfb against
# a bare program with the same window and pictures, the presents of both
# counted by the same preloaded library.
#
# With --fps, only the game in a real window, on screen 1, once for each
# rate of BENCH_FPS_RATES (default "60 200 500") for BENCH_FPS_SECONDS (60)
# each: the rate it held, the presents counted against seconds x N, how far
# the last present lies from where an exact clock puts it, and the spread of
# the intervals between presents.
#
# Needs Xvfb and xdotool. BENCH_WINDOW_RUNS (default 7), BENCH_SECONDS (5)
# and BENCH_PASSAGES (10000) trade time for steadier figures; BENCH_GAME
# names another executable to measure in the window.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# The window runs need an X server of their own: run again under with-xvfb.
if [ -z "${WITH_XVFB_DISPLAY:-}" ] || [ "${DISPLAY:-}" != "$WITH_XVFB_DISPLAY" ]; then
    exec "$root/tests/tools/with-xvfb" bash "$0" "$@"
fi
mode=all
if [ "${1:-}" = --fps ]; then
    mode=fps
    shift
fi
build=${1:-$root/build-bench}
runs=${BENCH_WINDOW_RUNS:-7}
seconds=${BENCH_SECONDS:-5}
passages=${BENCH_PASSAGES:-10000}
fps_rates=${BENCH_FPS_RATES:-60 200 500}
fps_seconds=${BENCH_FPS_SECONDS:-60}

if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
else
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j2 --target benchmarks >/dev/null
cd "$root" # the game finds Arquivos in its working directory
game=${BENCH_GAME:-$build/rumo-a-praia}
counter=$build/bench/libbench_present_counter.so

if [ "$mode" = all ]; then
    echo "== Headless: the real game code on a memory screen, against bare loops"
    "$build/bench/bench_headless"
    echo
    "$build/bench/bench_headless" --memory "$passages"
    echo
fi

# ------------------------------------------------------------ real window

tmp=$(mktemp -d)
child="" # the process of ours still running
cleanup() {
    for pid in $child; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

now() { date +%s%N; }

# Polls until a command succeeds; fails after $1 ms or as soon as the
# process $2 has died.
wait_for() {
    local limit=$1 pid=$2
    shift 2
    local end=$(($(now) + limit * 1000000))
    until "$@"; do
        kill -0 "$pid" 2>/dev/null || return 1
        [ "$(now)" -lt "$end" ] || return 1
        sleep 0.01
    done
}

lines() { wc -l <"$1"; }

# Whether the log, after line $2, has a line matching $3 and a present or a
# pause after it.
logged() {
    awk -v from="$2" -v pat="$3" 'NR > from && !hit && $0 ~ pat { hit = 1; next }
        hit && /^(p|rest) / { ok = 1; exit } END { exit !ok }' "$1"
}

gone() { ! kill -0 "$1" 2>/dev/null; }

# Runs an xdotool action, then waits until the program has run a frame whose
# logic met the input the pattern describes (see present_counter.cpp): the
# frame ends in a present, or in a pause when the input ended a screen.
#   seen LOG PID WHAT PATTERN XDOTOOL-ARGS...
seen() {
    local log=$1 pid=$2 what=$3 pattern=$4
    shift 4
    local mark
    mark=$(lines "$log")
    # Now and then an event sent by xdotool never reaches the library's input
    # state; sent again each second until a frame meets it (a repeat of a
    # press already held changes nothing).
    for _ in $(seq 10); do
        xdotool "$@"
        wait_for 1000 "$pid" logged "$log" "$mark" "$pattern" && return 0
        gone "$pid" && break
    done
    {
        echo "the program never saw $what; the end of its log:" >&2
        tail -n 5 "$log" >&2
        exit 1
    }
}

no_keys='^in [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+$'
at() { echo "^in [0-9]+ $1 $2 $3( |\$)"; } # the pointer at x, y with buttons b

# The pointer over root-menu option 1. The library takes it for (400, 300)
# until it sees a motion, and a motion sent as the window opens can go
# unseen: moved again until a frame has met it.
point() {
    local log=$1 pid=$2 mark
    mark=$(lines "$log")
    for _ in $(seq 20); do
        xdotool mousemove 310 310 mousemove 300 300
        wait_for 500 "$pid" logged "$log" "$mark" "$(at 300 300 0)" && return 0
        gone "$pid" && break
    done
    echo "the program never saw the pointer at 300, 300" >&2
    exit 1
}

click() { # log pid x y
    seen "$1" "$2" "the button down at $3, $4" "$(at "$3" "$4" 1)" mousedown 1
    seen "$1" "$2" "the button up at $3, $4" "$(at "$3" "$4" 0)" mouseup 1
}

press() { # log pid key scancode
    seen "$1" "$2" "$3 held" " k$4( |\$)" keydown "$3"
    seen "$1" "$2" "$3 released" "$no_keys" keyup "$3"
}

# Ends the game as a player would: Escape, "yes" in the dialog, Escape in the
# root menu once its entry pause is over; kills it if it is still there.
leave() {
    local log=$1 pid=$2 mark
    press "$log" "$pid" Escape 59
    seen "$log" "$pid" "the pointer at 150, 480" "$(at 150 480 0)" mousemove 150 480
    mark=$(lines "$log")
    click "$log" "$pid" 150 480
    wait_for 10000 "$pid" logged "$log" "$mark" '^rest [0-9]+ 200$' ||
        echo "the root menu's entry pause never came" >&2
    # The game ends on this Escape, with no frame after it to log: sent again
    # each second until the game is gone.
    for _ in $(seq 10); do
        xdotool keydown Escape
        wait_for 1000 "$pid" gone "$pid" && break
    done
    xdotool keyup Escape
    if ! gone "$pid"; then
        echo "the game did not leave by its menus; killed" >&2
        kill "$pid"
    fi
    wait "$pid" 2>/dev/null || true
}

# Starts the game with the counter preloaded and brings it to screen 1:
#   to_screen1 LOG [GAME-OPTIONS...]; sets $child
to_screen1() {
    local log=$1
    shift
    : >"$log"
    xdotool mouseup 1 || true
    BENCH_T0=$(now) BENCH_LOG="$log" LD_PRELOAD="$counter" "$game" "$@" 2>>"$tmp/game.err" &
    child=$!
    wait_for 20000 "$child" grep -q '^first' "$log" || {
        echo "the game did not present a frame" >&2
        cat "$tmp/game.err" >&2
        exit 1
    }
    point "$log" "$child"
    click "$log" "$child" 300 300 # "play": screen 1
    wait_for 10000 "$child" grep -q '^load .*Barreira1.bmp' "$log" || {
        echo "the game did not enter screen 1" >&2
        exit 1
    }
}

# Whether a present was logged at or after the CLOCK_REALTIME instant $2.
presented_after() { awk -v t="$2" '$1 == "p" && $2 >= t { ok = 1; exit } END { exit !ok }' "$1"; }

# Presents per second between two CLOCK_REALTIME instants (ns): the median
# over its stretches of 32 presents, so that a moment in which the machine
# was busy elsewhere does not count for the whole run.
rate() {
    awk -v from="$2" -v to="$3" '
        $1 == "p" && $2 >= from && $2 <= to && $3 % 32 == 0 { if (t) print 32e9 / ($2 - t); t = $2 }' "$1" |
        sort -g | awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# ------------------------------------------------------------ --fps

# One rate: the game on screen 1 with --fps N, every present logged.
fps_run() {
    local n=$1 log="$tmp/fps$1.log"
    BENCH_EVERY=1 to_screen1 "$log" --fps "$n"
    local from=$(($(now) + 1000000000))
    local to=$((from + fps_seconds * 1000000000))
    wait_for $(((fps_seconds + 30) * 1000)) "$child" presented_after "$log" "$to" || {
        echo "the game stopped presenting at --fps $n; the end of its log:" >&2
        grep -v '^p' "$log" | tail -n 5 >&2
        cat "$tmp/game.err" >&2
        exit 1
    }
    leave "$log" "$child"
    child=""
    # Presents in the window; the drift is how far the last lies from where
    # an exact clock puts it, counting from the first.
    awk -v from="$from" -v to="$to" '$1 == "p" && $2 >= from && $2 <= to { print $2 }' "$log" >"$tmp/times"
    awk 'NR > 1 { print ($1 - t) / 1e6 } { t = $1 }' "$tmp/times" | sort -g >"$tmp/intervals"
    local spread
    spread=$(awk '{ v[NR] = $1 } END { printf "%.3f/%.3f/%.3f", v[int(NR * 0.01) + 1], v[int(NR * 0.5) + 1], v[int(NR * 0.99) + 1] }' "$tmp/intervals")
    awk -v n="$n" -v from="$from" -v secs="$fps_seconds" -v spread="$spread" '
        NR == 1 { first = $1 }
        { last = $1; per[int(($1 - from) / 1e9)]++; if (NR > 1 && ($1 - prev) < 5e8 / n) quick++; prev = $1 }
        END {
            count = NR
            held = (count - 1) / ((last - first) / 1e9)
            drift = (last - first) / 1e6 - (count - 1) * 1000 / n
            lo = 1e9; hi = 0
            for (s = 0; s < secs; s++) { if (per[s] < lo) lo = per[s]; if (per[s] > hi) hi = per[s] }
                        printf "  %6d %9.2f %+8.2f%% %9d %9d %+10.1f %7d..%-7d  %-22s %5d\n", n, held,
                (held / n - 1) * 100, count, secs * n, drift, lo, hi, spread, quick + 0
        }' "$tmp/times"
}

if [ "$mode" = fps ]; then
    echo "== Pacing: the game with --fps N in a real window (Xvfb $DISPLAY at 24 bits), screen 1,"
    echo "   $fps_seconds s a rate after 1 s to settle; every present logged"
    printf '  %6s %9s %9s %9s %9s %10s %16s  %-22s %5s\n' "--fps" "held/s" "vs N" "presents" \
        "expected" "drift ms" "per 1 s min..max" "interval ms p1/p50/p99" "quick"
    for n in $fps_rates; do fps_run "$n"; done
    echo "  (drift: the last present's lateness against the first plus presents / N; quick:"
    echo "   intervals under half of 1/N, that is frames run to catch up)"
    exit 0
fi

# ------------------------------------------------------------ game against bare

game_fps=() game_start=() game_pause=() game_rss=()
bare_fps=() bare_start=() bare_rss=()

game_run() {
    local log="$tmp/game$1.log"
    to_screen1 "$log"
    local from=$(($(now) + 1000000000))
    local to=$((from + seconds * 1000000000))
    wait_for $(((seconds + 30) * 1000)) "$child" presented_after "$log" "$to" || {
        echo "the game stopped presenting" >&2
        exit 1
    }
    leave "$log" "$child"
    child=""
    game_fps+=("$(rate "$log" "$from" "$to")")
    read -r _ start pause rss < <(grep '^first' "$log")
    game_start+=("$start") game_pause+=("$pause") game_rss+=("$rss")
}

bare_run() {
    local log="$tmp/bare$1.log"
    : >"$log"
    BENCH_T0=$(now) BENCH_LOG="$log" LD_PRELOAD="$counter" \
        "$build/bench/bench_bare_window" $((seconds + 2)).5 &
    local pid=$!
    child=$pid
    wait_for 20000 "$pid" grep -q '^first' "$log" || { echo "the bare program did not present a frame" >&2; exit 1; }
    point "$log" "$pid"
    local from=$(($(now) + 1000000000))
    wait "$pid"
    child=""
    bare_fps+=("$(rate "$log" "$from" $((from + seconds * 1000000000)))")
    read -r _ start _ rss < <(grep '^first' "$log")
    bare_start+=("$start") bare_rss+=("$rss")
}

for i in $(seq "$runs"); do
    if [ $((i % 2)) -eq 1 ]; then game_run "$i"; bare_run "$i"; else bare_run "$i"; game_run "$i"; fi
done

# Median of the per-run ratios a[i] / b[i].
ratios() {
    local -n a=$1 b=$2
    local out=()
    for i in "${!a[@]}"; do out+=("$(awk -v x="${a[$i]}" -v y="${b[$i]}" 'BEGIN { printf "%.4f", x / y }')"); done
    median "${out[@]}"
}
less_pause=()
for i in "${!game_start[@]}"; do less_pause+=($((game_start[i] - game_pause[i]))); done

ms() { awk -v v="$1" 'BEGIN { printf "%.1f", v / 1e6 }'; }
row() { printf '  %-44s %10.*f %10.*f %7.3f\n' "$1" "$2" "$3" "$2" "$4" "$5"; }
echo "== Real window: Xvfb $DISPLAY at 24 bits, $runs runs each, game and bare alternating; medians"
printf '  %-44s %10s %10s %7s\n' "" game bare ratio
row "frames per second on screen 1 ($seconds s a run)" 0 \
    "$(median "${game_fps[@]}")" "$(median "${bare_fps[@]}")" "$(ratios game_fps bare_fps)"
row "start-up to the first frame, ms" 1 \
    "$(ms "$(median "${game_start[@]}")")" "$(ms "$(median "${bare_start[@]}")")" "$(ratios game_start bare_start)"
row "  less the root menu's 200 ms entry pause, ms" 1 \
    "$(ms "$(median "${less_pause[@]}")")" "$(ms "$(median "${bare_start[@]}")")" "$(ratios less_pause bare_start)"
row "resident at the first frame, KiB" 0 \
    "$(median "${game_rss[@]}")" "$(median "${bare_rss[@]}")" "$(ratios game_rss bare_rss)"
echo "  frames per second, run by run: game ${game_fps[*]}; bare ${bare_fps[*]}"
