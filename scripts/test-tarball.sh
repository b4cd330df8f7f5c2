#!/bin/sh
# The fourth pass of scripts/test.sh: builds the Linux tarball
# (scripts/linux-tarball.sh) and a Debian 13 root holding only libX11 and
# libXext (scripts/debian-root.sh), then tests the unpacked tarball
# (tests/tarball/tarball_test.py) against the game built on this machine,
# and against the tarball built again from a copy of the sources.
# Both roots stay in the user's cache; a run that had to make one says how
# long it took. The chroot needs root: without it the pass says so and is
# skipped. Everything it prints goes to build-linux/test.log; on a failure
# the end of the log goes to build-linux/test-failures.txt, and the status
# is 1.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/test-pass-tools.sh
. "$root/scripts/test-pass-tools.sh"
pass_begin tarball "${RUMO_LINUX_TREE:-$root/build-linux}"
fail_lines=60

if [ "$(id -u)" -ne 0 ]; then
    echo "tarball: skipped: its Debian roots need chroot, which needs root (this run is uid $(id -u))"
    exit 0
fi

# A root made in this run: the line that says how long it took.
made_roots() {
    sed -n 's/^debian-root: the \(.*\) root took \(.*\)$/tarball: made the Debian \1 root in \2 (cached from now on)/p' "$1"
}

export TMPDIR="$tree/test-tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
# A second copy of the sources in another folder, the tracked files and the
# untracked ones git does not ignore, packed with the same time: the same
# bytes are expected from both.
second="$TMPDIR/second checkout"
mkdir -p "$second"
if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$root" && pwd -P)" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
    # shellcheck disable=SC2016 # the inner shell's own variable
    (cd "$root" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do [ ! -e "$f" ] || printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf -) | tar -xf - -C "$second"
else
    SOURCE_DATE_EPOCH=$(date +%s)
    tar -C "$root" --exclude='./build*' -cf - . | tar -xf - -C "$second"
fi
export SOURCE_DATE_EPOCH
RUMO_LINUX_TREE=$tree "$root/scripts/linux-tarball.sh" >"$tree/tarball.log" 2>&1 &
tarball=$!
RUMO_LINUX_TREE="$second/build" "$second/scripts/linux-tarball.sh" >"$tree/second.log" 2>&1 &
second_tarball=$!
"$root/scripts/debian-root.sh" trixie libx11-6 libxext6 >"$tree/run-root.txt" 2>"$tree/run-root.log" &
run_root=$!
# The end-to-end tests as CTest registers them, the game built on this
# machine, which the tarball's is held against, and the probes the pads'
# tests preload, in a tree of its own.
{ cmake -S "$root" -B "$tree/tests" -DBUILD_TESTING=ON &&
    ctest --test-dir "$tree/tests" --show-only=json-v1 >"$tree/tests.json" &&
    cmake --build "$tree/tests" -j"$(((${JOBS:-4} + 1) / 2))" \
        --target rumo-a-praia rumo_pad_shim rumo_present_counter; } >"$tree/tests.log" 2>&1 &
listing=$!
wait "$tarball"
tarball_status=$?
wait "$second_tarball"
second_status=$?
wait "$run_root"
run_root_status=$?
wait "$listing"
listing_status=$?
cat "$tree/tarball.log" "$tree/second.log" "$tree/run-root.log" "$tree/tests.log" >>"$log"
made_roots "$log"
[ "$tarball_status" -eq 0 ] || fail "scripts/linux-tarball.sh failed"
[ "$second_status" -eq 0 ] || fail "scripts/linux-tarball.sh failed in a second copy of the sources"
[ "$run_root_status" -eq 0 ] || fail "the Debian 13 root could not be made"
[ "$listing_status" -eq 0 ] || fail "the tests' listing or the game's build on this machine failed"
pass_built "testing the unpacked tarball"

"$root/tests/tools/with-xvfb" "$system_python" -B "$root/tests/tarball/tarball_test.py" \
    --tarball "$tree/rumo-a-praia-$version-linux-x86_64.tar.gz" \
    --e2e-tests "$tree/tests.json" --second "$second/build/rumo-a-praia-$version-linux-x86_64.tar.gz" --native "$tree/tests/rumo-a-praia" \
    --native-pictures "$root" --run-root "$(cat "$tree/run-root.txt")" --shots "$tree/shots" \
    --jobs "$(((${JOBS:-4} + 1) / 2))" >>"$log" 2>&1
status=$?
pass_tested "the tarball tests"
rm -rf "$second"
[ "$status" -eq 0 ] || fail "a tarball test failed"
