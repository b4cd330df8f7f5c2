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
# The usage line as the README and the manual page give it: it heads --help
# and ends every usage error.
usage='usage: rumo-a-praia \[--fps N\] \[--gamepads\] \[--desktop\] \[--scale N\] \[--fullscreen\] \[-h \| --help\] \[--version\]'

# args | status | stdout (grep -E) | stderr (grep -E, whole text)
while IFS='|' read -r args status stdout stderr; do
    # shellcheck disable=SC2086 # the table's words are separate arguments
    env -u DISPLAY "$game" $args >"$out" 2>"$err"
    got=$?
    [ "$got" -eq "$status" ] || soft_fail "rumo-a-praia $args: status $got, expected $status"
    if [ -n "$stdout" ]; then
        grep -Eq "$stdout" "$out" || soft_fail "rumo-a-praia $args: stdout lacks /$stdout/: $(cat "$out")"
        case " $args " in
        *" --help "* | *" -h "*)
            head -n 1 "$out" | grep -Eq "^$usage\$" ||
                soft_fail "rumo-a-praia $args: the first line is not the usage line: $(head -n 1 "$out")"
            ;;
        esac
    else
        [ -s "$out" ] && soft_fail "rumo-a-praia $args: unexpected stdout: $(cat "$out")"
    fi
    if [ -n "$stderr" ]; then
        [ "$(wc -l <"$err")" -eq 1 ] || soft_fail "rumo-a-praia $args: stderr is not one line: $(cat "$err")"
        grep -Eq "^rumo-a-praia: $stderr; $usage\$" "$err" ||
            soft_fail "rumo-a-praia $args: stderr lacks /$stderr/: $(cat "$err")"
    else
        [ -s "$err" ] && soft_fail "rumo-a-praia $args: unexpected stderr: $(cat "$err")"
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
--help|0|^  --gamepads  .*pad 1 steers player 1|
--help|0|a lone pad is player 1's|
--gamepads --help|0|^usage: rumo-a-praia|
--gamepads=1|2||unknown option "--gamepads=1"
--fps 0|2||--fps takes a whole number from 1 to 1000, not "0"
--fps 1001|2||--fps takes a whole number from 1 to 1000, not "1001"
--fps abc|2||--fps takes a whole number from 1 to 1000, not "abc"
--fps 5x|2||--fps takes a whole number from 1 to 1000, not "5x"
--fps -5|2||--fps takes a whole number from 1 to 1000, not "-5"
--fps|2||--fps needs a number of frames a second
--fps=|2||--fps takes a whole number from 1 to 1000, not ""
--help|0|^  --desktop   give the window the game's name, class and icon|
--help|0|^  --scale N   a window N times as wide and as high \(1 to 4, default 1\)|
--scale 0|2||--scale takes a whole number from 1 to 4, not "0"
--scale 5|2||--scale takes a whole number from 1 to 4, not "5"
--scale abc|2||--scale takes a whole number from 1 to 4, not "abc"
--scale=|2||--scale takes a whole number from 1 to 4, not ""
--scale|2||--scale needs a whole number from 1 to 4
--help|0|^              fill the screen: the picture as large as it holds|
--fullscreen=1|2||unknown option "--fullscreen=1"
--frobnicate|2||unknown option "--frobnicate"
extra|2||unknown option "extra"
EOF_CASES

# Valid options start the game as usual: here it fails for want of a display.
for args in "--fps 1000" "--gamepads" "--fps 200 --gamepads" "--desktop --scale 4" "--scale=3" \
    "--desktop --fullscreen"; do
    # shellcheck disable=SC2086 # separate arguments
    env -u DISPLAY "$game" $args >/dev/null 2>"$err"
    got=$?
    if [ "$got" -ne 1 ] || ! grep -q "cannot open the game's window: DISPLAY is not set" "$err"; then
        soft_fail "rumo-a-praia $args: status $got without a display: $(cat "$err")"
    fi
done

end_checks
echo "options: every case answered with no display"
