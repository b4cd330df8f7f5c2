#!/bin/sh
# The X server goes away under a running game: the game must end within a
# second, with one line on stderr and a non-zero status, every time.
# Usage: lost_display_test.sh GAME DATA_DIR [REPEATS]
set -u
game=$1
data=$2
repeats=${3:-3}
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

failures=0
n=1
while [ "$n" -le "$repeats" ]; do
    start_x
    (cd "$data" && exec "$game") 2>"$workdir/err" &
    game_pid=$!
    wait_for_window || exit 1
    # The server dies at different moments: as the window maps (start-up is
    # still installing the input drivers) or later, in the root menu's loop.
    sleep "0.$((n % 3 * 3))"
    # Alternate a clean shutdown of the server with a hard kill.
    if [ $((n % 2)) -eq 0 ]; then kill -TERM "$xvfb_pid"; else kill -KILL "$xvfb_pid"; fi
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    if ! wait_for_end "$game_pid" 10; then
        cpu=$(ps -o %cpu= -p "$game_pid")
        echo "run $n: the game still runs 1 s after the display went away (cpu $cpu%)" >&2
        kill -9 "$game_pid"
        wait "$game_pid" 2>/dev/null
        failures=$((failures + 1))
    else
        lines=$(wc -l <"$workdir/err")
        if [ "$status" -eq 0 ] || [ "$status" -gt 128 ] || [ "$lines" -ne 1 ]; then
            echo "run $n: status $status, $lines lines on stderr:" >&2
            cat "$workdir/err" >&2
            failures=$((failures + 1))
        fi
    fi
    game_pid=""
    n=$((n + 1))
done
if [ "$failures" -ne 0 ]; then
    echo "$failures of $repeats runs did not end cleanly" >&2
    exit 1
fi
echo "lost display: $repeats of $repeats runs ended at once with one line on stderr ($(cat "$workdir/err"))"
