#!/bin/sh
# The X server goes away under a running game: the game must end within a
# second, with status 1 and one line on stderr naming the display, every
# time. The server goes at moments the test has seen come, each counted by
# bench's present counter: right after the first frame, in the root menu's
# loop and in play; shut down cleanly once and killed once at each. A moment
# that never comes fails the run.
# Usage: lost_display_test.sh GAME DATA_DIR PRESENT_COUNTER
set -u
game=$1
data=$2
counter=$3
tools=$(cd "$(dirname "$0")/../tools" && pwd)
# shellcheck source-path=SCRIPTDIR source=../tools/game_run.sh
. "$tools/game_run.sh"

# One run, under a server of its own: lost_display_test.sh GAME DATA_DIR COUNTER --run MOMENT HOW
if [ "${4:-}" = --run ]; then
    moment=$5
    how=$6
    work_folder faults-lost-display-run
    log=$work/presents.log
    : >"$log"
    start_game "$data" env BENCH_LOG="$log" BENCH_EVERY=8 LD_PRELOAD="$(preload_for "$game" "$counter")" "$game"

    presents() { awk '$1 == "p" { n = $3 } END { print n + 0 }' "$log"; }
    # Whether the log shows $1, a grep -E pattern, or `presents` has reached
    # $2 when $1 is empty.
    # shellcheck disable=SC2317 # called through wait_for
    logged() { if [ -n "$1" ]; then grep -Eq "$1" "$log"; else [ "$(presents)" -ge "$2" ]; fi; }
    # Waits (at most 30 s) until the log shows what logged is given.
    wait_log() {
        wait_for 30000 "$moment: ${1:-$2 presents}" logged "$@" && return 0
        echo "stderr:" >&2
        cat "$work/game.err" >&2
        return 1
    }

    wait_log '^first ' || exit 1
    case $moment in
    "in the root menu's loop") wait_log "" 200 || exit 1 ;;
    "in play")
        # Enter on the root menu's first option; screen 1 loads its overlay.
        xdotool keydown Return
        wait_log '^load Arquivos//Imagens//Barreira1\.bmp$'
        entered=$?
        xdotool keyup Return
        [ "$entered" -eq 0 ] || exit 1
        wait_log "" $(($(presents) + 20)) || exit 1
        ;;
    esac
    kill -"$how" "$WITH_XVFB_PID"
    if ! wait_game 1000; then
        cpu=$(ps -o %cpu= -p "$game_pid")
        echo "$moment, server $how: the game still runs 1 s after the display went away (cpu $cpu%)" >&2
        exit 1
    fi
    lines=$(wc -l <"$work/game.err")
    line="rumo-a-praia: lost the connection to the X display $DISPLAY; the game ends"
    if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || [ "$(cat "$work/game.err")" != "$line" ]; then
        echo "$moment, server $how: status $status, $lines lines on stderr:" >&2
        cat "$work/game.err" >&2
        exit 1
    fi
    echo "$moment, server $how: $(cat "$work/game.err") (status $status)"
    exit 0
fi

# Every run has a server of its own, so they all run at once.
work_folder faults-lost-display
runs=""
# shellcheck disable=SC2317 # run on the way out
stop_runs() {
    # shellcheck disable=SC2086 # a list of process ids
    [ -z "$runs" ] || kill $runs 2>/dev/null
}
on_exit=stop_runs
n=0
for moment in "after the first frame" "in the root menu's loop" "in play"; do
    for how in TERM KILL; do
        n=$((n + 1))
        "$tools/with-xvfb" sh "$0" "$game" "$data" "$counter" --run "$moment" "$how" \
            >"$work/$n.out" 2>&1 &
        runs="$runs $!"
    done
done
failures=0
i=0
for run in $runs; do
    i=$((i + 1))
    wait "$run" || failures=$((failures + 1))
    cat "$work/$i.out"
done
runs=""
if [ "$failures" -ne 0 ]; then
    echo "$failures of $n runs did not end cleanly" >&2
    exit 1
fi
echo "lost display: $n of $n runs ended at once with one line on stderr"
