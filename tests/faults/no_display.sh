#!/bin/sh
# The real game with no display to open: the documented line on stderr and
# status 1, never a crash.
set -u
game=$1
cd "$2" || exit 1
for display in "" ":59.9"; do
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
    if [ "$err" != "rumo-a-praia: cannot start the Allegro library (is there a display?)" ]; then
        echo "DISPLAY='$display': unexpected stderr: $err" >&2
        exit 1
    fi
done
echo "no display: status 1 with the reason on stderr"
