#!/bin/bash
# The installed desktop entry passes desktop-file-validate; hints are shown
# but do not fail.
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
echo "$entry validates"
