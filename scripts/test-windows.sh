#!/bin/sh
# The third pass of scripts/test.sh: builds the Windows zip (scripts/windows.sh)
# and, beside it, the Linux game alone and the wine prefix, then runs the zip's game under wine in
# a private Xvfb against the Linux game's screens (tests/windows/wine_test.py).
# Everything it prints goes to build-windows/test.log; one line says when the
# builds end and one when the tests do. On a failure the end of the log goes
# to build-windows/test-failures.txt, and the status is 1.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-4}
# shellcheck source=scripts/test-pass-tools.sh
. "$root/scripts/test-pass-tools.sh"
pass_begin windows "${RUMO_WINDOWS_TREE:-$root/build-windows}"

export TMPDIR="$tree/test-tmp"
mkdir -p "$TMPDIR"
# The wine prefix is made beside the builds; the wine cases take it over
# and remove it, or the way out does.
wine_work=$TMPDIR/wine-test-$$
rm -rf "$wine_work"
trap 'rm -rf "$wine_work"' EXIT
trap 'exit 1' INT TERM HUP
"$system_python" -B "$root/tests/windows/wine_test.py" --boot "$wine_work" >"$tree/wineboot.log" 2>&1 &
boot=$!
# The cross build and the Linux game's share the pass's cores.
half=$(((jobs + 1) / 2))
JOBS=$half RUMO_WINDOWS_TREE=$tree "$root/scripts/windows.sh" >"$tree/windows.log" 2>&1 &
zip=$!
{ cmake -S "$root" -B "$tree/native" -DBUILD_TESTING=OFF -DRUMO_WERROR=ON &&
    cmake --build "$tree/native" -j"$half" --target rumo-a-praia; } >"$tree/native.log" 2>&1 &
native=$!
wait "$zip"
zip_status=$?
wait "$native"
native_status=$?
wait "$boot"
boot_status=$?
cat "$tree/windows.log" "$tree/native.log" "$tree/wineboot.log" >>"$log"
[ "$zip_status" -eq 0 ] || fail "scripts/windows.sh failed"
[ "$native_status" -eq 0 ] || fail "the Linux game's build failed"
[ "$boot_status" -eq 0 ] || fail "wineboot --init failed"
pass_built "testing under wine"

"$root/tests/tools/with-xvfb" "$system_python" -B "$root/tests/windows/wine_test.py" \
    --zip "$tree/rumo-a-praia-$version-windows.zip" --native "$tree/native/rumo-a-praia" \
    --pictures "$root" --shots "$tree/shots" --booted "$wine_work" >>"$log" 2>&1
status=$?
pass_tested "the wine tests"
[ "$status" -eq 0 ] || fail "a wine test failed"
