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
# With --scale, the scaled windows, on a screen of RUMO_XVFB_SCREEN (default
# 2600x1900x24): the ways to copy a frame to them against each other
# (bench_scale_copies), the headless frames at x2 and x3 against bare ones
# that make the same scaled copy, and the CPU the game and the X server use
# on screen 1 at --fps 200 at x1, x2 and x3, RUMO_BENCH_CPU_SECONDS (20) each.
#
# With --fullscreen, the CPU of the game and of the X server with
# --fullscreen against the plain window, both at --fps 200, on 1920 x 1080
# and 3840 x 2160 screens (bench/fullscreen.py), in the root menu and in
# play, RUMO_BENCH_ROUNDS (5) rounds of RUMO_BENCH_CPU_SECONDS (20) each way;
# then the server's CPU a frame for the game's present against a bare loop
# making the same XRender copy at the same pace (bench_bare_xrender), and,
# where valgrind is installed, the server's instructions a present of both.
#
# With --pads, the CPU of the pads' thread (bench/pads.py): no pad, two at
# rest, two whose sticks move, RUMO_BENCH_CPU_SECONDS (20) each.
#
# With --fps, only the game in a real window, on screen 1, once for each
# rate of RUMO_BENCH_FPS_RATES (default "60 200 500") for RUMO_BENCH_FPS_SECONDS (60)
# each: the rate it held, the presents counted against seconds x N, how far
# the last present lies from where an exact clock puts it, and the spread of
# the intervals between presents.
#
# The figures of the window runs are read from the counter's logs by
# tests/tools/present_log.py; this script only runs things.
#
# Needs Xvfb and xdotool. RUMO_BENCH_WINDOW_RUNS (default 7), RUMO_BENCH_SECONDS (5)
# and RUMO_BENCH_PASSAGES (10000) trade time for steadier figures; RUMO_BENCH_GAME
# names another executable to measure in the window.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
tools=$root/tests/tools
# shellcheck source-path=SCRIPTDIR source=../tests/tools/game_run.sh
. "$tools/game_run.sh"
# The window runs need an X server of their own; the scaled ones a large one.
[ "${1:-}" != --scale ] || export RUMO_XVFB_SCREEN=${RUMO_XVFB_SCREEN:-2600x1900x24}
in_private_display "$@"
mode=all
if [ "${1:-}" = --fps ] || [ "${1:-}" = --scale ] || [ "${1:-}" = --pads ] ||
    [ "${1:-}" = --fullscreen ]; then
    mode=${1#--}
    shift
fi
build=${1:-$root/build-bench}
runs=${RUMO_BENCH_WINDOW_RUNS:-7}
seconds=${RUMO_BENCH_SECONDS:-5}
passages=${RUMO_BENCH_PASSAGES:-10000}
fps_rates=${RUMO_BENCH_FPS_RATES:-60 200 500}
fps_seconds=${RUMO_BENCH_FPS_SECONDS:-60}
cpu_seconds=${RUMO_BENCH_CPU_SECONDS:-20}
zoom=1 # the window's scale, for the places the pointer goes

if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
else
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j2 --target benchmarks >/dev/null
cd "$root" # the game finds Arquivos in its working directory
game=${RUMO_BENCH_GAME:-$build/rumo-a-praia}
counter=$build/tests/tools/librumo_present_counter.so
figures() { "$system_python" -B "$root/tests/tools/present_log.py" "$@"; } # reads the counter's logs

if [ "$mode" = fullscreen ]; then
    # Each screen in a private Xvfb of its own, which the script starts;
    # callgrind's files in this run's folder.
    work_folder bench
    TMPDIR=$work env -u WITH_XVFB_DISPLAY "$system_python" -B "$root/bench/fullscreen.py" \
        "$game" "$cpu_seconds" "${RUMO_BENCH_ROUNDS:-5}"
    exit 0
fi

if [ "$mode" = pads ]; then
    cmake --build "$build" -j2 --target rumo_pad_shim >/dev/null
    "$system_python" -B "$root/bench/pads.py" "$game" "$build/tests/tools/librumo_pad_shim.so" "$cpu_seconds"
    exit 0
fi

if [ "$mode" = all ]; then
    echo "== Headless: the real game code on a memory screen, against bare loops"
    "$build/bench/bench_headless"
    echo
    "$build/bench/bench_headless" --memory "$passages"
    echo
fi

# ------------------------------------------------------------ real window
# One program at a time runs in the window, the game or the bare one, as
# game_run.sh's $game_pid.

work_folder bench
now() { date +%s%N; }

lines() { wc -l <"$1"; }

# Whether the log, after line $2, has a line matching $3 and a present or a
# pause after it.
logged() {
    awk -v from="$2" -v pat="$3" 'NR > from && !hit && $0 ~ pat { hit = 1; next }
        hit && /^(p|rest) / { ok = 1; exit } END { exit !ok }' "$1"
}

# Runs an xdotool action, then waits until the program has run a frame whose
# logic met the input the pattern describes (see present_counter.cpp): the
# frame ends in a present, or in a pause when the input ended a screen.
#   seen LOG WHAT PATTERN XDOTOOL-ARGS...
seen() {
    local log=$1 what=$2 pattern=$3
    shift 3
    local mark
    mark=$(lines "$log")
    # Now and then an event sent by xdotool never reaches the library's input
    # state; sent again each second until a frame meets it (a repeat of a
    # press already held changes nothing).
    for _ in $(seq 10); do
        xdotool "$@"
        poll_until 1000 logged "$log" "$mark" "$pattern" && return 0
        game_running || break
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
    local log=$1 mark
    mark=$(lines "$log")
    local x=$((300 * zoom))
    for _ in $(seq 20); do
        xdotool mousemove $((x + 10)) $((x + 10)) mousemove "$x" "$x"
        poll_until 500 logged "$log" "$mark" "$(at "$x" "$x" 0)" && return 0
        game_running || break
    done
    echo "the program never saw the pointer at $x, $x" >&2
    exit 1
}

click() { # log x y
    seen "$1" "the button down at $2, $3" "$(at "$2" "$3" 1)" mousedown 1
    seen "$1" "the button up at $2, $3" "$(at "$2" "$3" 0)" mouseup 1
}

press() { # log key scancode
    seen "$1" "$2 held" " k$3( |\$)" keydown "$2"
    seen "$1" "$2 released" "$no_keys" keyup "$2"
}

# Ends the game as a player would: Escape, "yes" in the dialog, Escape in the
# root menu once its entry pause is over; ends it if it is still there.
leave() {
    local log=$1 mark
    press "$log" Escape 59
    seen "$log" "the pointer at 150, 480" "$(at 150 480 0)" mousemove 150 480
    mark=$(lines "$log")
    click "$log" 150 480
    wait_for 10000 "the root menu's entry pause" logged "$log" "$mark" '^rest [0-9]+ 200$' || true
    # The game ends on this Escape, with no frame after it to log: sent again
    # each second until the game is gone.
    for _ in $(seq 10); do
        xdotool keydown Escape
        wait_game 1000 && break
    done
    xdotool keyup Escape
    if [ -n "$game_pid" ]; then
        echo "the game did not leave by its menus; ended" >&2
        end_game 5000
    fi
}

# Starts the game with the counter preloaded and brings it to screen 1:
#   to_screen1 LOG [GAME-OPTIONS...]
to_screen1() {
    local log=$1
    shift
    : >"$log"
    xdotool mouseup 1 || true
    start_game "$root" env RUMO_PROBE_T0="$(now)" RUMO_PROBE_LOG="$log" LD_PRELOAD="$counter" "$game" "$@"
    wait_for 20000 "the game's first frame" grep -q '^first' "$log" || {
        cat "$work/game.err" >&2
        exit 1
    }
    point "$log"
    click "$log" $((300 * zoom)) $((300 * zoom)) # "play": screen 1
    wait_for 10000 "screen 1" grep -q '^load .*Barreira1.bmp' "$log" || exit 1
}

# Whether a present was logged at or after the CLOCK_REALTIME instant $2.
presented_after() { awk -v t="$2" '$1 == "p" && $2 >= t { ok = 1; exit } END { exit !ok }' "$1"; }

# ------------------------------------------------------------ --fps

# One rate: the game on screen 1 with --fps N, every present logged.
fps_run() {
    local n=$1 log="$work/fps$1.log"
    RUMO_PROBE_EVERY=1 to_screen1 "$log" --fps "$n"
    local from=$(($(now) + 1000000000))
    local to=$((from + fps_seconds * 1000000000))
    poll_until $(((fps_seconds + 30) * 1000)) presented_after "$log" "$to" || {
        echo "the game stopped presenting at --fps $n; the end of its log:" >&2
        grep -v '^p' "$log" | tail -n 5 >&2
        cat "$work/game.err" >&2
        exit 1
    }
    leave "$log"
    figures pace "$log" --fps "$n" --since "$from" --seconds "$fps_seconds"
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

# ------------------------------------------------------------ --scale

# CPU ticks (user and system) of process $1 so far.
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

# The game on screen 1 at --fps 200 in a window of scale $1 for
# $cpu_seconds: the rate it held and the share of a core it and the X
# server used.
cpu_run() {
    local n=$1 log="$work/cpu$1.log"
    zoom=$n
    to_screen1 "$log" --fps 200 --scale "$n"
    local from=$(($(now) + 1000000000))
    poll_until 5000 presented_after "$log" "$from" || exit 1
    local game0 x0 t0 game1 x1 t1
    game0=$(ticks "$game_pid") x0=$(ticks "$WITH_XVFB_PID") t0=$(now)
    local to=$((t0 + cpu_seconds * 1000000000))
    poll_until $(((cpu_seconds + 30) * 1000)) presented_after "$log" "$to" || exit 1
    game1=$(ticks "$game_pid") x1=$(ticks "$WITH_XVFB_PID") t1=$(now)
    end_game 5000
    awk -v n="$n" -v t0="$t0" -v t1="$t1" -v g=$((game1 - game0)) -v x=$((x1 - x0)) \
        -v hz="$(getconf CLK_TCK)" '
        $1 == "p" && $2 >= t0 && !a { a = $3; ta = $2 }
        $1 == "p" && $2 <= t1 { b = $3; tb = $2 }
        END {
            s = (t1 - t0) / 1e9
            printf "  x%-4d %8.1f %14.1f%% %14.1f%%\n", n, (b - a) / ((tb - ta) / 1e9), \
                100 * g / hz / s, 100 * x / hz / s
        }' "$log"
    zoom=1
}

if [ "$mode" = scale ]; then
    echo "== Copying a frame to a scaled window: Xvfb $DISPLAY ($RUMO_XVFB_SCREEN), each way"
    echo "   timed over 300 frames after 300 to warm up, checked exact over the window"
    "$build/bench/bench_scale_copies"
    echo
    for n in 2 3; do
        echo "== Headless at x$n: the game's frames against bare ones making the same scaled copy"
        "$build/bench/bench_headless" --scale "$n"
        echo
    done
    echo "== CPU in play: screen 1 at --fps 200 in a real window, $cpu_seconds s a scale; share"
    echo "   of one core"
    printf '  %-5s %8s %15s %15s\n' scale "frames/s" "game" "X server"
    RUMO_PROBE_EVERY=1
    export RUMO_PROBE_EVERY
    for n in 1 2 3; do cpu_run "$n"; done
    exit 0
fi

# ------------------------------------------------------------ game against bare

game_runs=() bare_runs=() # for each run: --game|--bare LOG FROM

game_run() {
    local log="$work/game$1.log"
    to_screen1 "$log"
    local from=$(($(now) + 1000000000))
    local to=$((from + seconds * 1000000000))
    poll_until $(((seconds + 30) * 1000)) presented_after "$log" "$to" || {
        echo "the game stopped presenting" >&2
        exit 1
    }
    leave "$log"
    game_runs+=(--game "$log" "$from")
}

bare_run() {
    local log="$work/bare$1.log"
    : >"$log"
    start_game "$root" env RUMO_PROBE_T0="$(now)" RUMO_PROBE_LOG="$log" LD_PRELOAD="$counter" \
        "$build/bench/bench_bare_window" $((seconds + 2)).5
    wait_for 20000 "the bare program's first frame" grep -q '^first' "$log" || exit 1
    point "$log"
    local from=$(($(now) + 1000000000))
    wait_for $(((seconds + 30) * 1000)) "the bare program's end" game_ended || exit 1
    reap_game
    [ "$status" -eq 0 ] || { cat "$work/game.err" >&2; exit 1; }
    bare_runs+=(--bare "$log" "$from")
}

for i in $(seq "$runs"); do
    if [ $((i % 2)) -eq 1 ]; then game_run "$i"; bare_run "$i"; else bare_run "$i"; game_run "$i"; fi
done

echo "== Real window: Xvfb $DISPLAY at 24 bits, $runs runs each, game and bare alternating; medians"
figures window --seconds "$seconds" "${game_runs[@]}" "${bare_runs[@]}"
