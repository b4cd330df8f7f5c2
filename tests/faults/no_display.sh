#!/bin/sh
# The real game with no display to open: status 1 and the documented line on
# stderr, which says which display was tried and what to do; never a crash.
set -u
game=$1
cd "$2" || exit 1
# DISPLAY | the whole line, as documented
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
    if [ "$err" != "$says" ]; then
        echo "DISPLAY='$display': unexpected stderr: $err" >&2
        exit 1
    fi
    if printf '%s\n' "$err" | grep -qi allegro; then
        echo "DISPLAY='$display': the message names the library: $err" >&2
        exit 1
    fi
done <<EOF_CASES
|rumo-a-praia: cannot open the game's window: DISPLAY is not set, so there is no X display to open it on. Start the game from a graphical desktop session, or set DISPLAY to the X display to use (DISPLAY=:0, for one).
:59.9|rumo-a-praia: cannot open the game's window on the X display ":59.9" (the value of DISPLAY). Check that this X server is running and lets this user in, or set DISPLAY to another display.
EOF_CASES
echo "no display: status 1 with the display tried and what to do on stderr"
