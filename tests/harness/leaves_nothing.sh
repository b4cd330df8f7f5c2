#!/bin/sh
# Test programs leave nothing in TMPDIR however their cases end: death tests
# whose children exit or crash, and a run killed on the way, whose root the
# next program removes.
#   leaves_nothing.sh KILLED_PROGRAM FILTER [PROGRAM FILTER]...
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp"

# Killed as soon as its root is there, and reaped: gone for good.
TMPDIR=$work/tmp "$1" --gtest_filter="$2" >"$work/log" 2>&1 &
killed=$!
tries=0
until [ -n "$(ls -A "$work/tmp")" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 1000 ] || ! kill -0 $killed 2>/dev/null; then
        echo "the run to kill never made its root" >&2
        exit 1
    fi
    sleep 0.01
done
kill -KILL $killed
wait $killed || true
shift 2
while [ $# -gt 0 ]; do
    if ! TMPDIR=$work/tmp "$1" --gtest_filter="$2" >"$work/log" 2>&1; then
        cat "$work/log"
        exit 1
    fi
    shift 2
done
left=$(ls -A "$work/tmp")
if [ -n "$left" ]; then
    echo "left in TMPDIR:" >&2
    ls -lA "$work/tmp" >&2
    exit 1
fi
echo "nothing left in TMPDIR"
