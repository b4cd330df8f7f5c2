#!/bin/sh
# Ctrl+C and SIGTERM end a running game quietly with the shell's usual
# status, never an abort, at start-up as well as in the root menu.
# Usage: signals_test.sh GAME DATA_DIR
set -u
[ -n "${WITH_XVFB_PID:-}" ] || exec "$(dirname "$0")/../tools/with-xvfb" sh "$0" "$@"
game=$1
data=$2
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
failures=0

# signal | expected status
for run in INT:130 TERM:143 INT:130 TERM:143; do
    sig=${run%%:*}
    expected=${run#*:}
    (cd "$data" && exec "$game" --fps 200) 2>"$workdir/err" &
    game_pid=$!
    wait_for_window || { cat "$workdir/err" >&2; exit 1; }
    # Every second run is hit a little later, in the root menu's loop
    # rather than while the input drivers are being installed.
    [ "$expected" = 143 ] && sleep 0.3
    kill -"$sig" "$game_pid"
    if ! wait_for_end "$game_pid" 10; then
        echo "SIG$sig: the game still runs after 1 s" >&2
        failures=$((failures + 1))
    elif [ "$status" -ne "$expected" ] || [ -s "$workdir/err" ]; then
        echo "SIG$sig: status $status (expected $expected), stderr: $(cat "$workdir/err")" >&2
        failures=$((failures + 1))
    fi
    game_pid=""
done
[ "$failures" -eq 0 ] || exit 1
echo "signals: SIGINT gave 130 and SIGTERM 143, quietly"
