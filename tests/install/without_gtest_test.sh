#!/bin/bash
# The install commands of docs/install.md in a clean checkout on a machine without
# GoogleTest (CMake told not to find it): the configure passes with the tests
# left out, the game builds and installs, and the installed game answers.
set -u
cmake=$1 ctest=$2 source=$3
source "$(dirname "$0")/common.sh"
work_folder install-without-gtest

# The tracked files, and the untracked ones git does not ignore, as a fresh
# clone of this tree would have them.
copy="$work/clone"
mkdir -p "$copy"
if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf -) | tar -xf - -C "$copy" || fail "cannot copy the sources"
else
    tar -C "$source" --exclude='./build*' --exclude=./out -cf - . | tar -xf - -C "$copy" ||
        fail "cannot copy the sources"
fi

cd "$copy" || fail "cannot enter $copy"
{
    "$cmake" -S . -B build -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON &&
        "$cmake" --build build -j2 &&
        "$cmake" --install build --prefix "$work/prefix"
} >"$work/log" 2>&1 || { cat "$work/log"; fail "the Install commands failed without GoogleTest"; }
grep -q '^BUILD_TESTING:BOOL=OFF$' build/CMakeCache.txt || fail "the tests were not left out"
# The headless runner that the benchmarks share is configured, but no test.
"$ctest" --test-dir build -N | grep -q '^Total Tests: 0$' ||
    fail "a test was configured: the tests were not left out"
version=$("$work/prefix/games/rumo-a-praia" --version) || fail "the installed game does not answer"
echo "without GoogleTest: configured with the tests left out, built and installed; $version"
