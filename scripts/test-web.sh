#!/bin/sh
# The web pass of scripts/test.sh: builds the page (scripts/web.sh) and,
# beside it, the Linux game alone, then the page again with its data packed
# with LZ4 (build-web/lz4); takes the Linux game's screens in a
# private Xvfb (tests/web/reference.py), then plays the page in Debian's
# browsers against them (tests/web/web_test.mjs, driven by playwright-core
# from npm at the version tests/web/package-lock.json pins). Everything it
# prints goes to build-web/test.log; one line says when the builds end and
# one when the tests do. On a failure the end of the log goes to
# build-web/test-failures.txt, and the status is 1.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-4}
# shellcheck source=scripts/test-pass-tools.sh
. "$root/scripts/test-pass-tools.sh"
pass_begin web "${RUMO_WEB_TREE:-$root/build-web}"

half=$(((jobs + 1) / 2))
JOBS=$half RUMO_WEB_TREE=$tree "$root/scripts/web.sh" >"$tree/web.log" 2>&1 &
page=$!
{ cmake -S "$root" -B "$tree/native" -DBUILD_TESTING=OFF -DRUMO_WERROR=ON &&
    cmake --build "$tree/native" -j"$half" --target rumo-a-praia; } >"$tree/native.log" 2>&1 &
native=$!
# playwright-core alone, as the lock file pins it: no browser of its own.
modules=$tree/node
mkdir -p "$modules"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$modules/"
(cd "$modules" && npm ci --ignore-scripts --no-audit --no-fund --cache "$modules/cache") \
    >"$tree/npm.log" 2>&1 &
npm=$!
wait "$page"
page_status=$?
wait "$native"
native_status=$?
wait "$npm"
npm_status=$?
cat "$tree/web.log" "$tree/native.log" "$tree/npm.log" >>"$log"
[ "$page_status" -eq 0 ] || fail "scripts/web.sh failed"
[ "$native_status" -eq 0 ] || fail "the Linux game's build failed"
[ "$npm_status" -eq 0 ] || fail "npm ci of tests/web failed"
# The LZ4 build, from the same tarball, while the Linux game's screens are taken.
mkdir -p "$tree/lz4"
cp -r "$tree/source" "$tree/lz4/"
JOBS=$half RUMO_WEB_LZ4=1 RUMO_WEB_TREE=$tree/lz4 "$root/scripts/web.sh" >"$tree/lz4.log" 2>&1 &
lz4=$!
pass_built "testing in the browsers"

export TMPDIR="$tree/test-tmp"
rm -rf "$TMPDIR" "$tree/reference"
mkdir -p "$TMPDIR"
"$root/tests/tools/with-xvfb" "$system_python" -B "$root/tests/web/reference.py" \
    --game "$tree/native/rumo-a-praia" --root "$root" --shots "$tree/shots-linux" \
    --out "$tree/reference" >>"$log" 2>&1 || fail "the Linux game's screens could not be taken"
wait "$lz4"
lz4_status=$?
cat "$tree/lz4.log" >>"$log"
[ "$lz4_status" -eq 0 ] || fail "scripts/web.sh with RUMO_WEB_LZ4=1 failed"
# The browsers' profiles and caches go to the run's own home.
HOME=$TMPDIR node "$root/tests/web/web_test.mjs" --page "$tree/page" --lz4-page "$tree/lz4/page" \
    --reference "$tree/reference" --shots "$tree/shots" \
    --modules "$modules/node_modules/playwright-core" >>"$log" 2>&1
status=$?
rm -rf "$TMPDIR"
pass_tested "the browser tests"
[ "$status" -eq 0 ] || fail "a browser test failed"
