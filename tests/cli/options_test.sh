#!/bin/sh
# The command line is answered before the library starts: no display is
# needed, and no window opens (DISPLAY is unset, so one could not).
# Usage: options_test.sh GAME VERSION
set -u
game=$1
version=$2
tools=$(cd "$(dirname "$0")/../tools" && pwd)
# shellcheck source-path=SCRIPTDIR source=../tools/game_run.sh
. "$tools/game_run.sh"
work_folder cli-options
out=$work/out
err=$work/err
failures=0

wrong() {
    echo "rumo-a-praia $args: $1" >&2
    failures=$((failures + 1))
}

# args | status | stdout (grep -E) | stderr (grep -E, whole text)
while IFS='|' read -r args status stdout stderr; do
    # shellcheck disable=SC2086 # the table's words are separate arguments
    env -u DISPLAY "$game" $args >"$out" 2>"$err"
    got=$?
    [ "$got" -eq "$status" ] || wrong "status $got, expected $status"
    if [ -n "$stdout" ]; then
        grep -Eq "$stdout" "$out" || wrong "stdout lacks /$stdout/: $(cat "$out")"
    else
        [ -s "$out" ] && wrong "unexpected stdout: $(cat "$out")"
    fi
    if [ -n "$stderr" ]; then
        [ "$(wc -l <"$err")" -eq 1 ] || wrong "stderr is not one line: $(cat "$err")"
        grep -Eq "^rumo-a-praia: $stderr; usage: rumo-a-praia \[--fps N\]" "$err" ||
            wrong "stderr lacks /$stderr/: $(cat "$err")"
    else
        [ -s "$err" ] && wrong "unexpected stderr: $(cat "$err")"
    fi
done <<EOF_CASES
--help|0|^  --fps N .*1 to 1000|
-h|0|^  --fps N .*1 to 1000|
--help|0|player's pace is$|
--help|0|^Keys: player 1 steers with the arrow keys, player 2 with the four keys at the$|
--help|0|^places of W, A, S and D on a US keyboard, whatever the layout \(Z, Q, S and D$|
--help|0|Escape during play opens the exit dialog|
--version|0|^rumo-a-praia $version\$|
--fps 60 --help|0|^usage: rumo-a-praia|
--fps 0|2||--fps takes a whole number from 1 to 1000, not "0"
--fps 1001|2||--fps takes a whole number from 1 to 1000, not "1001"
--fps abc|2||--fps takes a whole number from 1 to 1000, not "abc"
--fps 5x|2||--fps takes a whole number from 1 to 1000, not "5x"
--fps -5|2||--fps takes a whole number from 1 to 1000, not "-5"
--fps|2||--fps needs a number of frames a second
--fps=|2||--fps takes a whole number from 1 to 1000, not ""
--frobnicate|2||unknown option "--frobnicate"
extra|2||unknown option "extra"
EOF_CASES

# A valid rate starts the game as usual: here it fails for want of a display.
env -u DISPLAY "$game" --fps 1000 >/dev/null 2>"$err"
got=$?
args="--fps 1000"
if [ "$got" -ne 1 ] || ! grep -q "cannot open the game's window: DISPLAY is not set" "$err"; then
    wrong "status $got without a display: $(cat "$err")"
fi

[ "$failures" -eq 0 ] || exit 1
echo "options: every case answered with no display"
