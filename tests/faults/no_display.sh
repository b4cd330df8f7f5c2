#!/bin/sh
# The real game with no display to open: one line on stderr that says which
# display was tried and what to do, a non-zero status, never a crash.
set -u
game=$1
cd "$2" || exit 1
# DISPLAY | what the line must say (grep -E)
while IFS='|' read -r display says; do
    if [ -z "$display" ]; then
        err=$(env -u DISPLAY "$game" 2>&1 >/dev/null)
    else
        err=$(DISPLAY=$display "$game" 2>&1 >/dev/null)
    fi
    status=$?
    if [ "$status" -ne 1 ]; then
        echo "DISPLAY='$display': exit status $status, expected 1" >&2
        exit 1
    fi
    lines=$(printf '%s\n' "$err" | wc -l)
    if [ "$lines" -ne 1 ] || ! printf '%s\n' "$err" | grep -Eq "^rumo-a-praia: cannot open the game's window$says"; then
        echo "DISPLAY='$display': unexpected stderr: $err" >&2
        exit 1
    fi
    if printf '%s\n' "$err" | grep -qi allegro; then
        echo "DISPLAY='$display': the message names the library: $err" >&2
        exit 1
    fi
done <<EOF_CASES
|: DISPLAY is not set.*Start the game from a graphical desktop session, or set DISPLAY
:59.9| on the X display ":59\.9" \(the value of DISPLAY\)\. Check that this X server is running
EOF_CASES
echo "no display: status 1 with the display tried and what to do on stderr"
