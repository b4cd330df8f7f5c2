#!/usr/bin/env bash
# Builds the benchmarks and prints every figure in one run:
#
#   bench/run.sh [build-dir]        (default build-bench, a Release build)
#
# First the real game code headless (bench_headless): frame costs against
# bare loops, a screen entry, memory and stack over a long chain. Then the
# unchanged game in a real window of a private Xvfb against a bare program
# with the same window and pictures, the presents of both counted by the
# same preloaded library. Needs Xvfb and xdotool. Figures only: nothing
# passes or fails.
#
# BENCH_WINDOW_RUNS (default 7), BENCH_SECONDS (5) and BENCH_PASSAGES
# (10000) trade time for steadier figures.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${BENCH_WINDOW_RUNS:-7}
seconds=${BENCH_SECONDS:-5}
passages=${BENCH_PASSAGES:-10000}

if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
else
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j2 --target benchmarks >/dev/null
cd "$root" # the game finds Arquivos in its working directory

echo "== Headless: the real game code on a memory screen, against bare loops"
"$build/bench/bench_headless"
echo
"$build/bench/bench_headless" --memory "$passages"
echo

# ------------------------------------------------------------ real window

tmp=$(mktemp -d)
xvfb="" child="" # the processes of ours still running
cleanup() {
    for pid in $child $xvfb; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

display=""
for n in 111 112 113 114 115 116 117 118 119; do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        display=$n
        break
    fi
done
[ -n "$display" ] || { echo "no free display among :111 to :119" >&2; exit 1; }
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
export DISPLAY=":$display"

now() { date +%s%N; }

# Waits for the first present in a log; fails if the process died first.
wait_first() {
    for _ in $(seq 400); do
        grep -q '^first' "$1" && return 0
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.025
    done
    return 1
}

# Presents per second between two CLOCK_REALTIME instants (ns): the median
# over its stretches of 32 presents, so that a moment in which the machine
# was busy elsewhere does not count for the whole run.
rate() {
    awk -v from="$2" -v to="$3" '
        $1 == "p" && $2 >= from && $2 <= to { if (t) print 32e9 / ($2 - t); t = $2 }' "$1" |
        sort -g | awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The pointer over root-menu option 1; it must move once to be seen.
point() {
    xdotool mousemove 310 310
    sleep 0.2
    xdotool mousemove 300 300
    sleep 0.2
}

press() {
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
}

# Ends the game as a player would: Escape, "yes" in the dialog, Escape in the
# root menu; kills it if it is still there after that.
leave() {
    press Escape
    xdotool mousemove 150 480
    sleep 0.1
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 0.4 # the root menu's pause on entry
    press Escape
    for _ in $(seq 60); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$1" 2>/dev/null; then
        echo "the game did not leave by its menus; killed" >&2
        kill "$1"
    fi
    wait "$1" 2>/dev/null || true
}

game_fps=() game_start=() game_pause=() game_rss=()
bare_fps=() bare_start=() bare_rss=()

game_run() {
    local log="$tmp/game$1.log"
    : >"$log"
    xdotool mouseup 1 || true
    BENCH_T0=$(now) BENCH_LOG="$log" LD_PRELOAD="$build/bench/libbench_present_counter.so" \
        "$build/rumo-a-praia" 2>>"$tmp/game.err" &
    local pid=$!
    child=$pid
    wait_first "$log" "$pid" || { echo "the game did not present a frame" >&2; cat "$tmp/game.err" >&2; exit 1; }
    point
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1 # "play": screen 1
    local from=$(($(now) + 1000000000))
    sleep $((seconds + 1)).5
    leave "$pid"
    child=""
    grep -q '^load .*Barreira1.bmp' "$log" || { echo "the game did not enter screen 1" >&2; exit 1; }
    game_fps+=("$(rate "$log" "$from" $((from + seconds * 1000000000)))")
    read -r _ start pause rss < <(grep '^first' "$log")
    game_start+=("$start") game_pause+=("$pause") game_rss+=("$rss")
}

bare_run() {
    local log="$tmp/bare$1.log"
    : >"$log"
    BENCH_T0=$(now) BENCH_LOG="$log" LD_PRELOAD="$build/bench/libbench_present_counter.so" \
        "$build/bench/bench_bare_window" $((seconds + 2)).5 &
    local pid=$!
    child=$pid
    wait_first "$log" "$pid" || { echo "the bare program did not present a frame" >&2; exit 1; }
    point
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

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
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
echo "== Real window: Xvfb :$display at 24 bits, $runs runs each, game and bare alternating; medians"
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
