#!/bin/sh
# The X server goes away under a running game: the game must end within a
# second, with one line on stderr naming the display and status 1, every time.
# Usage: lost_display_test.sh GAME DATA_DIR [REPEATS]
set -u
game=$1
data=$2
repeats=${3:-3}
here=$(dirname "$0")

# One run, under a server of its own: lost_display_test.sh GAME DATA_DIR --run N
if [ "$repeats" = --run ]; then
    n=$4
    # shellcheck source=common.sh
    . "$here/common.sh"
    (cd "$data" && exec "$game") 2>"$workdir/err" &
    game_pid=$!
    wait_for_window || { cat "$workdir/err" >&2; exit 1; }
    # The server dies at different moments: as the window maps (start-up is
    # still installing the input drivers) or later, in the root menu's loop.
    sleep "0.$((n % 3 * 3))"
    # Alternate a clean shutdown of the server with a hard kill.
    if [ $((n % 2)) -eq 0 ]; then kill -TERM "$WITH_XVFB_PID"; else kill -KILL "$WITH_XVFB_PID"; fi
    if ! wait_for_end "$game_pid" 10; then
        cpu=$(ps -o %cpu= -p "$game_pid")
        echo "run $n: the game still runs 1 s after the display went away (cpu $cpu%)" >&2
        exit 1
    fi
    game_pid=""
    lines=$(wc -l <"$workdir/err")
    line="rumo-a-praia: lost the connection to the X display $DISPLAY; the game ends"
    if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || [ "$(cat "$workdir/err")" != "$line" ]; then
        echo "run $n: status $status, $lines lines on stderr:" >&2
        cat "$workdir/err" >&2
        exit 1
    fi
    echo "run $n: $(cat "$workdir/err") (status $status)"
    exit 0
fi

failures=0
n=1
while [ "$n" -le "$repeats" ]; do
    "$here/../tools/with-xvfb" sh "$0" "$game" "$data" --run "$n" || failures=$((failures + 1))
    n=$((n + 1))
done
if [ "$failures" -ne 0 ]; then
    echo "$failures of $repeats runs did not end cleanly" >&2
    exit 1
fi
echo "lost display: $repeats of $repeats runs ended at once with one line on stderr"
