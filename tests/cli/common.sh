# shellcheck shell=sh
# Shared by the scripts of this folder, which run under a private X server
# of tests/tools/with-xvfb. Sourced; DISPLAY and WITH_XVFB_PID must be set.
: "${WITH_XVFB_PID:?run under tests/tools/with-xvfb}"

workdir=$(mktemp -d "${TMPDIR:-/tmp}/cli.XXXXXX")
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
    rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Waits (at most 10 s) until the game has mapped its 800 x 600 window.
wait_for_window() {
    i=0
    until xwininfo -root -tree 2>/dev/null | grep -q ' 800x600+'; do
        i=$((i + 1))
        if [ "$i" -gt 200 ] || ! kill -0 "$game_pid" 2>/dev/null; then
            echo "the game's 800x600 window never showed" >&2
            return 1
        fi
        sleep 0.05
    done
}

# Waits (at most $2 tenths of a second) for process $1 to end; sets $status.
wait_for_end() {
    i=0
    while kill -0 "$1" 2>/dev/null; do
        if [ ! -r "/proc/$1/stat" ] || [ "$(cut -d' ' -f3 "/proc/$1/stat")" = Z ]; then
            break
        fi
        i=$((i + 1))
        [ "$i" -gt "$2" ] && return 1
        sleep 0.1
    done
    wait "$1"
    # shellcheck disable=SC2034 # read by the sourcing script
    status=$?
}
