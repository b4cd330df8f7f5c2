#!/bin/bash
# The installed desktop entry passes desktop-file-validate (hints are shown
# but do not fail) and starts the game at the player's pace.
set -u
cmake=$1 build=$2
source "$(dirname "$0")/common.sh"
command -v desktop-file-validate >/dev/null || {
    echo "SKIP: desktop-file-validate is missing (package desktop-file-utils)"
    exit 77
}
work_folder desktop-entry
install_game "$cmake" "$build"
entry="$prefix/share/applications/rumo-a-praia.desktop"
report=$(desktop-file-validate "$entry" 2>&1)
status=$?
[ -n "$report" ] && echo "$report"
if [ $status -ne 0 ] || grep -Eq 'error|warning' <<<"$report"; then
    fail "$entry does not validate"
fi
# The desktop menu starts the game at the player's pace.
grep -Eq '^Exec=.*/games/rumo-a-praia"? --fps 200$' "$entry" ||
    fail "$entry does not start the game at --fps 200: $(grep '^Exec=' "$entry")"
echo "$entry validates and starts the game at --fps 200"
