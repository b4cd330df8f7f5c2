#!/bin/sh
# Test programs and shell tests leave nothing in TMPDIR however their cases
# end: death tests whose children exit or crash, and a run killed on the
# way, whose root the next program (or work folder) removes.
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

# A shell test killed outright, as CTest's timeout kills one: its work
# folder goes when the next test makes its own, and a running test's stays.
tools=$(cd "$(dirname "$0")/../tools" && pwd)
cat >"$work/run.sh" <<'EOF_RUN'
tools=$1
. "$tools/game_run.sh"
work_folder "$2"
echo "$work" >"$3"
until [ -e "$3.done" ]; do sleep 0.05; done
EOF_RUN
folder_of() { # NAME: starts a run that waits for NAME.done, prints its folder
    TMPDIR=$work/tmp sh "$work/run.sh" "$tools" "$1" "$work/$1" &
    tries=0
    until [ -s "$work/$1" ]; do
        tries=$((tries + 1))
        [ $tries -le 1000 ] || { echo "the run $1 never made its folder" >&2; exit 1; }
        sleep 0.01
    done
}
runs=""
trap 'kill $runs 2>/dev/null || true; rm -rf "$work"' EXIT
folder_of killed
killed=$!
folder_of running
running=$!
runs="$killed $running"
kill -KILL $killed
wait $killed || true
touch "$work/killed.done" "$work/next.done"
folder_of next
wait $!
[ ! -e "$(cat "$work/killed")" ] || { echo "the killed run's folder stayed" >&2; exit 1; }
[ -d "$(cat "$work/running")" ] || { echo "a running test's folder went" >&2; exit 1; }
touch "$work/running.done"
wait $running
left=$(ls -A "$work/tmp")
if [ -n "$left" ]; then
    echo "left in TMPDIR:" >&2
    ls -lA "$work/tmp" >&2
    exit 1
fi
echo "nothing left in TMPDIR"
