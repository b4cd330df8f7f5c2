#!/bin/sh
# Sets everything up, then checks the tree's tidiness while it builds and
# tests the game in five passes side by side: a normal build in build-test,
# one under AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize, the Windows zip under wine in build-windows, the Linux
# tarball, built in a Debian 11 root, in build-linux, and the page in the
# browsers in build-web. The fuzzer
# builds itself apart, so it runs in the second only; the long end-to-end
# session runs in the first only.
#   test.sh                           every pass
#   test.sh normal|sanitize|windows|tarball|web   one pass alone
# Each pass logs into its own tree (TREE/test.log, see scripts/test-pass.sh,
# scripts/test-windows.sh, scripts/test-tarball.sh and scripts/test-web.sh);
# what failed is printed once every pass has ended. Status 1 if any failed,
# or if the tidiness checks did.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
"") passes="normal sanitize windows tarball web" ;;
normal | sanitize | windows | tarball | web) passes=$1 ;;
*)
    echo "usage: $0 [normal|sanitize|windows|tarball|web]" >&2
    exit 2
    ;;
esac
"$root/scripts/setup.sh" --tests

tree() {
    case $1 in
    normal) echo "$root/build-test" ;;
    sanitize) echo "$root/build-sanitize" ;;
    windows) echo "$root/build-windows" ;;
    tarball) echo "$root/build-linux" ;;
    web) echo "$root/build-web" ;;
    esac
}

# The Linux passes share the cores equally, at most 8 each: past that the
# longest tests, not the free slots, decide when a pass ends, and the machine
# is seldom ours alone. The Windows, tarball and web passes run beside them
# on the same share: their builds are short, and their tests few at a time.
count=$(echo "$passes" | tr ' ' '\n' | grep -cvxE 'windows|tarball|web') || count=1
JOBS=$((($(nproc) + count - 1) / count))
[ "$JOBS" -le 8 ] || JOBS=8
export JOBS

# Each pass runs in a session of its own, with Ctrl+C's signal back to its
# default (the shell has the commands it starts in the background ignore
# it): an interrupted run hands it on to every test, which ends its game and
# X server and removes its files, as under a Ctrl+C in the foreground.
lint="" runs=""
# shellcheck disable=SC2317 # run by the traps
stop() {
    for run in $runs; do kill -INT "-${run#*:}" 2>/dev/null || true; done
    [ -z "$lint" ] || kill -TERM "$lint" 2>/dev/null || true
    wait
}
trap 'stop; exit 130' INT
trap 'stop; exit 143' TERM
trap 'stop; exit 129' HUP
# The machine's SysV shared memory segments, counted before and after: a
# game that leaves its screen's behind holds it until the machine restarts
# (the tests that run the game check each run's own).
segments() { awk 'NR > 1' /proc/sysvipc/shm 2>/dev/null | wc -l; }
segments_before=$(segments)
start=$(date +%s)
"$root/scripts/lint.sh" &
lint=$!
for pass in $passes; do
    # pass: the label it leaves out and its sanitizer option; the Windows
    # and tarball passes have scripts of their own
    case $pass in
    normal) set -- "$root/scripts/test-pass.sh" "$pass" "$(tree "$pass")" fuzz -DRUMO_SANITIZE=OFF ;;
    sanitize) set -- "$root/scripts/test-pass.sh" "$pass" "$(tree "$pass")" long -DRUMO_SANITIZE=ON ;;
    windows) set -- env RUMO_WINDOWS_TREE="$(tree "$pass")" "$root/scripts/test-windows.sh" ;;
    tarball) set -- env RUMO_LINUX_TREE="$(tree "$pass")" "$root/scripts/test-tarball.sh" ;;
    web) set -- env RUMO_WEB_TREE="$(tree "$pass")" "$root/scripts/test-web.sh" ;;
    esac
    setsid env --default-signal=INT,QUIT "$@" &
    runs="$runs $pass:$!"
done
failed=""
wait "$lint" || failed="$failed lint"
for run in $runs; do
    wait "${run#*:}" || failed="$failed ${run%:*}"
done
trap - INT TERM HUP

for pass in $passes; do
    failures="$(tree "$pass")/test-failures.txt"
    [ ! -f "$failures" ] || cat "$failures"
done
took="$(($(date +%s) - start)) s"
echo "test: SysV shared memory segments on the machine: $segments_before before, $(segments) after"
if [ -n "$failed" ]; then
    echo "test: FAILED:$failed ($took)"
    exit 1
fi
echo "test: lint and every pass passed ($took)"
