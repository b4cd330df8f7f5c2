#!/bin/sh
# One pass of scripts/test.sh: configures, builds and tests one tree, with
# everything the tools print in TREE/test.log.
#   test-pass.sh NAME TREE EXCLUDED-LABEL [CMAKE-OPTION...]
# JOBS (default: every core) is both the build's -j and CTest's. One line
# says when the build and when the tests end. On a failure the part of the
# log that shows it goes to TREE/test-failures.txt, and the status is 1.
set -u
[ $# -ge 3 ] || {
    echo "usage: $0 NAME TREE EXCLUDED-LABEL [CMAKE-OPTION...]" >&2
    exit 2
}
root=$(cd "$(dirname "$0")/.." && pwd)
name=$1 tree=$2 excluded=$3
shift 3
jobs=${JOBS:-$(nproc)}
log=$tree/test.log
failures=$tree/test-failures.txt
mkdir -p "$tree"
rm -f "$failures"

start=$(date +%s)
if ! { cmake -S "$root" -B "$tree" -DBUILD_TESTING=ON -DRUMO_WERROR=ON "$@" &&
    cmake --build "$tree" -j"$jobs"; } >"$log" 2>&1; then
    { echo "$name: the build failed; the end of $log:"; tail -n 40 "$log"; } >"$failures"
    echo "$name: the build failed"
    exit 1
fi
built=$(date +%s)
echo "$name: built in $((built - start)) s; testing with -j$jobs"

ctest --test-dir "$tree" --output-on-failure -j"$jobs" -LE "$excluded" >>"$log" 2>&1
status=$?
# A test that CTest killed on its timeout ran no clean-up: what it left in
# its run's folder goes now that the run has ended (named in the log).
for run in "$tree"/test-tmp/ctest-pid*; do
    if [ ! -d "$run" ] || [ -d "/proc/${run##*ctest-pid}" ]; then continue; fi
    left=$(find "$run" -mindepth 1 -maxdepth 1 -printf '%f ')
    [ -z "$left" ] || echo "removed what tests left in $run: $left" >>"$log"
    chmod -R u+rwx "$run" && rm -rf "$run"
done
summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)
echo "$name: ${summary:-no summary from ctest} ($(($(date +%s) - built)) s; log: $log)"
[ "$status" -eq 0 ] && exit 0

# What ctest printed of each failing test, then its summary and list
# (without the time by label, which stays in the log).
{
    echo "$name: what failed, from $log:"
    awk '/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { show = /\*\*\*(Failed|Timeout|Exception)|Not Run/ }
         /^ *Start +[0-9]+: / { show = 0 }
         /^[0-9]+% tests passed/ { show = 1 }
         /^Label Time Summary:/ { show = 0 }
         /^Total Test time/ { show = 1 }
         show' "$log"
} >"$failures"
[ -n "$summary" ] || tail -n 40 "$log" >>"$failures"
exit 1
