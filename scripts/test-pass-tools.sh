# shellcheck shell=sh
# Sourced by scripts/test-windows.sh, scripts/test-tarball.sh and
# scripts/test-web.sh, which set $root first: a pass's log and failures
# file, fail, the lines that say when its builds and its tests end, the
# game's version and Debian's Python ($system_python).
#   pass_begin NAME TREE   an empty TREE/test.log, no failures file of a run
#                          before; the clock starts
#   fail WHAT              the end of the log ($fail_lines lines, 40 unless
#                          set) to TREE/test-failures.txt, and status 1
#   pass_built NEXT        the builds' line, NEXT saying what comes now
#   pass_tested WHAT       the tests' line: their "N passed, N failed", or
#                          no summary from WHAT

: "${root:?set root to the source tree before sourcing test-pass-tools.sh}"

# shellcheck source=tests/tools/system_python.sh
. "$root/tests/tools/system_python.sh"

# shellcheck disable=SC2034 # for the scripts that source this file
version=$(sed -n 's/^project(rumo-a-praia VERSION \([^ )]*\).*/\1/p' "$root/CMakeLists.txt")

pass_begin() {
    pass=$1 tree=$2
    log=$tree/test.log
    failures=$tree/test-failures.txt
    mkdir -p "$tree"
    rm -f "$failures"
    : >"$log"
    start=$(date +%s)
}

fail() {
    { echo "$pass: $1; the end of $log:"; tail -n "${fail_lines:-40}" "$log"; } >"$failures"
    echo "$pass: $1"
    exit 1
}

pass_built() {
    built=$(date +%s)
    echo "$pass: built in $((built - start)) s; $1"
}

pass_tested() {
    summary=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$log" | tail -n 1)
    echo "$pass: ${summary:-no summary from $1} ($(($(date +%s) - built)) s; log: $log)"
}
