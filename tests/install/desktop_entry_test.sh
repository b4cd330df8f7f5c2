#!/bin/bash
# The installed desktop entry passes desktop-file-validate; hints are shown
# but do not fail.
set -u
entry="$1/share/applications/rumo-a-praia.desktop"
command -v desktop-file-validate >/dev/null || {
    echo "SKIP: desktop-file-validate is missing (package desktop-file-utils)"
    exit 77
}
report=$(desktop-file-validate "$entry" 2>&1)
status=$?
[ -n "$report" ] && echo "$report"
if [ $status -ne 0 ] || grep -Eq 'error|warning' <<<"$report"; then
    echo "FAIL: $entry does not validate" >&2
    exit 1
fi
echo "$entry validates"
