#!/bin/bash
# The installed manual page renders with no warning from groff or man, and
# its NAME line is one that the whatis database can read.
set -u
cmake=$1 build=$2
source "$(dirname "$0")/common.sh"
work_folder manual
install_game "$cmake" "$build"
page="$prefix/share/man/man6/rumo-a-praia.6"

warnings=$(groff -t -man -Tutf8 -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"
if ! MANWIDTH=80 man --warnings=all -l "$page" >"$work/page.txt" 2>"$work/man.err" ||
    [ -s "$work/man.err" ]; then
    fail "man -l: $(cat "$work/man.err")"
fi
grep -q '^CONTROLS' "$work/page.txt" || fail "the rendered page lacks its sections"
lexgrog "$page" >/dev/null || fail "lexgrog cannot read the NAME section"
echo "manual page renders cleanly ($(wc -l <"$work/page.txt") lines)"
