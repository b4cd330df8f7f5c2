#!/bin/sh
# Sets everything up, checks the tree's tidiness, then builds and tests the
# game in two passes side by side: a normal build in build-test, and one under
# AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize. The
# fuzzer builds itself apart, so it runs in the second only; the long
# end-to-end session runs in the first only.
#   test.sh                   both passes
#   test.sh normal|sanitize   one pass alone
# Each pass logs into its own tree (TREE/test.log, see scripts/test-pass.sh);
# what failed is printed once every pass has ended. Status 1 if any failed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
"") passes="normal sanitize" ;;
normal | sanitize) passes=$1 ;;
*)
    echo "usage: $0 [normal|sanitize]" >&2
    exit 2
    ;;
esac
"$root/scripts/setup.sh" --tests
"$root/scripts/lint.sh"

tree() { if [ "$1" = normal ]; then echo "$root/build-test"; else echo "$root/build-sanitize"; fi; }

# The passes share the cores equally, at most 8 each: past that the longest
# tests, not the free slots, decide when a pass ends, and the machine is
# seldom ours alone.
count=$(echo "$passes" | wc -w)
JOBS=$((($(nproc) + count - 1) / count))
[ "$JOBS" -le 8 ] || JOBS=8
export JOBS

# Each pass runs in a session of its own: an interrupted run ends it with
# every test and X server it started.
pids=""
# shellcheck disable=SC2317 # run by the traps
stop() {
    for pid in $pids; do kill -TERM "-$pid" 2>/dev/null || true; done
    wait
}
trap 'stop; exit 130' INT
trap 'stop; exit 143' TERM
trap 'stop; exit 129' HUP
start=$(date +%s)
for pass in $passes; do
    if [ "$pass" = normal ]; then
        setsid "$root/scripts/test-pass.sh" normal "$(tree normal)" fuzz -DJOGO_SANITIZE=OFF &
    else
        setsid "$root/scripts/test-pass.sh" sanitize "$(tree sanitize)" long -DJOGO_SANITIZE=ON &
    fi
    pids="$pids $!"
done
status=0
for pid in $pids; do
    wait "$pid" || status=1
done
trap - INT TERM HUP

for pass in $passes; do
    failures="$(tree "$pass")/test-failures.txt"
    [ ! -f "$failures" ] || cat "$failures"
done
if [ "$status" -eq 0 ]; then
    echo "test: every pass passed ($(($(date +%s) - start)) s)"
else
    echo "test: FAILED ($(($(date +%s) - start)) s)"
fi
exit "$status"
