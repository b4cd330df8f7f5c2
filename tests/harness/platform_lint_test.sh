#!/bin/sh
# The lint's platform check (scripts/lint.sh --platform): every way a line
# tests a platform's macro is a finding, and nothing that only looks like one.
# Usage: platform_lint_test.sh REPO_ROOT
set -eu
root=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
# A finding wanted (1) or not (0), and the line.
while IFS='|' read -r want line; do
    printf '%s\n' "$line" >"$tmp/case.cpp"
    got=0
    "$root/scripts/lint.sh" --platform "$tmp/case.cpp" >/dev/null || got=1
    if [ "$got" != "$want" ]; then
        echo "FAIL: $line: $([ "$want" = 1 ] && echo "not found" || echo "found")"
        failed=1
    fi
done <<'CASES'
1|#ifdef _WIN32
1|#ifndef _WIN32
1|#if defined(_WIN32) || defined(_WIN64)
1|  #  if defined(__linux__) && RUMO_X
1|#elif __EMSCRIPTEN__
1|#if ALLEGRO_WINDOWS
1|#ifdef __APPLE__
0|#include "linux/KeyPlaces.h"
0|#ifndef RUMO_LOCALE_FROM_GAME
0|#if defined(__SANITIZE_ADDRESS__)
0|#ifdef RUMO_WIN32_PATHS
0|// #ifdef _WIN32, in a comment
0|#endif // _WIN32
CASES
[ "$failed" -eq 0 ] && echo "every platform test found, and nothing else"
exit "$failed"
