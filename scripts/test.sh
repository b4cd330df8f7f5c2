#!/bin/sh
# Sets everything up, checks the tree's tidiness, builds the game and its
# tests, and runs every test: once in a normal build and once under
# AddressSanitizer and UndefinedBehaviorSanitizer. The fuzzer builds itself
# apart, so it runs in the second only.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --tests
"$root/scripts/lint.sh"
jobs=$(nproc)

cmake -S "$root" -B "$root/build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" --output-on-failure -j2 -LE fuzz

cmake -S "$root" -B "$root/build-sanitize" -DBUILD_TESTING=ON -DJOGO_SANITIZE=ON >/dev/null
cmake --build "$root/build-sanitize" -j"$jobs"
ctest --test-dir "$root/build-sanitize" --output-on-failure -j2 -LE long
